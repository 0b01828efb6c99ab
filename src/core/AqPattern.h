// A pattern wrapper views an engine time pattern: the factors that scale a demand, head, speed,
// price or source strength over simulated time.
#pragma once

#include "AqElement.h"

class Pattern;

namespace AqNetwork {

class AqPattern : public AqElement {
public:
    enum PatternType : int { FIXED, VARIABLE };

    explicit AqPattern(::Pattern* pattern);

    virtual PatternType type() const = 0;
    // Both forward to the engine pattern, whose own class decides what they compute.
    virtual int nextTime(int t);
    virtual void advance(int t);

    ::Pattern* enginePattern() const;
    // "*" is refused as well: the input file writes it for "no pattern".
    bool acceptsName(const std::string& name) const override;

    void addFactor(double value);
    int size() const;
    // Raises std::out_of_range "invalid vector<T> subscript" outside 0 to size - 1.
    double factor(int index) const;
    // An index outside 0 to size - 1 is ignored.
    void setFactor(int index, double value);
    double currentFactor() const;
};

} // namespace AqNetwork
