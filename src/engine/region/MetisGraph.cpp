#include "MetisGraph.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "CSRGraph.h"
#include "IRegionNetwork.h"
#include "Link.h"
#include "Node.h"

namespace {

constexpr int64_t IDX_LIMIT = static_cast<int64_t>(std::numeric_limits<idx_t>::max());

bool fits(int64_t value) { return value >= 0 && value <= IDX_LIMIT; }

// Adds a non-negative term to a running sum that must stay within idx_t.
bool addWithin(int64_t& sum, int64_t term) {
    if (term > IDX_LIMIT - sum) return false;
    sum += term;
    return true;
}

} // namespace

bool MetisGraph::assign(const CSRGraph& graph) {
    xadj.clear();
    adjncy.clear();
    vwgt.clear();
    adjwgt.clear();
    vsize.clear();
    if (!fits(graph.nvtxs) || graph.ncon != 1) return false;
    if (graph.xadj.size() != static_cast<std::size_t>(graph.nvtxs) + 1) return false;
    if (graph.adjncy.size() != graph.adjwgt.size() ||
        graph.xadj.back() != static_cast<int64_t>(graph.adjncy.size()))
        return false;
    if (graph.vwgt.size() != static_cast<std::size_t>(graph.nvtxs) ||
        graph.vsize.size() != static_cast<std::size_t>(graph.nvtxs))
        return false;
    nvtxs = static_cast<idx_t>(graph.nvtxs);
    ncon = 1;
    const std::size_t n = static_cast<std::size_t>(graph.nvtxs);

    // Rows with parallel entries merged (weights summed) and self entries left out; the
    // position of each neighbour's entry in the current row is remembered per neighbour.
    xadj.reserve(n + 1);
    adjncy.reserve(graph.adjncy.size());
    adjwgt.reserve(graph.adjncy.size());
    std::vector<int64_t> entryOf(n, -1);
    std::vector<int64_t> rowWeights;
    int64_t edgeWeightSum = 0;
    xadj.push_back(0);
    for (std::size_t v = 0; v < n; ++v) {
        const std::size_t rowStart = adjncy.size();
        rowWeights.clear();
        for (int64_t k = graph.xadj[v]; k < graph.xadj[v + 1]; ++k) {
            if (k < 0 || k >= static_cast<int64_t>(graph.adjncy.size())) return false;
            const int64_t u = graph.adjncy[static_cast<std::size_t>(k)];
            if (u < 0 || u >= graph.nvtxs) return false;
            if (static_cast<std::size_t>(u) == v) continue;
            const int64_t weight = std::max<int64_t>(1, graph.adjwgt[static_cast<std::size_t>(k)]);
            if (weight > IDX_LIMIT) return false;
            int64_t& entry = entryOf[static_cast<std::size_t>(u)];
            if (entry >= static_cast<int64_t>(rowStart)) {
                int64_t& sum = rowWeights[static_cast<std::size_t>(entry) - rowStart];
                if (!addWithin(sum, weight)) return false;
            } else {
                entry = static_cast<int64_t>(adjncy.size());
                adjncy.push_back(static_cast<idx_t>(u));
                rowWeights.push_back(weight);
            }
        }
        for (int64_t w : rowWeights) {
            if (!addWithin(edgeWeightSum, w)) return false;
            adjwgt.push_back(static_cast<idx_t>(w));
        }
        if (!fits(static_cast<int64_t>(adjncy.size()))) return false;
        xadj.push_back(static_cast<idx_t>(adjncy.size()));
    }

    int64_t weightSum = 0;
    int64_t sizeSum = 0;
    vwgt.reserve(n);
    vsize.reserve(n);
    for (std::size_t v = 0; v < n; ++v) {
        // Negative weights and sizes mean nothing to the partitioner; they count as none.
        const int64_t weight = std::max<int64_t>(0, graph.vwgt[v]);
        const int64_t size = std::max<int64_t>(0, graph.vsize[v]);
        if (!addWithin(weightSum, weight) || !addWithin(sizeSum, size)) return false;
        vwgt.push_back(static_cast<idx_t>(weight));
        vsize.push_back(static_cast<idx_t>(size));
    }
    return true;
}

