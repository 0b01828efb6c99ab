#include "HeadLossModel.h"

#include <cmath>

#include "Constants.h"
#include "Pipe.h"

namespace {

// Above this a pipe is as good as closed, and larger values only spoil the solver's matrix.
constexpr double MAX_RESISTANCE = 1e8;

double capped(double resistance) {
    // Also catches the infinity or NaN of a degenerate pipe.
    if (!(resistance <= MAX_RESISTANCE)) return MAX_RESISTANCE;
    return resistance;
}

// Friction loss of the form r*|q|^n: applies the gradient floor, adds the minor loss and gives
// the loss the sign of the flow.
void finishLoss(double flow, double minorLossFactor, double& headLoss, double& gradient,
                double exponent) {
    double a = std::fabs(flow);
    if (gradient < HeadLossModel::MIN_GRADIENT) {
        gradient = HeadLossModel::MIN_GRADIENT;
        headLoss = a * HeadLossModel::MIN_GRADIENT;
    } else {
        headLoss = gradient * a / exponent;
    }
    if (minorLossFactor > 0.0) {
        headLoss += minorLossFactor * a * a;
        gradient += 2.0 * minorLossFactor * a;
    }
    if (flow < 0.0) headLoss = -headLoss;
}

} // namespace

HeadLossModel::~HeadLossModel() = default;

HeadLossModel* HeadLossModel::create(std::string name, double viscosity) {
    if (name == "H-W") return new HW_HeadLossModel(viscosity);
    if (name == "D-W") return new DW_HeadLossModel(viscosity);
    if (name == "C-M") return new CM_HeadLossModel(viscosity);
    return nullptr;
}

void HeadLossModel::addCheckValvePenalty(double flow, double& headLoss, double& gradient) {
    double x = 1e8 * flow;
    double a = std::sqrt(x * x + 1e-6);
    headLoss += (x - a) * 0.5;
    gradient += 1e8 * (1.0 - x / a) * 0.5;
}

void HeadLossModel::closedLinkHeadLoss(double flow, double& headLoss, double& gradient) {
    gradient = 1e8;
    headLoss = 1e8 * flow;
}

// ---------------------------------------------------------------------------------- Hazen-Williams

double HW_HeadLossModel::setResistance(Pipe* pipe) {
    double r = MAX_RESISTANCE;
    if (pipe->roughness > 0.0 && pipe->diameter > 0.0) {
        r = 4.727 * pipe->length / std::pow(pipe->roughness, 1.852) /
            std::pow(pipe->diameter, 4.871);
    }
    pipe->resistance = capped(r);
    return pipe->resistance;
}

void HW_HeadLossModel::findHeadLoss(Pipe* pipe, double flow, double& headLoss, double& gradient) {
    double a = std::fabs(flow);
    // The power is the costly part of the evaluation; it depends on the flow alone.
    if (a != pipe->frictionFlow) {
        pipe->frictionFlow = a;
        pipe->frictionPower = std::pow(a, POWER);
    }
    gradient = pipe->resistance * EXPONENT * pipe->frictionPower;
    finishLoss(flow, pipe->lossFactor, headLoss, gradient, EXPONENT);
}

// -------------------------------------------------------------------------------- Darcy-Weisbach

double DW_HeadLossModel::setResistance(Pipe* pipe) {
    double r = MAX_RESISTANCE;
    double d = pipe->diameter;
    if (d > 0.0) {
        double area = PI * d * d * 0.25;
        r = pipe->length * 0.5 / 32.2 / d / area / area;
    }
    pipe->resistance = capped(r);
    return pipe->resistance;
}

void DW_HeadLossModel::findHeadLoss(Pipe* pipe, double flow, double& headLoss, double& gradient) {
    double d = pipe->diameter;
    // A pipe without a bore carries nothing; the friction formulas would divide by zero.
    if (d <= 0.0) {
        closedLinkHeadLoss(flow, headLoss, gradient);
        return;
    }
    double a = std::fabs(flow);
    double r = pipe->resistance;
    double m = pipe->lossFactor;
    double s = d * viscosity;

    // Laminar flow: Reynolds number 4|q|/(pi*d*viscosity) at most 2000, friction factor 64/Re.
    if (s * 1570.79632679 >= a) {
        double k = s * 50.265482464 * r;
        headLoss = (m * a + k) * flow;
        gradient = 2.0 * m * a + k;
    } else {
        double f = 0.0;
        double dfdq = 0.0;
        findFrictionFactor(a, pipe->roughness / d, s, f, dfdq);
        headLoss = (f * r + m) * a * flow;
        gradient = dfdq * r * a * a + 2.0 * (f * r + m) * a;
    }

    // A pipe of zero length (no resistance) and no minor loss would give the solver no slope.
    if (gradient < MIN_GRADIENT) {
        gradient = MIN_GRADIENT;
        headLoss = flow * MIN_GRADIENT;
    }
}

void DW_HeadLossModel::findFrictionFactor(double absFlow, double relativeRoughness, double s,
                                          double& f, double& dfdq) {
    double y = relativeRoughness / 3.7;
    double q = absFlow / s; // proportional to the Reynolds number: Re = q * 4 / pi

    if (q >= 3141.59265359) {
        // Turbulent (Re >= 4000): Swamee-Jain approximation of Colebrook-White.
        double c = 4.61841319859 / std::pow(q, 0.9);
        double t = -0.8685889638 * std::log(y + c);
        f = 1.0 / (t * t);
        dfdq = f * 1.8 * c * -0.8685889638 / (y + c) / t / absFlow;
    } else {
        // Transitional (2000 < Re < 4000): cubic interpolation between the laminar value at
        // Re 2000 and the turbulent curve at Re 4000.
        double y2 = y + 0.00328895476345;
        double y3 = -0.8685889638 * std::log(y2);
        double fa = 1.0 / (y3 * y3);
        double fb = (2.0 - 0.00514214965799 / (y3 * y2)) * fa;
        double R = q / 1570.79632679;
        double x1 = 7.0 * fa - fb;
        double x2 = 0.128 - 17.0 * fa + 2.5 * fb;
        double x3 = -0.128 + 13.0 * fa - 2.0 * fb;
        double x4 = 0.032 - 3.0 * fa + 0.5 * fb;
        f = ((x4 * R + x3) * R + x2) * R + x1;
        dfdq = (3.0 * x4 * R * R + 2.0 * x3 * R + x2) / s / 1570.79632679;
    }
}

// ---------------------------------------------------------------------------------- Chezy-Manning

double CM_HeadLossModel::setResistance(Pipe* pipe) {
    double r = MAX_RESISTANCE;
    double d = pipe->diameter;
    if (d > 0.0) {
        double x = 4.0 * pipe->roughness / (4.68097305446 * d * d);
        r = pipe->length * x * x * std::pow(d * 0.25, -1.333);
    }
    pipe->resistance = capped(r);
    return pipe->resistance;
}

void CM_HeadLossModel::findHeadLoss(Pipe* pipe, double flow, double& headLoss, double& gradient) {
    gradient = 2.0 * pipe->resistance * std::fabs(flow);
    finishLoss(flow, pipe->lossFactor, headLoss, gradient, 2.0);
}
