// A valve wrapper views an engine valve: which kind of control it exerts and its open-valve
// minor loss.
#pragma once

#include "AqLink.h"

class Valve;

namespace AqNetwork {

class AqValve : public AqLink {
public:
    // The values equal the engine's valve type codes.
    enum ValveType : int { PRV, PSV, FCV, TCV, PBV, GPV };

    explicit AqValve(::Valve* valve);

    LinkType type() const override { return VALVE; }

    ::Valve* engineValve() const;

    // Codes 0-5 as stored; any other stored code reads as 6.
    int physicsType() const;
    // A code outside 0-5 raises std::invalid_argument and changes nothing.
    void setPhysicsType(ValveType type);
    double lossFactor() const; // loss-factor scale
    void setLossFactor(double value);
};

} // namespace AqNetwork
