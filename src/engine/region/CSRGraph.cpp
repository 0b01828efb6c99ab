#include "CSRGraph.h"

#include <algorithm>
#include <cmath>

#include "IRegionNetwork.h"
#include "Link.h"
#include "Node.h"

std::vector<int64_t> demandWeights(const std::vector<Node*>& nodes,
                                   const std::function<double(Node*)>& demand) {
    std::vector<double> d(nodes.size(), 0.0);
    double dmax = 0.0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const double value = demand(nodes[i]);
        if (std::isfinite(value) && value > 0.0) d[i] = value;
        dmax = std::max(dmax, d[i]);
    }
    std::vector<int64_t> weights(nodes.size(), 1);
    if (dmax <= 0.0) return weights;
    auto weigh = [&](double scale) {
        int64_t sum = 0;
        for (std::size_t i = 0; i < d.size(); ++i) {
            weights[i] = d[i] > 0.0 ? std::max<int64_t>(1, std::llround(scale * (d[i] / dmax))) : 1;
            sum += weights[i];
        }
        return sum;
    };
    const int64_t n = static_cast<int64_t>(nodes.size());
    const int64_t sum = weigh(static_cast<double>(DEMAND_WEIGHT_SCALE));
    if (sum <= DEMAND_WEIGHT_SUM_LIMIT) return weights;
    // Rounding adds at most one half per node and the floor of 1 at most one more, so the scale
    // leaves 2 per node free.
    if (2 * n >= DEMAND_WEIGHT_SUM_LIMIT) {
        std::fill(weights.begin(), weights.end(), 1);
        return weights;
    }
    const double shrunk = static_cast<double>(DEMAND_WEIGHT_SCALE) *
                          static_cast<double>(DEMAND_WEIGHT_SUM_LIMIT - 2 * n) /
                          static_cast<double>(sum);
    weigh(shrunk);
    return weights;
}

// The rows are filled from the view's link list (index order for the whole network, discovery
// order for a sub-network), so each row follows that order without a walk through every node's
// hashed link set: one pass over the links reads their ends, one fills the rows.
CSRGraph buildCSRGraph(const IRegionNetwork& view, const CSROptions& options) {
    CSRGraph g;
    const std::vector<Node*>& nodes = view.nodes();
    const std::size_t n = nodes.size();
    g.nvtxs = static_cast<int64_t>(n);
    g.nedges = 2 * static_cast<int64_t>(view.links().size());
    g.ncon = 1;

    const std::vector<Link*>* links = &view.links();
    // Both end numbers of every internal link, read once; the weights only when asked for.
    std::vector<int32_t> ends;
    ends.reserve(2 * links->size());
    std::vector<int64_t> weights;
    if (options.useLinkWeight) weights.reserve(links->size());
    g.xadj.assign(n + 1, 0);
    // The link and node records are large and far apart, so the loop asks for them ahead of
    // use: the link record some links ahead, its end nodes half as far ahead, by which time
    // the record has arrived. Without it each link waits for memory twice.
    constexpr std::size_t AHEAD = 64;
    const std::size_t count = links->size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k + AHEAD < count) __builtin_prefetch(&(*links)[k + AHEAD]->fromNode);
        if (k + AHEAD / 2 < count) {
            const Link* soon = (*links)[k + AHEAD / 2];
            if (soon->fromNode) __builtin_prefetch(&soon->fromNode->index);
            if (soon->toNode) __builtin_prefetch(&soon->toNode->index);
        }
        Link* link = (*links)[k];
        if (!link->fromNode || !link->toNode) continue; // a link without both ends joins nothing
        const int a = view.nodeIndex(link->fromNode);
        const int b = view.nodeIndex(link->toNode);
        if (a < 0 || b < 0) continue; // not an internal link after all
        ends.push_back(a);
        ends.push_back(b);
        if (options.useLinkWeight) weights.push_back(options.linkWeight(link));
        ++g.xadj[static_cast<std::size_t>(a) + 1];
        // A link from a node to itself is one entry of its row.
        if (b != a) ++g.xadj[static_cast<std::size_t>(b) + 1];
    }
    for (std::size_t i = 0; i < n; ++i) g.xadj[i + 1] += g.xadj[i];

    g.adjncy.resize(static_cast<std::size_t>(g.xadj[n]));
    g.adjwgt.resize(g.adjncy.size());
    std::vector<int64_t> next(g.xadj.begin(), g.xadj.end() - 1);
    for (std::size_t k = 0; k < ends.size() / 2; ++k) {
        const int32_t a = ends[2 * k];
        const int32_t b = ends[2 * k + 1];
        const int64_t weight = options.useLinkWeight ? weights[k] : 1;
        const std::size_t at = static_cast<std::size_t>(next[static_cast<std::size_t>(a)]++);
        g.adjncy[at] = b;
        g.adjwgt[at] = weight;
        if (b == a) continue;
        const std::size_t back = static_cast<std::size_t>(next[static_cast<std::size_t>(b)]++);
        g.adjncy[back] = a;
        g.adjwgt[back] = weight;
    }

    g.vwgt.reserve(n * static_cast<std::size_t>(g.ncon));
    g.vsize.reserve(n);
    const std::vector<int64_t> byDemand = options.useDemandWeights
                                              ? demandWeights(nodes, options.vertexDemand)
                                              : std::vector<int64_t>();
    for (std::size_t i = 0; i < n; ++i) {
        Node* v = nodes[i];
        if (options.useDemandWeights) {
            g.vwgt.push_back(byDemand[i]);
        } else if (options.useVertexWeights) {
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
