/*
 * Creates a junction's emitter on demand, rescales its coefficient once to internal units, then
 * computes discharge and its slope from pressure head.
 */
#include "Emitter.h"

#include <cmath>
#include <new>

#include "Constants.h"
#include "Junction.h"
#include "Network.h"
#include "Pattern.h"

bool Emitter::addEmitter(Junction* junction, double coefficient, double exponent,
                         Pattern* pattern) {
    if (junction->emitter == nullptr) {
        junction->emitter = new (std::nothrow) Emitter();
        if (junction->emitter == nullptr) return false;
    }
    junction->emitter->flowCoeff = coefficient;
    junction->emitter->exponent = exponent;
    junction->emitter->timePattern = pattern;
    return true;
}

void Emitter::convertUnits(Network* network) {
    if (exponent == UNSET_VALUE) exponent = network->option(Options::EMITTER_EXPONENT);
    // The user gives flow in user units at pressure in user units.
    double pressureFactor = network->ucf(Units::PRESSURE);
    double flowFactor = network->ucf(Units::FLOW);
    // User flow is C x (h x pressureFactor)^exponent, so both factors fold into C: 8 with factors
    // 0.25 and 2 and exponent 0.5 becomes 2. A second call would scale it again.
    flowCoeff = flowCoeff * std::pow(pressureFactor, exponent) / flowFactor;
}

double Emitter::findFlowRate(double h, double& slope) {
    slope = 0.0;
    // No inflow at zero or negative head; this also keeps h from dividing by zero below.
    if (h <= 0.0) return 0.0;
    double a = flowCoeff;
    if (timePattern) a *= timePattern->currentFactor();
    double q = a * std::pow(h, exponent);
    slope = exponent * q / h;
    return q;
}
