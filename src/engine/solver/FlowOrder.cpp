#include "FlowOrder.h"

#include <algorithm>
#include <cmath>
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

// Junctions and tanks pass on the water of a step once it has reached them; a reservoir only
// supplies or takes in water.
bool passesOnStepWater(const Network& network, int node) {
    return network.node(node)->type() != Node::RESERVOIR;
}

// Strongly connected groups of junctions and tanks along the flow (Tarjan's method, kept on an
// explicit stack so that long pipelines cannot exhaust the call stack). Returns a group number
// per node; two nodes share one only when the flow can go from each to the other.
std::vector<int> nodeGroups(const Network& network, const FlowGraph& g) {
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
        if (visit[root] >= 0 || !passesOnStepWater(network, root)) continue;
        path.emplace_back(root, g.start[root]);
        visit[root] = low[root] = visited++;
        stack.push_back(root);
        onStack[root] = 1;
        while (!path.empty()) {
            auto& [node, position] = path.back();
            if (position < g.start[node + 1]) {
                const int next = g.downstream[g.leaving[position++]];
                if (!passesOnStepWater(network, next)) continue;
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
    const std::vector<int> group = nodeGroups(network, g);

    // A link whose two ends are nodes of one group lies on a loop the flow goes round.
    std::vector<char> loopNode(nodeCount, 0);        // per node: fed by a link on a loop
    std::vector<int> waitingInflows(nodeCount, 0);   // per node: feeding links not yet placed
    std::vector<double> waitingFlow(nodeCount, 0.0); // their flow (cfs)
    std::vector<double> inflow(nodeCount, 0.0);      // the flow of all feeding links
    for (int i = 0; i < linkCount; ++i) {
        const int up = g.upstream[i];
        const int down = g.downstream[i];
        if (up < 0 || !passesOnStepWater(network, down)) continue;
        if (passesOnStepWater(network, up) && group[up] == group[down]) loopNode[down] = 1;
        ++waitingInflows[down];
        waitingFlow[down] += std::fabs(network.link(i)->flow);
        inflow[down] += std::fabs(network.link(i)->flow);
    }

    order.clear();
    order.reserve(linkCount);
    for (int i = 0; i < linkCount; ++i)
        if (g.upstream[i] < 0) order.push_back(i);

    // A link is placed once its upstream node has all its inflows placed; placing it may
    // complete the inflows of its downstream node and so free that node's outflows.
    std::vector<char> released(nodeCount, 0); // per node: its outflows are placed
    const auto releaseNode = [&](int node) {
        released[node] = 1;
        for (int k = g.start[node]; k < g.start[node + 1]; ++k) order.push_back(g.leaving[k]);
    };
    std::size_t next = order.size();
    for (int i = 0; i < linkCount; ++i) {
        const int up = g.upstream[i];
        if (up >= 0 && !passesOnStepWater(network, up)) order.push_back(i);
    }
    for (int n = 0; n < nodeCount; ++n)
        if (passesOnStepWater(network, n) && waitingInflows[n] == 0) releaseNode(n);
    std::vector<int> loopNodes;
    for (int n = 0; n < nodeCount; ++n)
        if (loopNode[n]) loopNodes.push_back(n);
    while (true) {
        while (next < order.size()) {
            const int link = order[next++];
            const int down = g.downstream[link];
            const double flow = std::fabs(network.link(link)->flow);
            if (!passesOnStepWater(network, down)) continue;
            waitingFlow[down] -= flow;
            if (--waitingInflows[down] == 0 && !released[down]) releaseNode(down);
        }
        // On a loop the flow goes round some node must pass its water on before all of its
        // inflow has come: the one with the least share of it still to come, whose late water
        // then waits for the next step.
        int chosen = -1;
        double least = 0.0;
        for (std::size_t k = 0; k < loopNodes.size();) {
            const int n = loopNodes[k];
            if (released[n]) {
                loopNodes[k] = loopNodes.back();
                loopNodes.pop_back();
                continue;
            }
            const double share = inflow[n] > 0.0 ? waitingFlow[n] / inflow[n] : 0.0;
            if (chosen < 0 || share < least || (share == least && n < chosen)) {
                chosen = n;
                least = share;
            }
            ++k;
        }
        if (chosen < 0) break;
        releaseNode(chosen);
    }
}
