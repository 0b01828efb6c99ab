/*
 * Scales one demand category's base rate, so 2.0 x 0.5 x 1.2 gives 1.2, both stored and returned.
 */
#include "Demand.h"

#include "Pattern.h"

double Demand::findFullDemand(double multiplier, double patternFactor) {
    double factor = timePattern ? timePattern->currentFactor() : patternFactor;
    fullDemand = multiplier * baseDemand * factor;
    return fullDemand;
}
