/*
 * Turns a junction's pressure head into delivered demand and its pressure gradient, through the
 * model that the factory picks by name. The pressure-dependent models return zero gradient where
 * demand is flat; only the constrained model changes the junction, when it tests for deficiency.
 */
#include "DemandModel.h"

#include <algorithm>
#include <cmath>

#include "Junction.h"

// Pure virtual in the class, yet derived destructors still call it, so it needs this body.
DemandModel::~DemandModel() = default;

// The caller owns the returned object.
DemandModel* DemandModel::create(std::string name, double exponent) {
    if (name == "FIXED") return new FixedDemandModel();
    if (name == "CONSTRAINED") return new ConstrainedDemandModel();
    if (name == "POWER") return new PowerDemandModel(exponent);
    if (name == "LOGISTIC") return new LogisticDemandModel(exponent);
    return nullptr;
}

double DemandModel::findDemand(Junction* junction, double, double& gradient) {
    gradient = 0.0;
    return junction->fullDemand;
}

bool DemandModel::isPressureDeficient(Junction*) { return false; }

// ------------------------------------------------------------------------------------ CONSTRAINED

double ConstrainedDemandModel::findDemand(Junction* junction, double, double& gradient) {
    gradient = 0.0;
    return junction->actualDemand;
}

bool ConstrainedDemandModel::isPressureDeficient(Junction* junction) {
    // Zero demand or an inflow can never be deficient.
    if (junction->fullDemand <= 0.0) return false;
    double minimumHead = junction->minimumPressure + junction->elevation;
    // With elevation 100 and minimum pressure 20, a head of 110 is raised to 120; an immediate
    // second call then returns false.
    if (junction->head >= minimumHead) return false;
    // Hold the junction at its minimum pressure so the re-solve finds what it can deliver there.
    junction->head = minimumHead;
    junction->fixedGrade = true;
    return true;
}

// ------------------------------------------------------------------------------------------ POWER

double PowerDemandModel::findDemand(Junction* junction, double pressureHead, double& gradient) {
    gradient = 0.0;
    double fullDemand = junction->fullDemand;
    double range = junction->fullPressure - junction->minimumPressure;
    // Also keeps the division below away from a zero range.
    if (fullDemand <= 0.0 || range <= 0.0) return fullDemand;

    double r = (pressureHead - junction->minimumPressure) / range;
    if (r <= 0.0) return 0.0;
    if (r >= 1.0) return fullDemand;
    double c = std::pow(r, exponent);
    // Derivative of the power law, with c / r standing for r^(exponent - 1); r is above 0 here.
    // For r = 0.25 and exponent 0.5, c is 0.5 and half the demand is delivered.
    gradient = fullDemand * exponent / range * c / r;
    return c * fullDemand;
}

// --------------------------------------------------------------------------------------- LOGISTIC

double LogisticDemandModel::findDemand(Junction* junction, double pressureHead, double& gradient) {
    gradient = 0.0;
    double fullDemand = junction->fullDemand;
    double pMin = junction->minimumPressure;
    double pFull = junction->fullPressure;
    if (fullDemand <= 0.0 || pFull <= pMin) return fullDemand;

    // The coefficients place the curve at ln(0.01/0.99) at pMin and ln(0.99/0.01) at pFull.
    a = 11.502 / (pFull - pMin);
    b = (-4.595 * pFull - 6.907 * pMin) / (pFull - pMin);
    // The clamp keeps exp(x) finite, so the quotient below cannot become infinity over infinity.
    double x = std::clamp(a * pressureHead + b, -100.0, 100.0);
    double e = std::exp(x) / (std::exp(x) + 1.0);
    if (e >= 1.0) e = 1.0;
    if (e <= 0.0) e = 0.0;
    gradient = a * e * (1.0 - e) * fullDemand;
    return fullDemand * e;
}
