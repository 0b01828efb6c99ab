/*
 * Adds start times to an engine pattern and reads them back by position, checking each argument
 * before the engine's list is touched.
 */
#include "AqVariablePattern.h"

#include <stdexcept>
#include <string>

#include "VariablePattern.h"

namespace AqNetwork {

AqVariablePattern::AqVariablePattern(::VariablePattern* pattern) : AqPattern(pattern) {}

void AqVariablePattern::addTime(int seconds) {
    ::VariablePattern* pattern = engineAs<::VariablePattern>();
    // The input file has no negative times: the reader refuses such a line.
    if (seconds < 0)
        throw std::invalid_argument("time " + std::to_string(seconds) + " of '" + name() +
                                    "' is not a time of 0 or more");
    pattern->addTime(seconds);
}

int AqVariablePattern::time(int index) const {
    const ::VariablePattern* pattern = engineAs<::VariablePattern>();
    // With two times, positions 0 and 1 are read and 2 throws; a pattern without times throws for
    // every index.
    if (index < 0 || index >= pattern->timeCount())
        throw std::out_of_range("invalid vector<T> subscript");
    return pattern->times[index];
}

} // namespace AqNetwork