// The rows are laid out as buildCSRGraph lays them out (each row in the order of the view's link
// list), then merged in place as assign(CSRGraph) merges them, so both give the same arrays.
bool MetisGraph::assign(const IRegionNetwork& view, const CSROptions& options) {
    xadj.clear();
    adjncy.clear();
    vwgt.clear();
    adjwgt.clear();
    vsize.clear();
    const std::vector<Node*>& nodes = view.nodes();
    const std::vector<Link*>& links = view.links();
    const std::size_t n = nodes.size();
    if (!fits(static_cast<int64_t>(n))) return false;

    // Both end numbers of every internal link that joins two nodes, with its weight (clamped
    // to 1 as METIS needs) when weights are asked for. The link and node records are large and
    // far apart, so they are asked for some links ahead of use: the link record first, its end
    // nodes when it has arrived. Without that each link waits for memory twice.
    std::vector<idx_t> ends;
    ends.reserve(2 * links.size());
    std::vector<int64_t> linkWeights;
    if (options.useLinkWeight) linkWeights.reserve(links.size());
    std::vector<int64_t> rowEnd(n + 1, 0); // row starts, shifted by one while counting
    constexpr std::size_t AHEAD = 64;
    const std::size_t count = links.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k + AHEAD < count) __builtin_prefetch(&links[k + AHEAD]->fromNode);
        if (k + AHEAD / 2 < count) {
            const Link* soon = links[k + AHEAD / 2];
            if (soon->fromNode) __builtin_prefetch(&soon->fromNode->index);
            if (soon->toNode) __builtin_prefetch(&soon->toNode->index);
        }
        Link* link = links[k];
        if (!link->fromNode || !link->toNode) continue; // a link without both ends joins nothing
        const int a = view.nodeIndex(link->fromNode);
        const int b = view.nodeIndex(link->toNode);
        if (a < 0 || b < 0) continue; // not an internal link after all
        // The weight is asked for even where the link is left out, as buildCSRGraph does.
        const int64_t weight = options.useLinkWeight ? options.linkWeight(link) : 1;
        if (a == b) continue; // METIS wants no edge from a vertex to itself
        if (static_cast<std::size_t>(a) >= n || static_cast<std::size_t>(b) >= n) return false;
        ends.push_back(static_cast<idx_t>(a));
        ends.push_back(static_cast<idx_t>(b));
        if (options.useLinkWeight) {
            const int64_t clamped = std::max<int64_t>(1, weight);
            if (clamped > IDX_LIMIT) return false;
            linkWeights.push_back(clamped);
        }
        ++rowEnd[static_cast<std::size_t>(a) + 1];
        ++rowEnd[static_cast<std::size_t>(b) + 1];
    }
    for (std::size_t i = 0; i < n; ++i) rowEnd[i + 1] += rowEnd[i];

    // Rows with every entry, parallel ones still apart; afterwards rowEnd[v] is row v's end.
    const std::size_t entries = static_cast<std::size_t>(rowEnd[n]);
    adjncy.resize(entries);
    std::vector<int64_t> weights(options.useLinkWeight ? entries : 0);
    for (std::size_t k = 0; k < ends.size() / 2; ++k) {
        const idx_t a = ends[2 * k];
        const idx_t b = ends[2 * k + 1];
        const std::size_t at = static_cast<std::size_t>(rowEnd[static_cast<std::size_t>(a)]++);
        const std::size_t back = static_cast<std::size_t>(rowEnd[static_cast<std::size_t>(b)]++);
        adjncy[at] = b;
        adjncy[back] = a;
        if (options.useLinkWeight) weights[at] = weights[back] = linkWeights[k];
    }

    // Parallel entries merged into the first, weights summed, each row moved down in place
    // over the room that the merged entries leave. Unit weights are counted in adjwgt itself.
    const bool weighted = options.useLinkWeight;
    adjwgt.assign(entries, 0);
    xadj.reserve(n + 1);
    xadj.push_back(0);
    std::vector<int64_t> entryOf(n, -1);
    int64_t edgeWeightSum = 0;
    std::size_t write = 0;
    std::size_t read = 0;
    for (std::size_t v = 0; v < n; ++v) {
        const std::size_t rowStart = write;
        for (const std::size_t end = static_cast<std::size_t>(rowEnd[v]); read < end; ++read) {
            const idx_t u = adjncy[read];
            int64_t& entry = entryOf[static_cast<std::size_t>(u)];
            if (entry >= static_cast<int64_t>(rowStart)) {
                const std::size_t first = static_cast<std::size_t>(entry);
                if (weighted) {
                    if (!addWithin(weights[first], weights[read])) return false;
                } else {
                    if (adjwgt[first] == std::numeric_limits<idx_t>::max()) return false;
                    ++adjwgt[first];
                }
                continue;
            }
            entry = static_cast<int64_t>(write);
            adjncy[write] = u;
            if (weighted)
                weights[write] = weights[read];
            else
                adjwgt[write] = 1;
            ++write;
        }
        for (std::size_t k = rowStart; k < write; ++k) {
            const int64_t w = weighted ? weights[k] : adjwgt[k];
            if (!addWithin(edgeWeightSum, w)) return false;
            adjwgt[k] = static_cast<idx_t>(w);
        }
        if (!fits(static_cast<int64_t>(write))) return false;
        xadj.push_back(static_cast<idx_t>(write));
    }
    adjncy.resize(write);
    adjwgt.resize(write);

    // Vertex weights and sizes, negative ones counted as none.
    nvtxs = static_cast<idx_t>(n);
    ncon = 1;
    int64_t weightSum = 0;
    int64_t sizeSum = 0;
    vwgt.reserve(n);
    vsize.reserve(n);
    const std::vector<int64_t> byDemand = options.useDemandWeights
                                              ? demandWeights(nodes, options.vertexDemand)
                                              : std::vector<int64_t>();
    for (std::size_t i = 0; i < n; ++i) {
        Node* node = nodes[i];
        int64_t weight = 1;
        if (options.useDemandWeights) {
            weight = byDemand[i];
        } else if (options.useVertexWeights) {
            const std::vector<int64_t> given = options.vertexWeights(node, 1);
            if (!given.empty()) weight = given[0];
        }
        weight = std::max<int64_t>(0, weight);
        const int64_t size =
            std::max<int64_t>(0, options.useVertexSize ? options.vertexSize(node) : 1);
        if (!addWithin(weightSum, weight) || !addWithin(sizeSum, size)) return false;
        vwgt.push_back(static_cast<idx_t>(weight));
        vsize.push_back(static_cast<idx_t>(size));
    }
    return true;
}

