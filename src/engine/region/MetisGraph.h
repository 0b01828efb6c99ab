// The partitioner's graph in the integer type of the METIS build at hand: the network graph
// copied with range checks, parallel links merged into one weighted edge and links from a node
// to itself left out, as METIS wants its input.
#pragma once

#include <cstdint>
#include <vector>

#include <metis.h>

#include "CSROptions.h"

struct CSRGraph;
class IRegionNetwork;

struct MetisGraph {
    static_assert(sizeof(idx_t) == 4 || sizeof(idx_t) == 8, "METIS integers of 4 or 8 bytes");

    idx_t nvtxs = 0;
    idx_t ncon = 1;
    std::vector<idx_t> xadj;
    std::vector<idx_t> adjncy;
    std::vector<idx_t> vwgt;
    std::vector<idx_t> adjwgt;
    std::vector<idx_t> vsize;

    // False, leaving the graph unusable, when a count, a weight or a sum of weights does not
    // fit idx_t, or a neighbour number lies outside the graph.
    bool assign(const CSRGraph& graph);
    // The same graph as assign(buildCSRGraph(view, options)), made straight from the view
    // without the 64-bit copy in between.
    bool assign(const IRegionNetwork& view, const CSROptions& options);
    // Every vertex reaches every other along the edges (true for no vertex at all).
    bool isConnected() const;
    // Lowers the weights of the vertices that weigh more than an even share of nparts parts
    // would hold to the level c at which c is that share: k c = the sum of min(w, c). METIS
    // cannot balance a vertex heavier than a part and leaves parts empty around it instead;
    // at the level c such a vertex is a part of its own. Lighter vertices keep their weights.
    void capVertexWeights(idx_t nparts);
    // Cuts the graph into nparts parts; false when METIS refuses, or returns a part number
    // outside 0 to nparts - 1. `method` 0 is recursive bisection, any other k-way with
    // contiguous parts.
    bool partition(int32_t method, idx_t nparts, std::vector<idx_t>& part) const;
};
