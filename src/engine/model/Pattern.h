// A time pattern scales a base value (a demand, an emitter coefficient, a reservoir head, a pump
// speed, an energy price, a source strength) by a factor that changes over the simulated time.
// A fixed pattern changes its factor at a regular interval; a variable one at times of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Element.h"

class MemPool;

class Pattern : public Element {
public:
    enum PatternType {
        FIXED_PATTERN,
        VARIABLE_PATTERN,
        FIXED = FIXED_PATTERN,
        VARIABLE = VARIABLE_PATTERN
    };

    // The answer of `nextTime` when the factor never changes again.
    static constexpr int32_t NEVER = std::numeric_limits<int32_t>::max(); // s

    Pattern(const std::string& name, int type);
    ~Pattern() override;

    // A fixed (0) or variable (1) pattern built in the pool; null for any other code or when the
    // pool cannot serve it.
    static Pattern* create(int type, const std::string& name, MemPool* pool);

    // Prepares the pattern for a run: the global pattern interval and clock start are the
    // defaults that a pattern of its own may override.
    virtual void init(int patternStep, int patternStart) = 0;
    // Simulation time (s) at which the factor next changes; NEVER when it stays as it is.
    virtual int nextTime(int t) = 0;
    // Selects the period in force at simulation time t (s).
    virtual void advance(int t) = 0;

    // The factor of the period in force; 1.0 for a pattern without factors.
    double currentFactor() const {
        // Factors may be appended from outside at any time, so the index is checked, not trusted;
        // a negative one wraps round to a size no pattern has.
        if (static_cast<std::size_t>(currentIndex) >= factors.size()) return 1.0;
        return factors[currentIndex];
    }
    int size() const { return static_cast<int>(factors.size()); }

    int32_t type;                // PatternType
    std::vector<double> factors; // one multiplier per period
    int32_t currentIndex = 0;    // period in force
    int32_t interval = 0;        // s per period of a fixed pattern; 0: the global pattern step
};
