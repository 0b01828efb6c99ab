// A sub-network is the part of the network spanned by a set of nodes: those nodes, the links
// with both ends among them, and apart from these the links that leave the set. Its nodes and
// links are numbered densely, so that graph algorithms work on a region as on a whole network.
// It borrows every node and link; the network must not change while a view exists.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "IRegionNetwork.h"

class SubNetwork : public IRegionNetwork {
public:
    // The nodes are taken in node-index order, each node's links in link-index order.
    explicit SubNetwork(const std::unordered_set<Node*>& members);

    int linkIndex(Link* link) const override;
    int nodeIndex(Node* node) const override;
    const std::vector<Node*>& nodes() const override { return nodeList; }
    const std::vector<Link*>& links() const override { return internalLinks; }
    const std::vector<Link*>& boundaryLinks() const override { return boundary; }
    std::unordered_set<Link*> adjacentLinks(Node* node) const override;
    bool allNodesLinked() const override;
    std::vector<Link*> adjacentLinkList(Node* node) const override;

private:
    std::vector<Node*> nodeList;
    std::vector<Link*> internalLinks;
    std::vector<Link*> boundary;
    std::unordered_map<Node*, int> nodeIndexMap;
    std::unordered_map<Link*, int> linkIndexMap;
    std::vector<std::vector<Link*>> internalAdjacency; // per node position, link-index order
};
