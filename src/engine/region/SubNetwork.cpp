/*
 * Builds all its tables once in the constructor; the methods afterwards only read them. Positions
 * in the sorted node list index the adjacency table, which holds internal links only, while the
 * link numbering covers internal links first and then boundary links. Queries about a node outside
 * the set give -1 or an empty result.
 */
#include "SubNetwork.h"

#include <algorithm>

#include "Link.h"
#include "Node.h"

SubNetwork::SubNetwork(const std::unordered_set<Node*>& members) {
    nodeList.assign(members.begin(), members.end());
    // A hash set has no dependable order; sorting makes positions, and the link order that follows
    // from them, repeatable.
    std::sort(nodeList.begin(), nodeList.end(),
              [](Node* a, Node* b) { return a->index < b->index; });
    nodeIndexMap.reserve(nodeList.size());
    for (std::size_t i = 0; i < nodeList.size(); ++i)
        nodeIndexMap.emplace(nodeList[i], static_cast<int>(i));

    // Links in discovery order; a hash set keeps each once, so building is linear.
    std::unordered_set<Link*> seen;
    internalAdjacency.resize(nodeList.size());
    for (std::size_t i = 0; i < nodeList.size(); ++i) {
        for (Link* link : inLinkIndexOrder(nodeList[i]->adjacentLinks())) {
            const bool inside = members.count(link->fromNode) && members.count(link->toNode);
            if (inside) internalAdjacency[i].push_back(link);
            // An internal link turns up at both its ends: each end's adjacency gets it, the link
            // list only once.
            if (!seen.insert(link).second) continue;
            (inside ? internalLinks : boundary).push_back(link);
        }
    }
    linkIndexMap.reserve(internalLinks.size() + boundary.size());
    for (std::size_t i = 0; i < internalLinks.size(); ++i)
        linkIndexMap.emplace(internalLinks[i], static_cast<int>(i));
    // With 5 internal links, the first boundary link gets number 5.
    for (std::size_t j = 0; j < boundary.size(); ++j)
        linkIndexMap.emplace(boundary[j], static_cast<int>(internalLinks.size() + j));
}

// A boundary link has a number too, at or above links().size(), so check the range before indexing
// links() with it.
int SubNetwork::linkIndex(Link* link) const {
    const auto found = linkIndexMap.find(link);
    return found == linkIndexMap.end() ? -1 : found->second;
}

int SubNetwork::nodeIndex(Node* node) const {
    const auto found = nodeIndexMap.find(node);
    return found == nodeIndexMap.end() ? -1 : found->second;
}

std::unordered_set<Link*> SubNetwork::adjacentLinks(Node* node) const {
    const int i = nodeIndex(node);
    if (i < 0) return {};
    const auto& list = internalAdjacency[static_cast<std::size_t>(i)];
    return std::unordered_set<Link*>(list.begin(), list.end());
}

std::vector<Link*> SubNetwork::adjacentLinkList(Node* node) const {
    const int i = nodeIndex(node);
    if (i < 0) return {};
    return internalAdjacency[static_cast<std::size_t>(i)];
}

bool SubNetwork::allNodesLinked() const {
    return std::none_of(nodeList.begin(), nodeList.end(),
                        [](Node* node) { return node->isIsolated(); });
}
