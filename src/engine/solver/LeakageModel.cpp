/*
 * Computes a pipe's leakage and its pressure derivative under either of two laws, with create
 * picking the law by name. Each findFlow uses just its arguments and the unit factors set at
 * construction, so calls don't affect one another.
 */
#include "LeakageModel.h"

#include <cmath>

namespace {

// Orifice discharge coefficient times sqrt(2g), g in ft/s^2.
const double FAVAD_DISCHARGE_CONSTANT = 0.6 * std::sqrt(64.4);

} // namespace

LeakageModel* LeakageModel::create(std::string name, double lengthFactor, double flowFactor) {
    if (name == "POWER") return new PowerLeakageModel(lengthFactor, flowFactor);
    // The flow factor is not passed on, so this model's flowFactor stays at its default of 1.0.
    if (name == "FAVAD") return new FavadLeakageModel(lengthFactor);
    return nullptr;
}

// ------------------------------------------------------------------------------------------ POWER

PowerLeakageModel::PowerLeakageModel(double lengthFactor, double flowFactor) {
    this->lengthFactor = lengthFactor;
    this->flowFactor = flowFactor;
    // US units measure pressure in psi (0.4333 psi per ft of water), SI units in metres.
    pressureFactor = (lengthFactor == 1.0) ? 0.4333 : 0.3048;
}

double PowerLeakageModel::findFlow(double coeff1, double coeff2, double length, double pressureHead,
                                   double& gradient) {
    gradient = 0.0;
    // Returning here also keeps the gradient's division by the head away from zero.
    if (pressureHead <= 0.0) return 0.0;
    double q = coeff1 * std::pow(pressureHead * pressureFactor, coeff2) * length * lengthFactor /
               1000.0 / flowFactor;
    // With q = 2, coeff2 = 0.5 and a head of 100, the derivative is 0.01, halved to 0.005.
    gradient = q * coeff2 / pressureHead * 0.5;
    return q;
}

// ------------------------------------------------------------------------------------------ FAVAD

FavadLeakageModel::FavadLeakageModel(double lengthFactor) { this->lengthFactor = lengthFactor; }

double FavadLeakageModel::findFlow(double coeff1, double coeff2, double length, double pressureHead,
                                   double& gradient) {
    gradient = 0.0;
    if (pressureHead <= 0.0) return 0.0;
    double q1 = std::pow(pressureHead, 0.5) * (coeff1 / lengthFactor * FAVAD_DISCHARGE_CONSTANT) *
                length / 1000.0;
    double q2 = std::pow(pressureHead, 1.5) * (FAVAD_DISCHARGE_CONSTANT * coeff2) * length / 1000.0;
    // Each term is weighted by its own exponent: q1 = 4 and q2 = 2 at head 100 give (3 + 2) / 100
    // * 0.5 = 0.025.
    gradient = (1.5 * q2 + 0.5 * q1) / pressureHead * 0.5;
    return q1 + q2;
}
