// A junction wrapper views an engine junction: where pipes meet and water is drawn off. It holds
// one wrapper per demand category, in the engine's order, and the wrapper of its emitter.
#pragma once

#include <memory>
#include <vector>

#include "AqNode.h"

class Demand;
class Junction;

namespace AqNetwork {

class AqDemand;
class AqEmitter;
class AqPattern;

class AqJunction : public AqNode {
public:
    explicit AqJunction(::Junction* junction);
    ~AqJunction() override;

    NodeType type() const override { return JUNCTION; }
    void setUnits(AqUnits* units) override;
    void detach() override;

    ::Junction* engineJunction() const;

    // The demand wrappers in the order of the engine's demand list. A record that the engine
    // appended by itself (demand spreading gives a junction without demands its first one) gets
    // its wrapper here.
    const std::vector<AqDemand*>& demands();
    // Replaces the demand list by copies of the given demands (None entries skipped); the former
    // demand wrappers end. The given list is read completely before anything changes.
    void setDemands(const std::vector<AqDemand*>& given);
    bool addDemand(double baseDemand, AqPattern* pattern); // FLOW

    // Null when the junction has no emitter.
    AqEmitter* emitter();
    // Null removes the emitter; the junction's own emitter changes nothing; another emitter is
    // copied (coefficient, exponent, pattern) as by addEmitter.
    void setEmitter(AqEmitter* given);
    bool addEmitter(double coefficient, double exponent, AqPattern* pattern);

    double minPressure() const; // PRESSURE
    void setMinPressure(double value);
    double fullPressure() const; // PRESSURE
    void setFullPressure(double value);

private:
    AqDemand* wrapDemand(::Demand* record, AqPattern* pattern);
    void retireDemands();
    void retireEmitter();

    std::vector<AqDemand*> demandList;
    AqEmitter* emitterWrapper = nullptr;
    // Every sub-record wrapper ever made, live or ended: Python may still hold an ended one, which
    // must stay a valid (detached) object until the network object goes.
    std::vector<std::unique_ptr<AqNetworkObject>> records;
};

} // namespace AqNetwork
