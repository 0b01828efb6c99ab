#include "FlowOrder.h"

#include <algorithm>
#include <cstddef>

#include "Link.h"
#include "Network.h"
#include "Node.h"

namespace {

// The flowing links by their upstream node, in index order within each node.
struct FlowGraph {
    std::vector<int> upstream;   // per link: upstream node index, -1 without flow
    std::vector<int> downstream; // per link: downstream node index, -1 without flow
    std::vector<int> start;      // per node: first entry of its links in `leaving`
    std::vector<int> leaving;    // link indexes grouped by upstream node
};

FlowGraph buildGraph(const Network& network) {
    const int nodeCount = network.count(Element::NODE);
    const int linkCount = network.count(Element::LINK);
    FlowGraph g;
    g.upstream.assign(linkCount, -1);
    g.downstream.assign(linkCount, -1);
    g.start.assign(nodeCount + 1, 0);
    for (int i = 0; i < linkCount; ++i) {
        const Link* link = network.link(i);
        if (link->flow == 0.0) continue;
        const bool forward = link->flow > 0.0;
        g.upstream[i] = (forward ? link->fromNode : link->toNode)->index;
        g.downstream[i] = (forward ? link->toNode : link->fromNode)->index;
        ++g.start[g.upstream[i] + 1];
    }
    for (int n = 0; n < nodeCount; ++n) g.start[n + 1] += g.start[n];
    g.leaving.resize(g.start[nodeCount]);
    std::vector<int> next(g.start.begin(), g.start.end() - 1);
    for (int i = 0; i < linkCount; ++i)
        if (g.upstream[i] >= 0) g.leaving[next[g.upstream[i]]++] = i;
    return g;
}

bool isJunction(const Network& network, int node) {
    return network.node(node)->type() == Node::JUNCTION;
}

// Strongly connected groups of junctions along the flow (Tarjan's method, kept on an explicit
// stack so that long pipelines cannot exhaust the call stack). Returns a group number per node;
// two junctions share one only when the flow can go from each to the other.
std::vector<int> junctionGroups(const Network& network, const FlowGraph& g) {
    const int nodeCount = network.count(Element::NODE);
    std::vector<int> group(nodeCount, -1);
    std::vector<int> visit(nodeCount, -1); // order of first visit
    std::vector<int> low(nodeCount, 0);
    std::vector<char> onStack(nodeCount, 0);
    std::vector<int> stack;
    std::vector<std::pair<int, int>> path; // node and the position of its next leaving link
    int visited = 0;
    int groups = 0;

    for (int root = 0; root < nodeCount; ++root) {
        if (visit[root] >= 0 || !isJunction(network, root)) continue;
        path.emplace_back(root, g.start[root]);
        visit[root] = low[root] = visited++;
        stack.push_back(root);
        onStack[root] = 1;
        while (!path.empty()) {
            auto& [node, position] = path.back();
            if (position < g.start[node + 1]) {
                const int next = g.downstream[g.leaving[position++]];
                if (!isJunction(network, next)) continue;
                if (visit[next] < 0) {
                    visit[next] = low[next] = visited++;
                    stack.push_back(next);
                    onStack[next] = 1;
                    path.emplace_back(next, g.start[next]);
                } else if (onStack[next]) {
                    low[node] = std::min(low[node], visit[next]);
                }
                continue;
            }
            const int done = node;
            path.pop_back();
            if (!path.empty()) low[path.back().first] = std::min(low[path.back().first], low[done]);
            if (low[done] != visit[done]) continue;
            int member = -1;
            do {
                member = stack.back();
                stack.pop_back();
                onStack[member] = 0;
                group[member] = groups;
            } while (member != done);
            ++groups;
        }
    }
    return group;
}

} // namespace

void FlowOrder::build(const Network& network, std::vector<int>& order) {
    const int nodeCount = network.count(Element::NODE);
    const int linkCount = network.count(Element::LINK);
    const FlowGraph g = buildGraph(network);
    const std::vector<int> group = junctionGroups(network, g);

    // A link whose two ends are junctions of one group lies on a loop the flow goes round.
    std::vector<char> onLoop(linkCount, 0);
    std::vector<int> waitingInflows(nodeCount, 0); // per junction: feeding links not yet placed
    for (int i = 0; i < linkCount; ++i) {
        const int up = g.upstream[i];
        const int down = g.downstream[i];
        if (up < 0 || !isJunction(network, down)) continue;
        if (isJunction(network, up) && group[up] == group[down])
            onLoop[i] = 1;
        else
            ++waitingInflows[down];
    }

    order.clear();
    order.reserve(linkCount);
    for (int i = 0; i < linkCount; ++i)
        if (g.upstream[i] < 0) order.push_back(i);

    // A link is placed once its upstream junction has all its inflows placed; placing it may
    // complete the inflows of its downstream junction and so free that junction's outflows.
    const auto ready = [&](int link) {
        const int up = g.upstream[link];
        return !onLoop[link] && (!isJunction(network, up) || waitingInflows[up] == 0);
    };
    std::size_t next = order.size();
    for (int i = 0; i < linkCount; ++i)
        if (g.upstream[i] >= 0 && ready(i)) order.push_back(i);
    while (next < order.size()) {
        const int link = order[next++];
        const int down = g.downstream[link];
        if (!isJunction(network, down) || --waitingInflows[down] != 0) continue;
        for (int k = g.start[down]; k < g.start[down + 1]; ++k)
            if (!onLoop[g.leaving[k]]) order.push_back(g.leaving[k]);
    }
    for (int i = 0; i < linkCount; ++i)
        if (onLoop[i]) order.push_back(i);
}
