#include "Pump.h"

#include "Curve.h"
#include "Errors.h"
#include "HeadLossModel.h"
#include "Network.h"
#include "Pattern.h"

Pump::Pump(const std::string& name) : Link(name) {}

bool Pump::refersTo(Element* other) {
    if (!other || other == this) return false;
    if (Link::refersTo(other)) return true;
    return other == pumpCurve.curve || other == efficCurve || other == speedPattern ||
           other == costPattern;
}

// The curve data stay in user units; only a constant power is held internally.
void Pump::convertUnits(Network* network) { pumpCurve.horsePower /= network->ucf(Units::POWER); }

void Pump::validate(Network* network) {
    // A pump without both end nodes is reported by the network itself and never simulated.
    if (!fromNode || !toNode) return;
    int result = NetworkError::NO_PUMP_CURVE;
    if (pumpCurve.curve || pumpCurve.horsePower > 0.0) {
        result = pumpCurve.setupCurve(network);
        if (result == 0) return;
    }
    throw NetworkError(result, name);
}

void Pump::initialize(bool initFlows) {
    Link::initialize(initFlows);
    // Controls and patterns change the speed during a run; every run starts from the same one.
    speed = initialSetting;
}

void Pump::setInitFlow() { flow = pumpCurve.initialFlow * initialSetting; }

void Pump::setInitStatus(int newStatus) {
    initialStatus = newStatus;
    if (newStatus == LINK_OPEN && initialSetting <= 0.0) {
        // A stopped pump opened starts at its line's speed; at 1 when that speed is 0, which
        // the status then has to hold over.
        initialSetting = lineSpeed > 0.0 ? lineSpeed : 1.0;
        statusSetsSpeed = lineSpeed <= 0.0;
    }
    if (newStatus == LINK_CLOSED) {
        initialSetting = 0.0;
        statusSetsSpeed = true;
    }
}

void Pump::setInitSetting(double value) {
    initialSetting = value;
    speed = value;
    initialStatus = value <= 0.0 ? LINK_CLOSED : LINK_OPEN;
    statusSetsSpeed = true;
}

void Pump::setLineSpeed(double value) {
    lineSpeed = value;
    if (statusSetsSpeed) return;
    initialSetting = value;
    speed = value;
    initialStatus = value <= 0.0 ? LINK_CLOSED : LINK_OPEN;
}

void Pump::setSpeed(double value) {
    statusSetsSpeed = false;
    setLineSpeed(value);
}

void Pump::findHeadLoss(Network*, double q) {
    // A negative speed has no meaning for a pump; it is taken as stopped like speed 0.
    if (speed > 0.0 && status != LINK_CLOSED && status != TEMP_CLOSED) {
        pumpCurve.findHeadLoss(speed, q, headLoss, headLossGradient);
        // A pump does not run backwards; a constant-power curve has no head at reverse flow to
        // guard.
        if (!isConstHP()) HeadLossModel::addCheckValvePenalty(q, headLoss, headLossGradient);
    } else {
        HeadLossModel::closedLinkHeadLoss(q, headLoss, headLossGradient);
    }
}

double Pump::updateEnergyUsage(Network* network, int dt) {
    return energyUsage.update(this, network, dt);
}

bool Pump::changeStatus(int newStatus, bool makeChange, const std::string& reason,
                        std::ostream& log) {
    if (newStatus == status) return false;
    if (makeChange) {
        if (newStatus == LINK_OPEN && speed == 0.0) speed = 1.0;
        if (newStatus == LINK_CLOSED) {
            flow = CLOSED_FLOW;
            speed = 0.0;
        }
        logChange(log, reason);
        status = newStatus;
    }
    return true;
}

bool Pump::changeSetting(double newSetting, bool makeChange, const std::string& reason,
                         std::ostream& log) {
    if (newSetting == speed) return false;
    if (status == LINK_CLOSED && newSetting == 0.0) {
        // A closed pump told to stop is already stopped: nothing to report.
        speed = newSetting;
        return false;
    }
    if (makeChange) {
        if (newSetting == 0.0) {
            status = LINK_CLOSED;
            flow = CLOSED_FLOW;
        } else {
            status = LINK_OPEN;
        }
        speed = newSetting;
        logChange(log, reason);
    }
    return true;
}

void Pump::warnReversedFlow(Network* network, double tolerance) {
    if (flow < -tolerance)
        network->msgLog << "\nPump " << name << " flow = " << flow * network->ucf(Units::FLOW);
}

void Pump::applyControlPattern(std::ostream& log) {
    if (speedPattern) changeSetting(speedPattern->currentFactor(), true, "speed pattern", log);
}
