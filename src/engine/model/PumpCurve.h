// A pump curve is the head a pump adds as a function of the flow through it: constant power,
// a power function fitted through one or three points, or a custom piecewise-linear curve.
// It is a value record held inside its pump.
#pragma once

#include <cstdint>

class Curve;
class Network;

class PumpCurve {
public:
    enum PumpCurveType { NO_CURVE, CONST_HP, POWER_FUNC, CUSTOM };

    PumpCurve() = default;

    // Decides the curve's form from its data and fits it. 0 when the curve is usable, otherwise
    // the network error number NetworkError::NO_PUMP_CURVE or NetworkError::INVALID_PUMP_CURVE.
    int setupCurve(Network* network);

    // Head loss (ft, negative: a gain) and its gradient (s/ft^2) at a relative speed (above 0)
    // and a flow (cfs). Nothing is set for a record without a curve form.
    void findHeadLoss(double speed, double flow, double& headLoss, double& gradient);

    int32_t type = NO_CURVE;  // PumpCurveType
    Curve* curve = nullptr;   // head against flow in user units; null for constant power
    double horsePower = 0.0;  // hp once converted, the power of a constant-power pump
    double initialFlow = 0.0; // cfs once set up, the flow a run starts from
    double maxFlow = 0.0;     // user flow units, the flow at zero head
    double maxHead = 0.0;     // user length units, the head at zero flow
    double shutoffHead = 0.0; // user length units; for a custom curve the scaled intercept
    double coefficient = 0.0; // power-function r (negative); for a custom curve the scaled slope
    double exponent = 0.0;    // power-function n
    double flowFactor = 1.0;  // the FLOW unit factor, to read the curve in user units
    double headFactor = 1.0;  // the LENGTH unit factor

private:
    int setupPowerFunction();
    int setupCustomCurve();
};
