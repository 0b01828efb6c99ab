// Cuts a network, or a district's part of it, into the requested number of parts with the
// METIS graph partitioner; each part becomes a district metering area.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "CSROptions.h"
#include "PartitionOptions.h"

class IRegionNetwork;
class Node;

namespace NetworkPartitioner {

// The parts of one partitioning, or why there are none.
struct Partition {
    std::vector<std::vector<Node*>> parts; // each in the view's node order
    std::string failure;                   // empty when the parts were made
};

// Cuts the view, which `what` names in the failure texts ("network" or "district"). No parts
// when the count is below 1 or above the number of nodes, when the weights do not fit METIS's
// integers, when contiguous k-way parts are asked of a view in pieces, or when METIS refuses.
// A count of 1 gives every node of the view, a count equal to the number of nodes one node per
// part; neither calls METIS. Every condition that METIS reports on is checked before it is
// called, so it prints nothing.
Partition partition(const IRegionNetwork& view, const CSROptions& csr,
                    const PartitionOptions& partition, const std::string& what = "network");

// One node set per part, in part order; empty when partition() gives no parts.
std::vector<std::unordered_set<Node*>> partitionNetwork(const IRegionNetwork& view,
                                                        const CSROptions& csr,
                                                        const PartitionOptions& partition);
// The same parts as lists, each in the view's node order.
std::vector<std::vector<Node*>> partitionIntoLists(const IRegionNetwork& view,
                                                   const CSROptions& csr,
                                                   const PartitionOptions& partition);

} // namespace NetworkPartitioner
