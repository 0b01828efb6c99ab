// A demand wrapper views one demand category of an engine junction: a base flow and the time
// pattern that scales it.
#pragma once

#include "AqObject.h"

class Demand;

namespace AqNetwork {

class AqElement;
class AqPattern;
class AqUnits;

class AqDemand : public AqNetworkObject {
public:
    // `holder` is the wrapper of the junction whose demand list holds the record.
    AqDemand(::Demand* demand, const AqElement* holder);

    void setUnits(AqUnits* value) { units = value; }
    // The record left its junction (its demands were replaced, or the junction deleted): every
    // later use raises StaleObjectError.
    void detach() { demand = nullptr; }
    bool isAttached() const;

    // The engine record; raises StaleObjectError when no longer attached.
    ::Demand* engineDemand() const;
    const AqElement* junction() const { return holder; }

    double baseDemand() const; // FLOW
    void setBaseDemand(double value);
    AqPattern* timePattern() const;
    // Holds the given wrapper (null for none) and points the engine record at its pattern.
    void setTimePattern(AqPattern* pattern);

private:
    ::Demand* demand;
    const AqElement* holder;
    AqPattern* pattern = nullptr;
    AqUnits* units = nullptr;
};

} // namespace AqNetwork
