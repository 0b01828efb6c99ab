#include "FixedPattern.h"

#include <algorithm>

FixedPattern::FixedPattern(const std::string& name) : Pattern(name, FIXED_PATTERN) {}

void FixedPattern::init(int patternStep, int patternStart) {
    // The pattern's own interval stays as given: 0 keeps following the pattern step of each
    // run. A negative interval (possible from the object model) is as meaningless as none, and
    // the writer would not keep it either.
    globalStep = patternStep;
    startTime = patternStart;
    if (factors.empty()) factors.push_back(1.0);
    if (!isConstant()) currentIndex = periodAt(0);
}

// Period counting runs in 64 bits with floor division, so neither a late time plus a start
// time nor a negative start time can wrap or produce a negative index.
int64_t FixedPattern::periodNumber(int t) const {
    const int64_t step = effectiveInterval();
    const int64_t clock = static_cast<int64_t>(t) + startTime;
    int64_t period = clock / step;
    if (clock % step != 0 && clock < 0) --period;
    return period;
}

int FixedPattern::periodAt(int t) const {
    const int64_t n = static_cast<int64_t>(factors.size());
    return static_cast<int>(((periodNumber(t) % n) + n) % n);
}

int FixedPattern::nextTime(int t) {
    if (isConstant()) return NEVER;
    const int64_t next = (periodNumber(t) + 1) * effectiveInterval() - startTime;
    return static_cast<int>(std::min<int64_t>(next, NEVER));
}

void FixedPattern::advance(int t) {
    if (isConstant()) return;
    currentIndex = periodAt(t);
}
