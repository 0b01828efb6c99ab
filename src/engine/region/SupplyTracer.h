// Supply tracing follows the flows of the last hydraulic solution downstream from every source
// (a node with negative outflow: a reservoir, or a tank that feeds the network) and computes,
// for every node reached, the share of its water that comes from each source.
#pragma once

#include <unordered_set>
#include <utility>
#include <vector>

class Network;
class Node;

namespace SupplyTracer {

// Each source with the nodes it reaches (itself included), sources in node order.
using SupplyReach = std::vector<std::pair<Node*, std::unordered_set<Node*>>>;

// Traces every source and writes the supply fractions into the reached nodes, emptying their
// service-area lists. Closed links carry nothing, and neither do inflows from nodes that no
// source reaches. Nodes on or below a flow cycle, whose upstream shares never settle, keep 0 for
// every source; nodes that no source reaches are left as they are.
SupplyReach traceSupply(Network& network);

} // namespace SupplyTracer
