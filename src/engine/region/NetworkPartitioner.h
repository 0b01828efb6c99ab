// Cuts a network, or a district's part of it, into the requested number of parts with the
// METIS graph partitioner; each part becomes a district metering area.
#pragma once

#include <unordered_set>
#include <vector>

#include "CSROptions.h"
#include "PartitionOptions.h"

class IRegionNetwork;
class Node;

namespace NetworkPartitioner {

// One node set per part, in part order; empty when the count is below 1, the graph cannot be
// given to METIS, or METIS refuses it. A count of 1 gives every node of the view without METIS.
std::vector<std::unordered_set<Node*>> partitionNetwork(const IRegionNetwork& view,
                                                        const CSROptions& csr,
                                                        const PartitionOptions& partition);
// The same parts as lists, each in the view's node order.
std::vector<std::vector<Node*>> partitionIntoLists(const IRegionNetwork& view,
                                                   const CSROptions& csr,
                                                   const PartitionOptions& partition);

} // namespace NetworkPartitioner
