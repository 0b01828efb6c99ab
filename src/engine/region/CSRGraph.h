// The graph of a network or a district in compressed sparse row form: one vertex per node, one
// adjacency entry per link end, with the weights the partitioner balances and cuts.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CSROptions.h"

class IRegionNetwork;
class Node;

struct CSRGraph {
    int64_t nvtxs = 0;
    int64_t nedges = 0; // twice the links of the view; room reserved for adjncy and adjwgt
    int64_t ncon = 1;
    std::vector<int64_t> xadj;   // row starts, nvtxs + 1 entries
    std::vector<int64_t> adjncy; // neighbours' vertex numbers, row after row
    std::vector<int64_t> vwgt;   // ncon per vertex
    std::vector<int64_t> adjwgt; // one per adjncy entry
    std::vector<int64_t> vsize;  // one per vertex
};

// Vertex i is the view's node i; each node's links are taken in link-index order. A link that
// lacks an end node, or whose ends are not both in the view, is left out.
CSRGraph buildCSRGraph(const IRegionNetwork& view, const CSROptions& options);

// The weight of the node of largest demand.
constexpr int64_t DEMAND_WEIGHT_SCALE = 1000000;
// No graph's demand weights add up to more, so that they stay well inside the partitioner's
// integers (32 bits in some builds) with room for its own sums.
constexpr int64_t DEMAND_WEIGHT_SUM_LIMIT = int64_t{1} << 30;
// One weight per node: max(1, round(DEMAND_WEIGHT_SCALE * d / dmax)), d the node's demand and
// dmax the largest over the nodes; 1 for a node whose demand is not positive (or not a finite
// number), and for every node when none has a positive demand. Where the weights would add up
// to more than DEMAND_WEIGHT_SUM_LIMIT, the scale shrinks in proportion so that they do not.
std::vector<int64_t> demandWeights(const std::vector<Node*>& nodes,
                                   const std::function<double(Node*)>& demand);
