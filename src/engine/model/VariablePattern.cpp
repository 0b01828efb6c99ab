/*
 * Steps a pattern through periods of uneven length: init selects the first, advance moves the
 * index on, and nextTime looks up the start after it.
 */
#include "VariablePattern.h"

#include <algorithm>

VariablePattern::VariablePattern(const std::string& name) : Pattern(name, VARIABLE_PATTERN) {}

int VariablePattern::periodCount() const {
    return static_cast<int>(std::min(times.size(), factors.size()));
}

void VariablePattern::init(int, int) {
    if (factors.empty()) {
        factors.push_back(1.0);
        times.push_back(0);
    }
    currentIndex = 0;
}

int VariablePattern::nextTime(int) {
    const int next = currentIndex + 1;
    if (next < 1 || next >= periodCount()) return NEVER;
    return times[next];
}

void VariablePattern::advance(int t) {
    const int n = periodCount();
    if (n == 0) return;
    // A period includes its starting time: with times 0, 100, 300 and index 0, t = 100 stops at i
    // = 2 and selects index 1.
    for (int i = currentIndex + 1; i < n; ++i) {
        if (t < times[i]) {
            currentIndex = i - 1;
            return;
        }
    }
    currentIndex = std::max(currentIndex, n - 1);
}
