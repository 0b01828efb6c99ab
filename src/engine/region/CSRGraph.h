// The graph of a network or a district in compressed sparse row form: one vertex per node, one
// adjacency entry per link end, with the weights the partitioner balances and cuts.
#pragma once

#include <cstdint>
#include <vector>

#include "CSROptions.h"

class IRegionNetwork;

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

// Vertex i is the view's node i; each node's links are taken in link-index order.
CSRGraph buildCSRGraph(const IRegionNetwork& view, const CSROptions& options);
