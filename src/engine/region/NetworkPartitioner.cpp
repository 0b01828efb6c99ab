/*
 * Turns a network view into lists of nodes, one list per part. The requests that need no graph are
 * settled first, then the view is copied into a MetisGraph, checked for connectedness, evened out
 * in weight and cut. The two shorter functions wrap partition() and pass on its parts without the
 * failure text.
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
    // The parameter `partition` hides the function of that name, hence the qualified call.
    return NetworkPartitioner::partition(view, csr, partition).parts;
}

Partition partition(const IRegionNetwork& view, const CSROptions& csr,
                    const PartitionOptions& partition, const std::string& what) {
    Partition result;
    const std::vector<Node*>& nodes = view.nodes();
    const int64_t count = partition.count;
    const int64_t nvtxs = static_cast<int64_t>(nodes.size());
    if (count <= 0) {
        result.failure = "partition count " + std::to_string(count) + " is not positive";
        return result;
    }
    // Comes before the comparison with the node count, so an empty view yields one empty part
    // instead of a failure.
    if (count == 1) {
        result.parts = {nodes};
        return result;
    }
    if (count > nvtxs) {
        result.failure = "partition count " + std::to_string(count) + " is larger than the " +
                         std::to_string(nvtxs) + " nodes";
        return result;
    }

    MetisGraph graph;
    if (!graph.assign(view, csr)) {
        result.failure = "weights too large for the partitioner";
        return result;
    }
    // Contiguous k-way parts do not exist on a graph in pieces; METIS would refuse it.
    if (partition.method != PartitionOptions::RB && !graph.isConnected()) {
        result.failure = "the " + what + " is not connected: contiguous k-way parts do not exist";
        return result;
    }

    std::vector<idx_t> part;
    if (count == nvtxs) {
        // Every node its own part. METIS would split down to empty graphs, slowly and with
        // complaints on standard output, to find the same.
        part.resize(nodes.size());
        for (std::size_t i = 0; i < part.size(); ++i) part[i] = static_cast<idx_t>(i);
    } else {
        // Changes the weights in the graph copy alone. With weights 10, 1, 1, 1, 1 and two parts
        // the even share is 7, so the 10 is lowered to 4, the weight of all the others together.
        graph.capVertexWeights(static_cast<idx_t>(count));
        if (!graph.partition(partition.method, static_cast<idx_t>(count), part)) {
            result.failure = "the partitioner found no parts";
            return result;
        }
    }

    // Sized before filling, so success gives exactly `count` lists, even if one stays empty. Part
    // numbers 1, 0, 1 for nodes a, b, c give the lists {b} and {a, c}.
    result.parts.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < nodes.size(); ++i)
        result.parts[static_cast<std::size_t>(part[i])].push_back(nodes[i]);
    return result;
}

} // namespace NetworkPartitioner
