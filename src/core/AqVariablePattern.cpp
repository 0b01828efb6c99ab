/*
 * Keeps no times of its own: both methods go straight to the engine pattern.
 */
#include "AqVariablePattern.h"

#include <stdexcept>

#include "VariablePattern.h"

namespace AqNetwork {

AqVariablePattern::AqVariablePattern(::VariablePattern* pattern) : AqPattern(pattern) {}

void AqVariablePattern::addTime(int seconds) { engineAs<::VariablePattern>()->addTime(seconds); }

int AqVariablePattern::time(int index) const {
    const ::VariablePattern* pattern = engineAs<::VariablePattern>();
    // With three times, 0 to 2 pass, while -1 and 3 throw before times is read.
    if (index < 0 || index >= pattern->timeCount())
        throw std::out_of_range("invalid vector<T> subscript");
    return pattern->times[index];
}

} // namespace AqNetwork
