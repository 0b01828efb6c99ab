#include "CSRGraph.h"

#include "IRegionNetwork.h"
#include "Link.h"
#include "Node.h"

CSRGraph buildCSRGraph(const IRegionNetwork& view, const CSROptions& options) {
    CSRGraph g;
    const std::vector<Node*>& nodes = view.nodes();
    g.nvtxs = static_cast<int64_t>(nodes.size());
    g.nedges = 2 * static_cast<int64_t>(view.links().size());
    g.ncon = 1;
    const std::size_t n = nodes.size();
    g.xadj.reserve(n + 1);
    g.adjncy.reserve(static_cast<std::size_t>(g.nedges));
    g.adjwgt.reserve(static_cast<std::size_t>(g.nedges));
    g.vwgt.reserve(n * static_cast<std::size_t>(g.ncon));
    g.vsize.reserve(n);
    g.xadj.push_back(0);
    for (Node* v : nodes) {
        for (Link* link : view.adjacentLinkList(v)) {
            Node* neighbour = link->toNode == v ? link->fromNode : link->toNode;
            g.adjncy.push_back(view.nodeIndex(neighbour));
            g.adjwgt.push_back(options.useLinkWeight ? options.linkWeight(link) : 1);
        }
        g.xadj.push_back(static_cast<int64_t>(g.adjncy.size()));
        if (options.useVertexWeights) {
            const std::vector<int64_t> weights =
                options.vertexWeights(v, static_cast<uint64_t>(g.ncon));
            for (int64_t k = 0; k < g.ncon; ++k)
                g.vwgt.push_back(static_cast<std::size_t>(k) < weights.size() ? weights[k] : 1);
        } else {
            g.vwgt.insert(g.vwgt.end(), static_cast<std::size_t>(g.ncon), 1);
        }
        g.vsize.push_back(options.useVertexSize ? options.vertexSize(v) : 1);
    }
    return g;
}
