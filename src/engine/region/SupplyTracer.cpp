#include "SupplyTracer.h"

#include <cmath>
#include <deque>
#include <limits>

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

struct Entry {
    std::size_t source; // position in the list of sources
    double fraction = 0.0;
};

struct Inflow {
    Link* link;
    std::size_t upstream; // node index
};

// Per node (by index) of the fraction computation.
struct NodeWork {
    std::vector<Entry> entries; // in source order
    std::vector<Inflow> inflows;
    bool known = false;
    std::size_t pending = 0; // inflows whose upstream node is not known yet
};

} // namespace

namespace SupplyTracer {

SupplyReach traceSupply(Network& network) {
    const std::vector<Node*>& nodes = network.nodes();
    SupplyReach result;
    for (Node* node : nodes)
        if (node->outflow < 0.0) result.emplace_back(node, reachOf(network, node));
    if (result.empty()) return result;

    std::vector<NodeWork> work(nodes.size());
    for (std::size_t s = 0; s < result.size(); ++s)
        for (Node* node : result[s].second)
            work[static_cast<std::size_t>(node->index)].entries.push_back({s});

    // A node reached by one source takes all its water from it; the others wait for every
    // upstream node to be known, in topological order of the flow.
    std::vector<std::vector<std::size_t>> dependents(nodes.size());
    std::deque<std::size_t> ready;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        NodeWork& w = work[i];
        if (w.entries.empty()) continue;
        if (w.entries.size() == 1) {
            w.entries[0].fraction = 1.0;
            w.known = true;
            ready.push_back(i);
            continue;
        }
        for (Link* link : network.adjacentLinkList(nodes[i])) {
            Node* up = upstreamOf(nodes[i], link);
            if (!up) continue;
            const std::size_t u = static_cast<std::size_t>(up->index);
            // A node that no source reaches brings no source's water; a trickle left by the
            // solver's tolerance from a dead end must not hold up the whole area below it.
            if (work[u].entries.empty()) continue;
            w.inflows.push_back({link, u});
            dependents[u].push_back(i);
            ++w.pending;
        }
    }

    std::vector<double> share(result.size(), 0.0);
    auto resolve = [&](std::size_t i) {
        NodeWork& w = work[i];
        for (const Inflow& in : w.inflows)
            for (const Entry& e : work[in.upstream].entries)
                share[e.source] += e.fraction * std::fabs(in.link->flow);
        // A source fed by other sources also supplies what it gives itself.
        Node* node = nodes[i];
        if (node->outflow < 0.0)
            for (const Entry& e : w.entries)
                if (result[e.source].first == node) share[e.source] += std::fabs(node->outflow);
        double total = 0.0;
        for (const Entry& e : w.entries) total += share[e.source];
        for (Entry& e : w.entries) {
            e.fraction = total > 0.0 ? share[e.source] / total : 0.0;
            share[e.source] = 0.0;
        }
        w.known = true;
    };
    while (!ready.empty()) {
        const std::size_t u = ready.front();
        ready.pop_front();
        for (std::size_t i : dependents[u]) {
            NodeWork& w = work[i];
            if (w.known || --w.pending > 0) continue;
            resolve(i);
            ready.push_back(i);
        }
    }

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const NodeWork& w = work[i];
        if (w.entries.empty()) continue;
        Node* node = nodes[i];
        node->serviceAreas.clear();
        node->supplyFractions.clear();
        for (const Entry& e : w.entries)
            node->supplyFractions[result[e.source].first] = w.known ? e.fraction : 0.0;
    }
    return result;
}

} // namespace SupplyTracer
