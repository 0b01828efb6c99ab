/*
 * Turns a view of the network into METIS parts and maps the answer back to node pointers.
 * partitionIntoLists does the work: it turns down counts that cannot be served, loads the view
 * into a MetisGraph and reads back one part number per vertex. partitionNetwork only repacks those
 * lists as sets. A refusal at any step comes back as an empty result, so callers test for
 * emptiness.
 */
#include "NetworkPartitioner.h"

#include <limits>

#include "IRegionNetwork.h"
#include "MetisGraph.h"

namespace NetworkPartitioner {

std::vector<std::unordered_set<Node*>> partitionNetwork(const IRegionNetwork& view,
                                                        const CSROptions& csr,
                                                        const PartitionOptions& partition) {
    std::vector<std::unordered_set<Node*>> sets;
    for (const std::vector<Node*>& list : partitionIntoLists(view, csr, partition))
        sets.emplace_back(list.begin(), list.end());
    return sets;
}

std::vector<std::vector<Node*>> partitionIntoLists(const IRegionNetwork& view,
                                                   const CSROptions& csr,
                                                   const PartitionOptions& partition) {
    const std::vector<Node*>& nodes = view.nodes();
    if (partition.count <= 0) return {};
    // An empty view still gives one part here, an empty list, and not an empty result.
    if (partition.count == 1) return {nodes};

    // More parts than vertices, or none at all, leave parts that METIS cannot fill.
    const int64_t nvtxs = static_cast<int64_t>(nodes.size());
    if (nvtxs == 0 || partition.count > nvtxs) return {};
    if (partition.count > static_cast<int64_t>(std::numeric_limits<idx_t>::max())) return {};

    MetisGraph graph;
    if (!graph.assign(view, csr)) return {};
    // Contiguous k-way parts do not exist on a graph in pieces.
    if (partition.method != PartitionOptions::RB && !graph.isConnected()) return {};

    const idx_t nparts = static_cast<idx_t>(partition.count);
    std::vector<idx_t> part;
    if (!graph.partition(partition.method, nparts, part)) return {};

    std::vector<std::vector<Node*>> parts(static_cast<std::size_t>(nparts));
    // Vertex i of the graph stands for nodes[i], so the graph must number its vertices in view
    // order. With part = {1, 0, 1, 0}, list 0 gets nodes 1 and 3, and list 1 gets nodes 0 and 2.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        parts[static_cast<std::size_t>(part[i])].push_back(nodes[i]);
    return parts;
}

} // namespace NetworkPartitioner
