/*
 * Runs Dijkstra's shortest-path search from one centre or from several at once. Both public
 * functions first drop nodes foreign to the network, because settle uses the centres' indexes as
 * array positions without checking them. Its owner and distance arrays, one entry per node index,
 * are then turned into results keyed by node.
 */
#include "NearestSourceAssignment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <tuple>

#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"

namespace {

double weightOf(const Link* link) {
    // The search relies on weights never being negative: otherwise a settled node could still be
    // reached by a shorter way.
    return link->type() == Link::PIPE ? std::fabs(static_cast<const Pipe*>(link)->length) : 0.0;
}

bool belongsTo(const Network& network, const Node* node) {
    if (!node || node->index < 0) return false;
    const std::size_t i = static_cast<std::size_t>(node->index);
    // A node of another network can have an index within range, so the pointer is compared too.
    return i < network.nodes().size() && network.nodes()[i] == node;
}

// A search from several centres at once, keyed by (distance, centre order): every node settles
// with the nearest centre, the earliest among equally near ones.
// Returns, per node index, the order of its centre, or -1 when no centre reaches it, and fills
// the distances.
std::vector<int> settle(const Network& network, const std::vector<Node*>& centres,
                        std::vector<double>& distance) {
    const std::size_t n = network.nodes().size();
    std::vector<int> owner(n, -1);
    distance.assign(n, std::numeric_limits<double>::infinity());
    using Item = std::tuple<double, int, int>; // distance, centre order, node index
    // std::greater puts the smallest tuple on top; equal distances fall back to the lower centre
    // order.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    for (std::size_t c = 0; c < centres.size(); ++c)
        heap.emplace(0.0, static_cast<int>(c), centres[c]->index);
    while (!heap.empty()) {
        const auto [d, c, i] = heap.top();
        heap.pop();
        // A node may be queued many times, and its first pop is final. Queued as (120, 0) and (80,
        // 1), it goes to centre 1 at 80, and the later pop is dropped.
        if (owner[static_cast<std::size_t>(i)] >= 0) continue;
        owner[static_cast<std::size_t>(i)] = c;
        distance[static_cast<std::size_t>(i)] = d;
        Node* node = network.nodes()[static_cast<std::size_t>(i)];
        for (Link* link : network.adjacentLinkList(node)) {
            Node* other = node->otherEndOf(link);
            if (!other || owner[static_cast<std::size_t>(other->index)] >= 0) continue;
            heap.emplace(d + weightOf(link), c, other->index);
        }
    }
    return owner;
}

} // namespace

namespace NearestSourceAssignment {

std::unordered_map<Node*, double> shortestPathLengths(const Network& network, Node* source) {
    std::unordered_map<Node*, double> result;
    if (!belongsTo(network, source)) return result;
    std::vector<double> distance;
    const std::vector<int> owner = settle(network, {source}, distance);
    for (std::size_t i = 0; i < owner.size(); ++i)
        if (owner[i] >= 0) result.emplace(network.nodes()[i], distance[i]);
    return result;
}

Assignment nearestSourceAssignment(const Network& network,
                                   const std::unordered_set<Node*>& centers) {
    std::vector<Node*> centres;
    for (Node* c : centers)
        if (belongsTo(network, c)) centres.push_back(c);
    // The set's iteration order is arbitrary; sorting makes the centre order, and so the winner of
    // a tie, follow node order.
    std::sort(centres.begin(), centres.end(), [](Node* a, Node* b) { return a->index < b->index; });
    std::vector<double> distance;
    const std::vector<int> owner = settle(network, centres, distance);

    std::vector<std::unordered_set<Node*>> sets(centres.size());
    for (std::size_t i = 0; i < owner.size(); ++i)
        if (owner[i] >= 0) sets[static_cast<std::size_t>(owner[i])].insert(network.nodes()[i]);
    Assignment result;
    // A centre can end up with nothing, not even itself: joined to an earlier centre by a pump, it
    // is reached at distance 0 and the lower order wins.
    for (std::size_t c = 0; c < centres.size(); ++c)
        if (!sets[c].empty()) result.emplace_back(centres[c], std::move(sets[c]));
    return result;
}

} // namespace NearestSourceAssignment
