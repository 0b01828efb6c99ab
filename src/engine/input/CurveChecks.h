// The validator's checks of curve lines: a line gives the curve's kind, or x and y pairs.
#pragma once

#include "LineChecks.h"

class CurveChecks : public LineChecks {
public:
    using LineChecks::LineChecks;

    bool checkCurve(const Words& words) const;
};
