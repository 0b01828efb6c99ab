/*
 * Fits a pump's head curve and evaluates it as a head loss that is negative where the pump adds
 * head. setupCurve has to succeed first, because it picks the form and stores the coefficients and
 * unit factors that findHeadLoss reads. Curve fits stay in user units, so the flow is scaled up on
 * the way in and the head scaled back on the way out.
 */
#include "PumpCurve.h"

#include <algorithm>
#include <cmath>

#include "Curve.h"
#include "Errors.h"
#include "Network.h"

namespace {

constexpr double TINY = 1e-6;
constexpr double MAX_EXPONENT = 20.0;

constexpr int CURVE_OK = 0;
constexpr int NO_CURVE_DATA = NetworkError::NO_PUMP_CURVE;
constexpr int BAD_CURVE = NetworkError::INVALID_PUMP_CURVE;

} // namespace

int PumpCurve::setupCurve(Network* network) {
    flowFactor = network ? network->ucf(Units::FLOW) : 1.0;
    headFactor = network ? network->ucf(Units::LENGTH) : 1.0;

    // A curve takes precedence: horsepower counts only when no curve is set.
    if (horsePower > 0.0 && !curve) {
        // Constant power: head gain = 8.814 * hp / flow, already in internal units.
        type = CONST_HP;
        exponent = -1.0;
        shutoffHead = 0.0;
        coefficient = -8.814 * horsePower;
        flowFactor = 1.0;
        headFactor = 1.0;
        maxHead = 1e10;
        maxFlow = 1e10;
        initialFlow = 1.0;
        return CURVE_OK;
    }
    if (!curve) return NO_CURVE_DATA;

    const int points = curve->size();
    if (curve->y.size() < curve->x.size()) return BAD_CURVE;
    int result = BAD_CURVE;
    // Two points, four or more, or three that start above zero flow go to the piecewise form,
    // whose size check also turns down an empty curve.
    if (points == 1 || (points == 3 && curve->x[0] == 0.0))
        result = setupPowerFunction();
    else
        result = setupCustomCurve();
    if (result != CURVE_OK) return result;

    // Both fits leave the starting flow in user units; maxFlow and maxHead stay in them.
    initialFlow /= flowFactor;
    return CURVE_OK;
}

int PumpCurve::setupPowerFunction() {
    const std::vector<double>& x = curve->x;
    const std::vector<double>& y = curve->y;
    double h0, h1, h2, q1, q2;
    if (curve->size() == 1) {
        // A design point alone: shutoff at a third above it, no head at twice its flow.
        q1 = x[0];
        h1 = y[0];
        h0 = 1.33334 * h1;
        q2 = 2.0 * q1;
        h2 = 0.0;
    } else if (curve->size() == 3 && x[0] == 0.0) {
        h0 = y[0];
        q1 = x[1];
        h1 = y[1];
        q2 = x[2];
        h2 = y[2];
    } else {
        return BAD_CURVE;
    }

    if (h0 < TINY || h0 - h1 < TINY || h1 - h2 < TINY || q1 < TINY || q2 - q1 < TINY)
        return BAD_CURVE;

    // Solves h = h0 + r * q^n through both points. A design point of flow 100 and head 75 gives h0
    // near 100 and q2 = 200, so n is about 2, r about -0.0025 and maxFlow about 200.
    const double n = std::log((h0 - h2) / (h0 - h1)) / std::log(q2 / q1);
    // Negated so that a NaN exponent is rejected too.
    if (!(n > 0.0 && n <= MAX_EXPONENT)) return BAD_CURVE;
    const double r = -(h0 - h1) / std::pow(q1, n);
    if (!(r < 0.0)) return BAD_CURVE;

    type = POWER_FUNC;
    exponent = n;
    coefficient = r;
    // The head-loss formula starts from the shutoff head.
    shutoffHead = h0;
    maxHead = h0;
    maxFlow = std::pow(h0 / -r, 1.0 / n);
    initialFlow = q1;
    return CURVE_OK;
}

int PumpCurve::setupCustomCurve() {
    const std::vector<double>& x = curve->x;
    const std::vector<double>& y = curve->y;
    const int n = curve->size();
    if (n < 2 || static_cast<int>(y.size()) < n) return BAD_CURVE;

    // Heads must fall with flow, and flows must rise: a segment of no width has no slope.
    for (int i = 1; i < n; ++i) {
        if (y[i - 1] - y[i] < TINY || y[i] < 0.0) return BAD_CURVE;
        if (!(x[i] > x[i - 1])) return BAD_CURVE;
    }

    // Extends the end segments to the axes: first points (10, 90) and (20, 80) give a maxHead of
    // 100.
    maxHead = y[0] + x[0] * (y[0] - y[1]) / (x[1] - x[0]);
    maxFlow = x[n - 1] + y[n - 1] * (x[n - 1] - x[n - 2]) / (y[n - 2] - y[n - 1]);
    exponent = 1.0;
    type = CUSTOM;
    initialFlow = (x[0] + x[n - 1]) * 0.5;
    return CURVE_OK;
}

void PumpCurve::findHeadLoss(double speed, double q, double& headLoss, double& gradient) {
    // A pump never sees exactly zero flow: the gradients below divide by it.
    const double a = std::max(std::fabs(q), TINY);

    switch (type) {
    case CONST_HP:
        headLoss = speed * speed * coefficient / a;
        gradient = std::fabs(headLoss / a);
        break;

    case POWER_FUNC: {
        double c = 1.0;
        double h0 = shutoffHead;
        if (speed != 1.0) {
            // With the shutoff head scaled by speed squared, this moves the curve to another
            // speed: at 0.5 and n = 2, c is 1 and h0 falls to a quarter.
            c = speed * speed / std::pow(speed, exponent);
            h0 = h0 * speed * speed;
        }
        const double userFlow = a * flowFactor;
        const double d = coefficient * c * std::pow(userFlow, exponent);
        headLoss = -(d + h0) / headFactor;
        gradient = -(d * exponent / userFlow) * flowFactor / headFactor;
        break;
    }

    case CUSTOM: {
        if (!curve || curve->size() == 0) break;
        const double userFlow = std::fabs(q) * flowFactor;
        double slope = 0.0;
        double intercept = 0.0;
        curve->findSegment(userFlow / speed, slope, intercept);
        // The curve is for full speed; at another speed heads scale with its square.
        shutoffHead = speed * speed * intercept;
        // One factor of speed cancels against the flow divided by speed above. These two fields
        // are overwritten at each call, so they describe the last segment used.
        coefficient = speed * slope;
        headLoss = -(coefficient * userFlow + shutoffHead) / headFactor;
        gradient = -coefficient * flowFactor / headFactor;
        break;
    }

    default: break;
    }
}
