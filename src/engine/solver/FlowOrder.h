// The order in which water passes through the links at the present flows: a link comes after
// every link that feeds its upstream junction, so that water reaching a junction in a quality
// step can leave it in the same step. Links on a loop that the flow goes round come last.
#pragma once

#include <vector>

class Network;

class FlowOrder {
public:
    // Fills `order` with every link index of the network once: first the links without flow,
    // then the others with each junction's inflows before its outflows, then the links on
    // directed loops in index order. Tanks and reservoirs pass on water from earlier steps,
    // so the links leaving them wait for nothing.
    static void build(const Network& network, std::vector<int>& order);
};
