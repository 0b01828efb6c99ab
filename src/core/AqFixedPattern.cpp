#include "AqFixedPattern.h"

#include <stdexcept>
#include <string>

#include "FixedPattern.h"

namespace AqNetwork {

AqFixedPattern::AqFixedPattern(::FixedPattern* pattern) : AqPattern(pattern) {}

int AqFixedPattern::timeInterval() const { return enginePattern()->interval; }

void AqFixedPattern::setTimeInterval(int seconds) {
    ::Pattern* pattern = enginePattern();
    // 0 hands the interval to the network's pattern step; a negative one means nothing.
    if (seconds < 0)
        throw std::invalid_argument("time interval " + std::to_string(seconds) +
                                    " s is negative; use 0 for the network's pattern step");
    pattern->interval = seconds;
}

} // namespace AqNetwork
