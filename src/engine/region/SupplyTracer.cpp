#include "SupplyTracer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <queue>
#include <unordered_map>
#include <unordered_set>

#include "Link.h"
#include "Network.h"
#include "Node.h"

namespace {

bool carriesFlow(const Link* link) {
    return link->status != Link::LINK_CLOSED && link->status != Link::TEMP_CLOSED;
}

// The node at the far end of a link that carries water away from `node`; null otherwise.
Node* downstreamOf(const Node* node, const Link* link) {
    if (!carriesFlow(link) || link->fromNode == link->toNode) return nullptr;
    if (link->fromNode == node && link->flow > 0.0) return link->toNode;
    if (link->toNode == node && link->flow < 0.0) return link->fromNode;
    return nullptr;
}

Node* upstreamOf(const Node* node, const Link* link) {
    if (!carriesFlow(link) || link->fromNode == link->toNode) return nullptr;
    if (link->toNode == node && link->flow > 0.0) return link->fromNode;
    if (link->fromNode == node && link->flow < 0.0) return link->toNode;
    return nullptr;
}

std::unordered_set<Node*> reachOf(const Network& network, Node* source) {
    std::unordered_set<Node*> reached = {source};
    std::deque<Node*> queue = {source};
    while (!queue.empty()) {
        Node* node = queue.front();
        queue.pop_front();
        for (Link* link : network.adjacentLinkList(node)) {
            Node* next = downstreamOf(node, link);
            if (next && reached.insert(next).second) queue.push_back(next);
        }
    }
    return reached;
}

constexpr std::size_t NONE = static_cast<std::size_t>(-1);

struct Inflow {
    std::size_t upstream; // node index
    double flow;          // cfs, its size
};

// Per node (by index) of the fraction computation.
struct NodeWork {
    std::vector<std::size_t> sources; // positions in the list of sources, in source order
    std::vector<double> fractions;    // one per entry of `sources`
    std::vector<Inflow> inflows;      // from reached nodes only
    std::size_t ownSource = NONE;     // the node's own position in the list of sources
    double ownSupply = 0.0;           // cfs, what it feeds in itself as a source
    double total = 0.0;               // cfs, its inflows and its own supply
    bool mixed() const { return sources.size() > 1; }
};

// The mixed nodes (reached by more than one source) in groups of nodes that take water from
// each other round cycles of flow, every group after the groups it takes water from: Tarjan's
// algorithm walking against the flow, without recursion so that long chains cannot exhaust the
// stack.
std::vector<std::vector<std::size_t>> groupsInFlowOrder(const std::vector<NodeWork>& work) {
    const std::size_t n = work.size();
    std::vector<std::size_t> order(n, NONE), low(n, 0);
    std::vector<bool> onStack(n, false);
    std::vector<std::size_t> stack;
    std::vector<std::vector<std::size_t>> groups;
    std::size_t counter = 0;
    struct Frame {
        std::size_t node;
        std::size_t next; // position in its inflows
    };
    std::vector<Frame> calls;
    auto enter = [&](std::size_t v) {
        order[v] = low[v] = counter++;
        stack.push_back(v);
        onStack[v] = true;
        calls.push_back({v, 0});
    };
    for (std::size_t root = 0; root < n; ++root) {
        if (!work[root].mixed() || order[root] != NONE) continue;
        enter(root);
        while (!calls.empty()) {
            Frame& frame = calls.back();
            const std::size_t v = frame.node;
            const std::vector<Inflow>& inflows = work[v].inflows;
            if (frame.next < inflows.size()) {
                const std::size_t u = inflows[frame.next++].upstream;
                if (!work[u].mixed()) continue;
                if (order[u] == NONE) {
                    enter(u);
                } else if (onStack[u]) {
                    low[v] = std::min(low[v], order[u]);
                }
                continue;
            }
            calls.pop_back();
            if (!calls.empty()) low[calls.back().node] = std::min(low[calls.back().node], low[v]);
            if (low[v] != order[v]) continue;
            std::vector<std::size_t> group;
            std::size_t w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack[w] = false;
                group.push_back(w);
            } while (w != v);
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

// Solves the mixing equations of one group: a node's fraction of a source is the flow-weighted
// mean of its inflows' fractions, with its own supply counted for itself as a source. Inflows
// from outside the group are known already. The equations are solved exactly, eliminating one
// node at a time, the one with the fewest terms to pass on first, which keeps the fill small on
// a network's sparse loops. Water enters every group from outside it or from a source within,
// so each elimination divides by a positive amount. `localSource` maps every source to NONE on
// entry and is left so.
void solveGroup(const std::vector<std::size_t>& group, std::vector<NodeWork>& work,
                std::vector<std::size_t>& localSource) {
    const std::size_t m = group.size();
    if (m == 1) {
        // Outside a cycle every inflow is known: the mean of the inflows' fractions at once.
        NodeWork& w = work[group.front()];
        // Both lists of sources are in source order, and an upstream node's sources reach this
        // node too.
        std::fill(w.fractions.begin(), w.fractions.end(), 0.0);
        for (const Inflow& in : w.inflows) {
            const NodeWork& up = work[in.upstream];
            std::size_t at = 0;
            for (std::size_t e = 0; e < up.sources.size(); ++e) {
                while (w.sources[at] != up.sources[e]) ++at;
                w.fractions[at] += in.flow * up.fractions[e];
            }
        }
        if (w.ownSource != NONE) {
            const auto at = std::find(w.sources.begin(), w.sources.end(), w.ownSource);
            w.fractions[static_cast<std::size_t>(at - w.sources.begin())] += w.ownSupply;
        }
        for (double& fraction : w.fractions) fraction /= w.total;
        return;
    }
    std::unordered_map<std::size_t, std::size_t> local; // node index -> position in the group
    for (std::size_t a = 0; a < m; ++a) local.emplace(group[a], a);
    std::vector<std::size_t> sources; // the group's sources by local number
    for (std::size_t v : group)
        for (std::size_t s : work[v].sources)
            if (localSource[s] == NONE) {
                localSource[s] = sources.size();
                sources.push_back(s);
            }
    const std::size_t k = sources.size();

    // f_a = known_a + the sum over b in the group of weight(a, b) f_b.
    std::vector<std::unordered_map<std::size_t, double>> weight(m);
    std::vector<std::unordered_set<std::size_t>> users(m); // the a that weigh on b
    std::vector<std::vector<double>> known(m, std::vector<double>(k, 0.0));
    for (std::size_t a = 0; a < m; ++a) {
        const NodeWork& w = work[group[a]];
        for (const Inflow& in : w.inflows) {
            const double share = in.flow / w.total;
            const auto inside = local.find(in.upstream);
            if (inside != local.end()) {
                weight[a][inside->second] += share;
                users[inside->second].insert(a);
                continue;
            }
            const NodeWork& up = work[in.upstream];
            for (std::size_t e = 0; e < up.sources.size(); ++e)
                known[a][localSource[up.sources[e]]] += share * up.fractions[e];
        }
        if (w.ownSource != NONE) known[a][localSource[w.ownSource]] += w.ownSupply / w.total;
    }

    std::vector<bool> eliminated(m, false);
    std::vector<std::size_t> sequence;
    sequence.reserve(m);
    using Candidate = std::pair<std::size_t, std::size_t>; // cost, position
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<Candidate>> next;
    auto cost = [&](std::size_t a) { return weight[a].size() * users[a].size(); };
    for (std::size_t a = 0; a < m; ++a) next.push({cost(a), a});
    while (!next.empty()) {
        const auto [c, v] = next.top();
        next.pop();
        if (eliminated[v]) continue;
        if (c != cost(v)) {
            next.push({cost(v), v});
            continue;
        }
        eliminated[v] = true;
        sequence.push_back(v);
        // Water the node takes back from itself: f_v (1 - self) = the rest.
        const auto self = weight[v].find(v);
        if (self != weight[v].end()) {
            const double keep = 1.0 - self->second;
            weight[v].erase(self);
            users[v].erase(v);
            const double scale = keep > 0.0 ? 1.0 / keep : 0.0;
            for (auto& term : weight[v]) term.second *= scale;
            for (double& f : known[v]) f *= scale;
        }
        for (const auto& term : weight[v]) users[term.first].erase(v);
        for (std::size_t i : users[v]) {
            auto onV = weight[i].find(v);
            const double factor = onV->second;
            weight[i].erase(onV);
            for (std::size_t s = 0; s < k; ++s) known[i][s] += factor * known[v][s];
            for (const auto& term : weight[v]) {
                weight[i][term.first] += factor * term.second;
                users[term.first].insert(i);
            }
            next.push({cost(i), i});
        }
        users[v].clear();
        for (const auto& term : weight[v]) next.push({cost(term.first), term.first});
    }

    // Back in reverse: every node's remaining terms name nodes eliminated after it.
    std::vector<std::vector<double>>& f = known;
    for (auto v = sequence.rbegin(); v != sequence.rend(); ++v)
        for (const auto& term : weight[*v])
            for (std::size_t s = 0; s < k; ++s) f[*v][s] += term.second * f[term.first][s];

    for (std::size_t a = 0; a < m; ++a) {
        NodeWork& w = work[group[a]];
        double sum = 0.0;
        for (std::size_t e = 0; e < w.sources.size(); ++e) {
            w.fractions[e] = std::max(0.0, f[a][localSource[w.sources[e]]]);
            sum += w.fractions[e];
        }
        // Rounding aside the fractions sum to 1 already; this removes the rounding.
        if (sum > 0.0)
            for (double& fraction : w.fractions) fraction /= sum;
    }
    for (std::size_t s : sources) localSource[s] = NONE;
}

} // namespace

namespace SupplyTracer {

SupplyReach traceSupply(Network& network) {
    const std::vector<Node*>& nodes = network.nodes();
    SupplyReach result;
    for (Node* node : nodes)
        if (node->outflow < 0.0) result.emplace_back(node, reachOf(network, node));
    if (result.empty()) return result;

    std::vector<NodeWork> work(nodes.size());
    for (std::size_t s = 0; s < result.size(); ++s) {
        for (Node* node : result[s].second)
            work[static_cast<std::size_t>(node->index)].sources.push_back(s);
        NodeWork& own = work[static_cast<std::size_t>(result[s].first->index)];
        own.ownSource = s;
        own.ownSupply = std::fabs(result[s].first->outflow);
    }

    // A node reached by one source takes all its water from it. The others mix their inflows:
    // a node that no source reaches brings no source's water, and a trickle left by the
    // solver's tolerance from a dead end must not count in the mix below it.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        NodeWork& w = work[i];
        w.fractions.assign(w.sources.size(), w.sources.size() == 1 ? 1.0 : 0.0);
        if (!w.mixed()) continue;
        for (Link* link : network.adjacentLinkList(nodes[i])) {
            Node* up = upstreamOf(nodes[i], link);
            if (!up) continue;
            const std::size_t u = static_cast<std::size_t>(up->index);
            if (work[u].sources.empty()) continue;
            w.inflows.push_back({u, std::fabs(link->flow)});
            w.total += std::fabs(link->flow);
        }
        if (w.ownSource != NONE) w.total += w.ownSupply;
    }

    // Groups in flow order, so that every inflow from outside a group is known when it is
    // solved; a cycle of flow through a pump makes one group of the nodes round it.
    std::vector<std::size_t> localSource(result.size(), NONE);
    for (const std::vector<std::size_t>& group : groupsInFlowOrder(work))
        solveGroup(group, work, localSource);

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const NodeWork& w = work[i];
        if (w.sources.empty()) continue;
        Node* node = nodes[i];
        node->serviceAreas.clear();
        node->supplyFractions.clear();
        for (std::size_t e = 0; e < w.sources.size(); ++e)
            node->supplyFractions[result[w.sources[e]].first] = w.fractions[e];
    }
    return result;
}

} // namespace SupplyTracer
