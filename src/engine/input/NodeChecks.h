// The validator's checks of lines about one node: junctions, reservoirs and tanks, and the
// demands, emitters, initial quality, sources, tank mixing, coordinates and tank reactions that
// other sections give to a node. The node was declared in the first pass.
#pragma once

#include "LineChecks.h"

class NodeChecks : public LineChecks {
public:
    using LineChecks::LineChecks;

    // A line of any of the three node sections, checked by the kind the name was declared as.
    bool checkNode(const Words& words) const;
    bool checkEmitter(const Words& words) const;
    bool checkDemand(const Words& words) const;
    bool checkQuality(const Words& words) const;
    bool checkSource(const Words& words) const;
    bool checkMixing(const Words& words) const;
    bool checkCoordinates(const Words& words) const;
    // TANK id coefficient of the reaction section.
    bool checkTankReaction(const Words& words) const;

private:
    bool checkJunction(const Words& words) const;
    bool checkReservoir(const Words& words) const;
    bool checkTank(const Words& words) const;
    bool isJunction(const std::string& name) const;
    bool isTank(const std::string& name) const;
};
