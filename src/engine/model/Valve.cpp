#include "Valve.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Curve.h"
#include "HeadLossModel.h"
#include "Network.h"
#include "Node.h"

const char* const Valve::typeWords[6] = {"PRV", "PSV", "FCV", "TCV", "PBV", "GPV"};

namespace {

// A flow this far below zero counts as reversed in the PRV and PSV status rules.
constexpr double REVERSE_FLOW = -1e-6;
// Gradient (s/ft^2) that stands for a vertical head-loss line.
constexpr double STEEP_GRADIENT = 1e8;
// Gradient (s/ft^2) that stands for a flat head-loss line.
constexpr double FLAT_GRADIENT = 1e-6;

// The curve index that a GPV setting names (truncated); -1 when it names none.
int curveIndexOf(double value) {
    if (!(value >= 0.0 && value < static_cast<double>(INT_MAX))) return -1;
    return static_cast<int>(value);
}

// The index after the removal of curve `removed`: later curves move down by one, the removed
// one is gone.
double shiftedCurveIndex(double value, int removed) {
    const int index = curveIndexOf(value);
    if (index < 0 || index < removed) return value;
    if (index == removed) return -1.0;
    return static_cast<double>(index - 1);
}

} // namespace

Valve::Valve(const std::string& name) : Link(name) {
    initialStatus = VALVE_ACTIVE;
    initialSetting = 0.0;
}

bool Valve::refersTo(Element* other) {
    if (Link::refersTo(other)) return true;
    if (!other || other == this || valveType != GPV) return false;
    const auto* curve = dynamic_cast<const Curve*>(other);
    if (!curve || curve->index < 0) return false;
    return curveIndexOf(setting) == curve->index || curveIndexOf(initialSetting) == curve->index;
}

std::string Valve::typeStr() const {
    if (valveType >= PRV && valveType <= GPV) return typeWords[valveType];
    return "Valve";
}

void Valve::convertUnits(Network* network) {
    diameter /= network->ucf(Units::DIAMETER);
    // Even a valve given no loss coefficient loses something when fully open.
    lossFactor = minorLossFactor(std::max(0.1, lossCoeff), diameter);
    initialSetting = convertSetting(network, initialSetting);
}

// Node elevations are already internal when the links are converted. A link that lost an end
// node (a forced load of a faulty file) keeps its elevation.
void Valve::updateControlledElevation() {
    const Node* controlled = valveType == PRV ? toNode : valveType == PSV ? fromNode : nullptr;
    if (controlled) controlledElevation = controlled->elevation;
}

double Valve::convertSetting(Network* network, double value) {
    updateControlledElevation();
    switch (valveType) {
    case PRV:
    case PSV:
    case PBV: return value / network->ucf(Units::PRESSURE);
    case FCV: return value / network->ucf(Units::FLOW);
    default: return value;
    }
}

void Valve::initialize(bool initFlows) {
    // The controlled node's elevation or the valve's ends may have been edited since the load;
    // the status rule must hold the same head as the solver does.
    updateControlledElevation();
    status = initialStatus;
    setting = initialSetting;
    if (initFlows) setInitFlow();
    fixedStatus = initialStatus != VALVE_ACTIVE;
}

void Valve::setInitFlow() {
    if (valveType == FCV)
        flow = setting;
    else
        flow = area();
}

void Valve::setInitStatus(int newStatus) {
    initialStatus = newStatus;
    fixedStatus = true;
}

void Valve::setInitSetting(double value) {
    initialSetting = value;
    initialStatus = VALVE_ACTIVE;
    fixedStatus = false;
}

double Valve::getVelocity() const {
    const double a = area();
    return a > 0.0 ? flow / a : 0.0;
}

double Valve::getReynolds(double q, double viscosity) const { return reynoldsNumber(q, viscosity); }

double Valve::getSetting(Network* network) const {
    switch (valveType) {
    case PRV:
    case PSV:
    case PBV: return setting * network->ucf(Units::PRESSURE);
    case FCV: return setting * network->ucf(Units::FLOW);
    default: return setting;
    }
}

// ---------------------------------------------------------------------------------------------
// Head loss

void Valve::openValveHeadLoss(double resistance, double q) {
    headLossGradient = 2.0 * resistance * std::fabs(q);
    if (headLossGradient < FLAT_GRADIENT) {
        headLossGradient = FLAT_GRADIENT;
        headLoss = q * FLAT_GRADIENT;
    } else {
        headLoss = 0.5 * headLossGradient * q;
    }
}

void Valve::closedHeadLoss(double q) {
    HeadLossModel::closedLinkHeadLoss(q, headLoss, headLossGradient);
}

const Curve* Valve::headLossCurve(const Network* network) const {
    const int index = curveIndexOf(setting);
    if (index < 0 || index >= network->count(Element::CURVE)) return nullptr;
    const Curve* curve = network->curve(index);
    return curve && curve->size() > 0 ? curve : nullptr;
}

