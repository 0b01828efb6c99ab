// A fixed pattern wrapper views an engine pattern whose factor changes at a regular interval.
#pragma once

#include "AqPattern.h"

class FixedPattern;

namespace AqNetwork {

class AqFixedPattern : public AqPattern {
public:
    explicit AqFixedPattern(::FixedPattern* pattern);

    PatternType type() const override { return FIXED; }

    // s; 0 means the network's pattern step. A negative interval raises std::invalid_argument.
    int timeInterval() const;
    void setTimeInterval(int seconds);
};

} // namespace AqNetwork
