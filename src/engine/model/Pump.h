// A pump is a link that adds head to the water it moves, following its pump curve at a relative
// speed that controls or a time pattern may change. It keeps an account of the energy it uses,
// priced by its own cost and cost pattern, with an optional efficiency curve.
#pragma once

#include <string>

#include "Link.h"
#include "PumpCurve.h"
#include "PumpEnergyUsage.h"

class Curve;
class Pattern;

class Pump final : public Link {
public:
    explicit Pump(const std::string& name);

    // True for its end nodes, its head and efficiency curves and its speed and cost patterns.
    bool refersTo(Element* other) override;
    int type() const override { return PUMP; }
    std::string typeStr() const override { return "Pump"; }
    void convertUnits(Network* network) override;
    // Sets up the pump curve; throws NetworkError 226 or 227 with the pump's name when the pump
    // has no usable curve.
    void validate(Network* network) override;
    void initialize(bool initFlows) override;
    void setInitFlow() override;
    // A status of the input: CLOSED holds over the pump line's SPEED; OPEN keeps the speed the
    // pump starts at, and opens a stopped pump at its SPEED (at 1 when that is 0).
    void setInitStatus(int status) override;
    // A speed setting of the input's status section: the speed every run starts at, whatever
    // the pump line's SPEED.
    void setInitSetting(double setting) override;
    // The SPEED of the pump's line: the speed every run starts at, unless the status section
    // gave the pump a setting or closed it, in either order of the sections.
    void setLineSpeed(double value);
    // A new speed for the pump as the input holds it (an edit): its line's SPEED and the speed
    // every run starts at, over any status setting; the running speed takes it too.
    void setSpeed(double value);
    double getUnitHeadLoss() const override { return headLoss; }
    double getSetting(Network*) const override { return speed; }
    void findHeadLoss(Network* network, double flow) override;
    double updateEnergyUsage(Network* network, int dt) override;
    bool isConstHP() const override { return pumpCurve.type == PumpCurve::CONST_HP; }
    bool changeStatus(int newStatus, bool makeChange, const std::string& reason,
                      std::ostream& log) override;
    bool changeSetting(double newSetting, bool makeChange, const std::string& reason,
                       std::ostream& log) override;
    void warnReversedFlow(Network* network, double tolerance) override;
    void applyControlPattern(std::ostream& log) override;

    PumpCurve pumpCurve;
    // The running speed, relative to the curve's; 0 means stopped. Every run starts it at the
    // initial setting, and controls and the speed pattern change it; the input's speed is the
    // initial setting, which a run never changes.
    double speed = 1.0;
    double lineSpeed = 1.0; // the SPEED of the pump's line, as read or set; a save writes it
    // The status section gave the initial setting (a number, or CLOSED): SPEED does not replace it.
    bool statusSetsSpeed = false;
    Pattern* speedPattern = nullptr; // null when none
    PumpEnergyUsage energyUsage;
    Curve* efficCurve = nullptr;    // efficiency (percent) against flow in user units; may be null
    Pattern* costPattern = nullptr; // energy price multipliers; null when none
    double costPerKwh = 0.0;        // energy price; 0 falls back on the ENERGY_PRICE option
};
