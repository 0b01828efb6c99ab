// A variable pattern gives each factor its own starting time, for irregular schedules such as a
// pump speed programme or a tariff with uneven periods.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Pattern.h"

class VariablePattern : public Pattern {
public:
    explicit VariablePattern(const std::string& name);

    void init(int patternStep, int patternStart) override;
    // The starting time of the period after the current one; the argument is not needed.
    int nextTime(int t) override;
    // Moves forward only: the index never goes back to an earlier period.
    void advance(int t) override;

    void addTime(int t) { times.push_back(t); }
    int timeCount() const { return static_cast<int>(times.size()); }

    std::vector<int32_t> times; // s of simulation time from which each factor applies

private:
    // A period needs both a time and a factor; the object model may append one without the other.
    int periodCount() const;
};
