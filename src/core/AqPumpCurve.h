// A pump-curve wrapper views the head-curve record inside an engine pump: the head the pump adds
// as a function of its flow, and the limits fitted from its data.
#pragma once

#include "AqObject.h"

class PumpCurve;

namespace AqNetwork {

class AqCurve;
class AqElement;
class AqNetwork;
class AqUnits;

class AqPumpCurve : public AqNetworkObject {
public:
    // The values equal the engine's pump curve type codes.
    enum PumpCurveType : int { NO_CURVE, CONST_HP, POWER_FUNC, CUSTOM };

    // `holder` is the wrapper of the pump that holds the record.
    AqPumpCurve(::PumpCurve* record, const AqElement* holder);

    void setUnits(AqUnits* value) { units = value; }
    // The record was replaced (or its pump deleted): every later use raises StaleObjectError.
    void detach() { record = nullptr; }
    bool isAttached() const;

    // The engine record; raises StaleObjectError when no longer attached.
    ::PumpCurve* engineRecord() const;
    const AqElement* pump() const { return holder; }

    // Codes 0-3 as stored; any other stored code reads as 4.
    int type() const;
    AqCurve* curve() const;
    // Holds the given wrapper (null for none) and points the record at its curve; the fitted
    // values stay until the curve is set up again.
    void setCurve(AqCurve* curve);
    // Fits the record against `network`: 0, or the engine's network-error number.
    int setupCurve(AqNetwork* network);

    double horsePower() const; // POWER
    double initFlow() const;   // FLOW
    // The engine holds the limits in user units already.
    double maxFlow() const;
    double maxHead() const;

private:
    ::PumpCurve* record;
    const AqElement* holder;
    AqCurve* curveWrapper = nullptr;
    AqUnits* units = nullptr;
};

} // namespace AqNetwork