bool MetisGraph::isConnected() const {
    if (nvtxs <= 0) return true;
    std::vector<char> seen(static_cast<std::size_t>(nvtxs), 0);
    std::vector<idx_t> stack = {0};
    seen[0] = 1;
    idx_t reached = 1;
    while (!stack.empty()) {
        const idx_t v = stack.back();
        stack.pop_back();
        for (idx_t k = xadj[static_cast<std::size_t>(v)]; k < xadj[static_cast<std::size_t>(v) + 1];
             ++k) {
            const idx_t u = adjncy[static_cast<std::size_t>(k)];
            if (seen[static_cast<std::size_t>(u)]) continue;
            seen[static_cast<std::size_t>(u)] = 1;
            ++reached;
            stack.push_back(u);
        }
    }
    return reached == nvtxs;
}

void MetisGraph::capVertexWeights(idx_t nparts) {
    if (nparts < 2 || vwgt.empty()) return;
    int64_t sum = 0;
    idx_t heaviest = 0;
    for (idx_t w : vwgt) {
        sum += w;
        heaviest = std::max(heaviest, w);
    }
    if (static_cast<int64_t>(heaviest) * nparts <= sum) return;
    // The j heaviest are capped at the share of the rest among the other parts, for the
    // smallest j at which the next heaviest fits under that share; j stays below nparts.
    std::vector<idx_t> sorted(vwgt);
    std::sort(sorted.begin(), sorted.end(), std::greater<idx_t>());
    int64_t rest = sum;
    int64_t level = sum / nparts;
    for (std::size_t j = 0; j < sorted.size() && static_cast<int64_t>(j) < nparts; ++j) {
        level = std::max<int64_t>(1, rest / (nparts - static_cast<int64_t>(j)));
        if (sorted[j] <= level) break;
        rest -= sorted[j];
    }
    for (idx_t& w : vwgt)
        if (w > level) w = static_cast<idx_t>(level);
}

bool MetisGraph::partition(int32_t method, idx_t nparts, std::vector<idx_t>& part) const {
    if (nvtxs <= 0 || nparts < 1 || xadj.size() != static_cast<std::size_t>(nvtxs) + 1)
        return false;
    idx_t options[METIS_NOPTIONS];
    METIS_SetDefaultOptions(options);
    options[METIS_OPTION_PTYPE] = method == 0 ? METIS_PTYPE_RB : METIS_PTYPE_KWAY;
    options[METIS_OPTION_CONTIG] = 1;

    // METIS takes its arguments by address, not as constants.
    idx_t n = nvtxs;
    idx_t constraints = ncon;
    idx_t parts = nparts;
    idx_t objval = 0;
    part.assign(static_cast<std::size_t>(nvtxs), 0);
    idx_t* x = const_cast<idx_t*>(xadj.data());
    idx_t* adj = const_cast<idx_t*>(adjncy.data());
    idx_t* vw = const_cast<idx_t*>(vwgt.data());
    idx_t* vs = const_cast<idx_t*>(vsize.data());
    idx_t* aw = const_cast<idx_t*>(adjwgt.data());
    const int status =
        method == 0 ? METIS_PartGraphRecursive(&n, &constraints, x, adj, vw, vs, aw, &parts,
                                               nullptr, nullptr, options, &objval, part.data())
                    : METIS_PartGraphKway(&n, &constraints, x, adj, vw, vs, aw, &parts, nullptr,
                                          nullptr, options, &objval, part.data());
    if (status != METIS_OK) return false;
    return std::all_of(part.begin(), part.end(), [&](idx_t p) { return p >= 0 && p < nparts; });
}
