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

    // s per period: the pattern's own interval, else the pattern step of the run.
    int32_t effectiveInterval() const { return interval > 0 ? interval : globalStep; }

private:
    // Without a positive interval or any factor the pattern is one constant period.
    bool isConstant() const { return effectiveInterval() <= 0 || factors.empty(); }
    // Periods since the pattern clock's zero at simulation time t (s), counting down below it.
    int64_t periodNumber(int t) const;
    int periodAt(int t) const;

    int32_t globalStep = 0; // s, the PATTERN_STEP option at the last init
};
