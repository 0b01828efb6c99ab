// A variable pattern wrapper views an engine pattern whose factors each start at a time of
// their own.
#pragma once

#include "AqPattern.h"

class VariablePattern;

namespace AqNetwork {

class AqVariablePattern : public AqPattern {
public:
    explicit AqVariablePattern(::VariablePattern* pattern);

    PatternType type() const override { return VARIABLE; }

    void addTime(int seconds);
    // Raises std::out_of_range "invalid vector<T> subscript" outside the time list.
    int time(int index) const;
};

} // namespace AqNetwork
