#include "NetworkPartitioner.h"

#include <limits>

#include "CSRGraph.h"
#include "IRegionNetwork.h"
#include "MetisGraph.h"

namespace NetworkPartitioner {

std::vector<std::unordered_set<Node*>> partitionNetwork(const IRegionNetwork& view,
                                                        const CSROptions& csr,
                                                        const PartitionOptions& partition) {
    const std::vector<Node*>& nodes = view.nodes();
    if (partition.count <= 0) return {};
    if (partition.count == 1) return {std::unordered_set<Node*>(nodes.begin(), nodes.end())};

    // More parts than vertices, or none at all, leave parts that METIS cannot fill.
    const int64_t nvtxs = static_cast<int64_t>(nodes.size());
    if (nvtxs == 0 || partition.count > nvtxs) return {};
    if (partition.count > static_cast<int64_t>(std::numeric_limits<idx_t>::max())) return {};

    MetisGraph graph;
    if (!graph.assign(buildCSRGraph(view, csr))) return {};
    // Contiguous k-way parts do not exist on a graph in pieces.
    if (partition.method != PartitionOptions::RB && !graph.isConnected()) return {};

    const idx_t nparts = static_cast<idx_t>(partition.count);
    std::vector<idx_t> part;
    if (!graph.partition(partition.method, nparts, part)) return {};

    std::vector<std::unordered_set<Node*>> parts(static_cast<std::size_t>(nparts));
    for (std::size_t i = 0; i < nodes.size(); ++i)
        parts[static_cast<std::size_t>(part[i])].insert(nodes[i]);
    return parts;
}

} // namespace NetworkPartitioner
