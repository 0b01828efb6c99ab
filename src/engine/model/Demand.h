// A demand is one category of water use at a junction: a base rate scaled over time by its own
// pattern (or by the network's default pattern when it has none).
#pragma once

#include "Pattern.h"

class Demand {
public:
    // The full demand of this category now; also kept in the record.
    double findFullDemand(double multiplier, double patternFactor) {
        const double factor = timePattern ? timePattern->currentFactor() : patternFactor;
        fullDemand = multiplier * baseDemand * factor;
        return fullDemand;
    }

    double baseDemand = 0.0;        // cfs after conversion; user flow units before
    double fullDemand = 0.0;        // cfs, the last computed
    Pattern* timePattern = nullptr; // null: the caller's pattern factor applies
};
