// The order in which water passes through the links at the present flows: a link comes after
// every link that feeds its upstream junction or tank, so that water reaching a node in a
// quality step can leave it in the same step. A loop that the flow goes round is opened where
// least of a node's inflow is still to come.
#pragma once

#include <vector>

class Network;

class FlowOrder {
public:
    // Fills `order` with every link index of the network once: first the links without flow,
    // then those leaving reservoirs, then the others with each junction's and tank's inflows
    // before its outflows. On a directed loop, the node whose inflows still to come carry the
    // smallest share of its inflow passes its water on first.
    static void build(const Network& network, std::vector<int>& order);
};
