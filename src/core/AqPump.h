// A pump wrapper views an engine pump: its head curve record, relative speed, and the patterns
// and curve that drive its speed, price its energy and give its efficiency.
#pragma once

#include <memory>
#include <vector>

#include "AqLink.h"

class Pump;

namespace AqNetwork {

class AqCurve;
class AqPattern;
class AqPumpCurve;

class AqPump : public AqLink {
public:
    explicit AqPump(::Pump* pump);
    ~AqPump() override;

    LinkType type() const override { return PUMP; }
    void setUnits(AqUnits* units) override;
    void detach() override;

    ::Pump* enginePump() const;

    AqPumpCurve* pumpCurve() const { return curveWrapper; }
    // Gives the pump a copy of the given record and its curve wrapper; the pump keeps its own
    // pump-curve object. Its own object, or null, changes nothing.
    void setPumpCurve(AqPumpCurve* given);
    // Replaces the record by a fresh one over the given curve (null: constant power of the given
    // horsepower, POWER) set up against `network`; the former pump-curve object ends.
    void addPumpCurve(AqNetwork* network, AqCurve* curve, double horsePower);

    // Sets the initial setting too: every run starts the pump at its initial setting.
    double speed() const;
    void setSpeed(double value);
    AqPattern* speedPattern() const;
    void setSpeedPattern(AqPattern* pattern);
    AqCurve* efficiencyCurve() const;
    void setEfficiencyCurve(AqCurve* curve);
    AqPattern* costPattern() const;
    void setCostPattern(AqPattern* pattern);
    double costPerKwh() const;
    void setCostPerKwh(double value);

private:
    AqPumpCurve* curveWrapper = nullptr;
    // Every pump-curve wrapper ever made; ended ones stay valid (detached) objects.
    std::vector<std::unique_ptr<AqPumpCurve>> curveWrappers;
    AqPattern* speedPatternWrapper = nullptr;
    AqCurve* efficiencyCurveWrapper = nullptr;
    AqPattern* costPatternWrapper = nullptr;
};

} // namespace AqNetwork
