// A junction is a node where pipes meet and water is drawn off: its demands, an optional
// emitter, and the pressure range used by pressure-dependent demand models.
#pragma once

#include <list>
#include <string>

#include "Constants.h"
#include "Demand.h"
#include "Node.h"

class Emitter;

class Junction final : public Node {
public:
    explicit Junction(const std::string& name);
    ~Junction() override;

    // True for the patterns of its demands, its emitter and its quality source.
    bool refersTo(Element* other) override;
    int type() const override { return JUNCTION; }
    void convertUnits(Network* network) override;
    void initialize(Network* network) override;
    // Defined here so that the simulator's pass over the junctions at each time point inlines
    // it. The total is kept in a local: stored in the member after each category it would be
    // written and read back every time, since a category's record could be that member.
    void findFullDemand(double multiplier, double patternFactor) override {
        double total = 0.0;
        for (Demand& demand : demands) total += demand.findFullDemand(multiplier, patternFactor);
        fullDemand = total;
        actualDemand = total;
    }
    double findActualDemand(Network* network, double head, double& slope) override;
    double findEmitterFlow(double head, double& slope) override;
    bool isPressureDeficient(Network* network) override;
    bool hasEmitter() const override { return emitter != nullptr; }

    // The demand given with the junction's own line, in user flow units as read. Loading copies
    // it into an empty demand list and converts the copy; after that the simulation reads only
    // the list, and edits that change the first demand (demand spreading, the object model)
    // mirror it here in internal units.
    Demand primaryDemand;
    // The demand categories. A list, so that a record never moves while others are added: the
    // object model holds pointers to them.
    std::list<Demand> demands;
    double minimumPressure = UNSET_VALUE; // ft of head; no demand is delivered below it
    double fullPressure = UNSET_VALUE;    // ft of head needed for the full demand
    Emitter* emitter = nullptr;           // owned; null when none
};
