// A fixed pattern repeats its factors at a regular interval, counted from a clock start time:
// the usual daily or weekly cycle of demands and prices.
#pragma once

#include <cstdint>
#include <string>

#include "Pattern.h"

class FixedPattern : public Pattern {
public:
    explicit FixedPattern(const std::string& name);

    void init(int patternStep, int patternStart) override;
    // The simulation time of the next period boundary, start time included.
    int nextTime(int t) override;
    void advance(int t) override;

    int32_t startTime = 0; // s on the pattern's own clock at simulation time 0

private:
    // Without a positive interval or any factor the pattern is one constant period.
    bool isConstant() const { return interval <= 0 || factors.empty(); }
    int periodAt(int t) const;
};
