// Conversion between the engine's internal units (feet, cubic feet per second, feet of head) and
// the units the options choose: one factor and one label per quantity.
// A user value is the internal value times the factor.
#pragma once

#include <string>

class Options;

class Units {
public:
    enum Quantity {
        DIAMETER,
        LENGTH,
        VOLUME,
        POWER,
        PRESSURE,
        FLOW,
        VELOCITY,
        HEADLOSS,
        CONCEN,
        MAX_QUANTITIES
    };

    Units();

    bool setFlowUnits(int flowUnits);
    void setUnitSystem(bool si);
    void setPressureUnits(bool si, Options& options);
    void setUnits(Options& options);

    double factor(Quantity q) const { return factors[q]; }
    std::string label(Quantity q) const { return labels[q]; }

    double factors[MAX_QUANTITIES];
    std::string labels[MAX_QUANTITIES];

private:
    void set(Quantity q, double factor, const char* label);
};
