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
// service-area lists. A node's fraction of a source is the flow-weighted mean of its inflows'
// fractions, so round a cycle of flow (a booster pump with a return pipe) the fractions are
// those that hold on every node of the cycle at once; every reached node's fractions sum to 1.
// Closed links carry nothing, and neither do inflows from nodes that no source reaches; nodes
// that no source reaches are left as they are.
SupplyReach traceSupply(Network& network);

} // namespace SupplyTracer
