#include "FixedPattern.h"

#include <algorithm>

FixedPattern::FixedPattern(const std::string& name) : Pattern(name, FIXED_PATTERN) {}

void FixedPattern::init(int patternStep, int patternStart) {
    // A negative interval (possible from the object model) is as meaningless as none, and the
    // writer would not keep it either.
    if (interval <= 0)
        interval = patternStep;
    startTime = patternStart;
    if (factors.empty())
        factors.push_back(1.0);
    if (!isConstant())
        currentIndex = periodAt(0);
}

// Period counting runs in 64 bits with floor division, so neither a late time plus a start
// time nor a negative start time can wrap or produce a negative index.
int FixedPattern::periodAt(int t) const {
    const int64_t clock = static_cast<int64_t>(t) + startTime;
    int64_t period = clock / interval;
    if (clock % interval != 0 && clock < 0)
        --period;
    const int64_t n = static_cast<int64_t>(factors.size());
    return static_cast<int>(((period % n) + n) % n);
}

int FixedPattern::nextTime(int t) {
    if (isConstant())
        return NEVER;
    const int64_t clock = static_cast<int64_t>(t) + startTime;
    int64_t period = clock / interval;
    if (clock % interval != 0 && clock < 0)
        --period;
    const int64_t next = (period + 1) * interval - startTime;
    return static_cast<int>(std::min<int64_t>(next, NEVER));
}

void FixedPattern::advance(int t) {
    if (isConstant())
        return;
    currentIndex = periodAt(t);
}
