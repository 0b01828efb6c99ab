// The validator's checks of time pattern lines. A pattern's kind comes from its first line in
// the first pass: a fixed pattern lists multipliers (or FIXED and its interval), a variable one
// lists time and multiplier pairs.
#pragma once

#include "LineChecks.h"

class PatternChecks : public LineChecks {
public:
    using LineChecks::LineChecks;

    bool checkPattern(const Words& words) const;

private:
    bool checkFixed(const Words& words) const;
    bool checkVariable(const Words& words) const;
};
