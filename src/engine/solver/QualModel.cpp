#include "QualModel.h"

#include <algorithm>
#include <cmath>

#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "Tank.h"

QualModel::~QualModel() = default;

QualModel* QualModel::create(std::string name) {
    if (name == "CHEMICAL") return new ChemModel();
    if (name == "TRACE") return new TraceModel();
    if (name == "AGE") return new AgeModel();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Chemical

void ChemModel::init(Network* nw) {
    reactive = false;
    for (Link* link : nw->links()) {
        if (link->isReactive()) {
            reactive = true;
            break;
        }
    }
    if (!reactive) {
        for (Node* node : nw->nodes()) {
            if (node->isReactive()) {
                reactive = true;
                break;
            }
        }
    }
    pipeOrder = nw->option(Options::BULK_ORDER);
    tankOrder = nw->option(Options::TANK_ORDER);
    wallOrder = nw->option(Options::WALL_ORDER);
    // Rate coefficients are given for concentrations in mg/L; these factors carry them over to
    // the internal concentration unit for reactions of any order.
    pipeUcf = std::pow(PER_USER_UNIT, 1.0 - pipeOrder);
    tankUcf = std::pow(PER_USER_UNIT, 1.0 - tankOrder);
    diffusivity = nw->option(Options::MOLEC_DIFFUSIVITY);
    viscosity = nw->option(Options::KIN_VISCOSITY);
    schmidt = diffusivity > 0.0 ? viscosity / diffusivity : 0.0;
    cLimit = nw->option(Options::LIMITING_CONCEN) / 0.0353145;
}

void ChemModel::findMassTransferCoeff(Pipe* pipe) {
    massTransferCoeff = 0.0;
    if (pipe->wallCoeff == 0.0 || diffusivity == 0.0 || pipe->diameter <= 0.0) return;

    const double re = pipe->getReynolds(pipe->flow, viscosity);
    double sherwood = 2.0; // stagnant water: diffusion alone
    if (re >= 2300.0) {
        sherwood = 0.026 * std::pow(re, 0.8) * std::cbrt(schmidt);
    } else if (re >= 1.0) {
        // Laminar flow in a pipe of some length: the developing boundary layer.
        const double ratio = pipe->length > 0.0 ? pipe->diameter / pipe->length : 0.0;
        sherwood = 1.62 * std::cbrt(re * schmidt * ratio);
    }
    massTransferCoeff = sherwood * diffusivity / pipe->diameter;
}

double ChemModel::findBulkRate(double k, double n, double c) const {
    if (n == 0.0) return k;
    const double sign = k < 0.0 ? -1.0 : 1.0;
    double factor = 0.0;
    if (n < 0.0) {
        // Michaelis-Menten kinetics about the limiting concentration.
        double x = sign * c + cLimit;
        if (std::fabs(x) < 1e-6) x = x < 0.0 ? -1e-6 : 1e-6;
        factor = c / x;
    } else {
        // With a limiting concentration the reaction stops there rather than at zero.
        const double f = cLimit != 0.0 ? std::max(sign * (cLimit - c), 0.0) : c;
        if (n == 1.0)
            factor = f;
        else if (n == 2.0)
            factor = c * f;
        else
            factor = std::pow(std::max(c, 0.0), n - 1.0) * f;
    }
    if (factor < 0.0) factor = 0.0;
    return k * factor;
}

double ChemModel::findWallRate(double k, double d, double n, double c) const {
    if (d == 0.0) return 0.0;
    const double rh = d * 0.25; // ft, hydraulic radius of a full pipe
    const double kf = massTransferCoeff;
    if (kf == 0.0) return n == 0.0 ? k / rh : k * c / rh;
    if (n == 0.0) {
        // A zero-order wall reaction cannot consume more than mass transfer brings to the wall.
        const double sign = k < 0.0 ? -1.0 : 1.0;
        const double t = sign * c * kf;
        return std::fabs(k) > std::fabs(t) ? t / rh : k / rh;
    }
    return k * c * kf / (std::fabs(k) + kf) / rh;
}

double ChemModel::reactInPipe(Pipe* pipe, double c, double dt) {
    const double kb = pipe->bulkCoeff / 86400.0;
    const double kw = pipe->wallCoeff / 86400.0;
    double rate = 0.0;
    if (kb != 0.0) rate += findBulkRate(kb, pipeOrder, c) * pipeUcf;
    if (kw != 0.0) rate += findWallRate(kw, pipe->diameter, wallOrder, c);
    return std::max(c + rate * dt, 0.0);
}

bool ChemModel::findLinearReaction(Pipe* pipe, double dt, double& scale, double& shift) {
    const bool bulkLinear = pipe->bulkCoeff == 0.0 || (pipeOrder == 1.0 && cLimit == 0.0);
    const bool wallLinear = pipe->wallCoeff == 0.0 || wallOrder == 1.0;
    if (!bulkLinear || !wallLinear) return false;
    // Both rates are proportional to the quality, so a quality of 1 gives the factor; the floor
    // at 0 is the factor's too.
    scale = reactInPipe(pipe, 1.0, dt);
    shift = 0.0;
    return true;
}

double ChemModel::reactInTank(Tank* tank, double c, double dt) {
    const double kb = tank->bulkCoeff / 86400.0;
    if (kb == 0.0) return c;
    return std::max(c + findBulkRate(kb, tankOrder, c) * tankUcf * dt, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Trace

void TraceModel::init(Network* nw) {
    // Without a valid trace node nothing is traced and every quality stays at 0.
    traceNode = nullptr;
    const int index = nw->option(Options::TRACE_NODE);
    if (index < 0 || index >= static_cast<int>(nw->nodes().size())) return;
    traceNode = nw->node(index);
    traceNode->quality = FULL_TRACE;
}

double TraceModel::tracerMassAdded(Node* node, double volume) {
    if (node != traceNode || !node) return 0.0;
    node->quality = FULL_TRACE;
    return std::max(volume * FULL_TRACE, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Age

double AgeModel::reactInPipe(Pipe*, double quality, double dt) {
    return quality + dt / 3600.0 * PER_USER_UNIT;
}

bool AgeModel::findLinearReaction(Pipe* pipe, double dt, double& scale, double& shift) {
    scale = 1.0;
    shift = reactInPipe(pipe, 0.0, dt);
    return true;
}

double AgeModel::reactInTank(Tank*, double quality, double dt) {
    return quality + dt / 3600.0 * PER_USER_UNIT;
}
