// A valve controls the flow through it: pressure-reducing (PRV) and pressure-sustaining (PSV)
// valves hold a pressure on one side, a flow-control valve (FCV) limits the flow, a throttle
// (TCV) adds a loss, a pressure-breaker (PBV) drops a fixed head, and a general-purpose valve
// (GPV) follows a head-loss curve.
#pragma once

#include <string>

#include "Link.h"

class Curve;

class Valve : public Link {
public:
    enum ValveType { PRV, PSV, FCV, TCV, PBV, GPV };

    // Valve-type words, indexed by ValveType.
    static const char* const typeWords[6];

    explicit Valve(const std::string& name);

    // A GPV refers to its head-loss curve, which then cannot be removed under it.
    bool refersTo(Element* other) override;
    int type() const override { return VALVE; }
    std::string typeStr() const override;
    void convertUnits(Network* network) override;
    double convertSetting(Network* network, double value) override;
    void initialize(bool initFlows) override;
    void setInitFlow() override;
    void setInitStatus(int status) override;
    void setInitSetting(double setting) override;
    double getVelocity() const override;
    double getReynolds(double flow, double viscosity) const override;
    double getSetting(Network* network) const override;
    void findHeadLoss(Network* network, double flow) override;
    bool isPRV() const override { return valveType == PRV; }
    bool isPSV() const override { return valveType == PSV; }
    void updateStatus(double flow, double startHead, double endHead) override;
    bool changeStatus(int newStatus, bool makeChange, const std::string& reason,
                      std::ostream& log) override;
    bool changeSetting(double newSetting, bool makeChange, const std::string& reason,
                       std::ostream& log) override;
    void warnReversedFlow(Network* network, double tolerance) override;

    // The network removed curve `removedIndex`: a GPV's curve index follows the renumbering of
    // the later curves and becomes -1 (none) when its own curve went.
    void onCurveRemoved(int removedIndex);

    int32_t valveType = TCV;          // ValveType
    double lossFactor = 0.0;          // s^2/ft^5, loss of the fully open valve
    bool fixedStatus = false;         // status set by the input or a control; own logic off
    double controlledElevation = 0.0; // ft, of the node whose pressure a PRV or PSV holds

private:
    // Takes the elevation of the node whose pressure a PRV (its end node) or a PSV (its start
    // node) holds.
    void updateControlledElevation();
    // The GPV's head-loss curve at the setting's index; null when the index names no curve
    // with points.
    const Curve* headLossCurve(const Network* network) const;
    void openValveHeadLoss(double resistance, double q);
    void closedHeadLoss(double q);
    void findGpvHeadLoss(Network* network, double q);
    int prvStatus(double q, double h1, double h2) const;
    int psvStatus(double q, double h1, double h2) const;
};