void Valve::findGpvHeadLoss(Network* network, double q) {
    const Curve* curve = headLossCurve(network);
    // A GPV whose setting names no usable curve behaves as an open valve.
    if (!curve) {
        openValveHeadLoss(lossFactor, q);
        return;
    }
    // The curve holds head loss against flow in user units.
    const double flowFactor = network->ucf(Units::FLOW);
    const double lengthFactor = network->ucf(Units::LENGTH);
    double slope = 0.0;
    double intercept = 0.0;
    curve->findSegment(std::fabs(q) * flowFactor, slope, intercept);
    headLossGradient = slope * flowFactor / lengthFactor;
    headLoss = std::fabs(q) * headLossGradient + intercept / lengthFactor;
    if (q < 0.0) headLoss = -headLoss;
}

void Valve::findHeadLoss(Network* network, double q) {
    headLoss = 0.0;
    headLossGradient = 0.0;

    if (status == TEMP_CLOSED) {
        closedHeadLoss(q);
        return;
    }

    // A status fixed by the input or a control overrides the valve's own behaviour.
    if (fixedStatus) {
        if (status == LINK_CLOSED)
            closedHeadLoss(q);
        else if (status == LINK_OPEN)
            openValveHeadLoss(lossFactor, q);
        return;
    }

    switch (valveType) {
    case PRV:
    case PSV:
        // An active PRV or PSV is handled by the solver itself.
        if (status == LINK_CLOSED)
            closedHeadLoss(q);
        else if (status == LINK_OPEN)
            openValveHeadLoss(lossFactor, q);
        break;

    case FCV: {
        const double limit = setting;
        if (q - limit > 0.0) {
            headLossGradient = STEEP_GRADIENT;
            headLoss = lossFactor * limit * limit + (q - limit) * STEEP_GRADIENT;
        } else if (q < 0.0) {
            closedHeadLoss(q);
        } else {
            openValveHeadLoss(lossFactor, q);
        }
        break;
    }

    case TCV: {
        double resistance = lossFactor;
        if (diameter > 0.0)
            resistance = std::max(lossFactor, setting * 0.025173 / std::pow(diameter, 4));
        openValveHeadLoss(resistance, q);
        break;
    }

    case PBV:
        if (lossFactor * q * q >= std::fabs(setting)) {
            openValveHeadLoss(lossFactor, q);
        } else {
            headLoss = setting;
            headLossGradient = FLAT_GRADIENT;
        }
        break;

    case GPV: findGpvHeadLoss(network, q); break;

    default: openValveHeadLoss(lossFactor, q); break;
    }
}

// ---------------------------------------------------------------------------------------------
// Status

int Valve::prvStatus(double q, double h1, double h2) const {
    const double hs = controlledElevation + setting;
    switch (status) {
    case LINK_CLOSED:
        if (h1 > hs && h2 < hs) return VALVE_ACTIVE;
        if (h1 < hs && h1 > h2) return LINK_OPEN;
        break;
    case LINK_OPEN:
        if (q < REVERSE_FLOW) return LINK_CLOSED;
        if (h2 > hs) return VALVE_ACTIVE;
        break;
    case VALVE_ACTIVE:
        if (q < REVERSE_FLOW) return LINK_CLOSED;
        if (h1 < hs) return LINK_OPEN;
        break;
    default: break;
    }
    return status;
}

int Valve::psvStatus(double q, double h1, double h2) const {
    const double hs = controlledElevation + setting;
    switch (status) {
    case LINK_CLOSED:
        if (h2 < hs && hs < h1) return VALVE_ACTIVE;
        if (h2 > hs && h1 > h2) return LINK_OPEN;
        break;
    case LINK_OPEN:
        if (q < REVERSE_FLOW) return LINK_CLOSED;
        if (h1 < hs) return VALVE_ACTIVE;
        break;
    case VALVE_ACTIVE:
        if (q < REVERSE_FLOW) return LINK_CLOSED;
        if (h2 > hs) return LINK_OPEN;
        break;
    default: break;
    }
    return status;
}

void Valve::updateStatus(double q, double h1, double h2) {
    if (fixedStatus) return;
    int newStatus = status;
    if (valveType == PRV)
        newStatus = prvStatus(q, h1, h2);
    else if (valveType == PSV)
        newStatus = psvStatus(q, h1, h2);
    else
        return;
    if (newStatus != status && newStatus == LINK_CLOSED) flow = CLOSED_FLOW;
    status = newStatus;
}

bool Valve::changeStatus(int newStatus, bool makeChange, const std::string& reason,
                         std::ostream& log) {
    // A valve under its own control is taken over even when it already has the status asked for.
    if (fixedStatus && newStatus == status) return false;
    if (makeChange) {
        logChange(log, reason);
        status = newStatus;
        fixedStatus = true;
        if (newStatus == LINK_CLOSED) flow = CLOSED_FLOW;
    }
    return true;
}

bool Valve::changeSetting(double newSetting, bool makeChange, const std::string& reason,
                          std::ostream& log) {
    if (newSetting == setting) return false;
    if (makeChange) {
        fixedStatus = false;
        status = LINK_OPEN;
        logChange(log, reason);
        setting = newSetting;
    }
    return true;
}

void Valve::warnReversedFlow(Network* network, double tolerance) {
    if ((valveType == PRV || valveType == PSV) && flow < -tolerance)
        network->msgLog << "\nValve " << name << " flow = " << flow * network->ucf(Units::FLOW);
}

void Valve::onCurveRemoved(int removedIndex) {
    if (valveType != GPV) return;
    initialSetting = shiftedCurveIndex(initialSetting, removedIndex);
    setting = shiftedCurveIndex(setting, removedIndex);
}
