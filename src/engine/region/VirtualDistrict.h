// A virtual district is the set of nodes nearer, along the pipes, to one centre node than to any
// other centre; it needs no hydraulic results.
#pragma once

#include <unordered_set>
#include <vector>

#include "Region.h"

class Network;

class VirtualDistrict : public Region {
public:
    using Region::Region;
    RegionType type() const override { return VIRTUAL; }
    std::string typeName() const override { return "VIRTUAL"; }

    Node* center() const { return centerNode; }
    void setCenter(Node* node) { centerNode = node; }

    // One district per centre that gathers nodes, in node-index order of the centres; centres
    // that are null or not nodes of the network are skipped.
    static std::vector<VirtualDistrict*>
    generateFromCenters(Network& network, const std::unordered_set<Node*>& centers);

private:
    Node* centerNode = nullptr;
};
