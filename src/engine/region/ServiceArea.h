// A service area is the part of the network that one source (a reservoir or a draining tank)
// supplies under the flows of the last hydraulic solution.
#pragma once

#include <vector>

#include "Region.h"

class Network;

class ServiceArea : public Region {
public:
    using Region::Region;
    RegionType type() const override { return SERVICE; }
    std::string typeName() const override { return "SERVICE"; }

    Node* source() const { return sourceNode; }
    void setSource(Node* node) { sourceNode = node; }

    // Traces the supply of every source and makes one service area per source, in node order.
    static std::vector<ServiceArea*> generateFromNetwork(Network& network);

private:
    Node* sourceNode = nullptr;
};
