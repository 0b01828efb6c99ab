// The graph view that the region algorithms work on: the whole network, or a part of it.
#pragma once

#include <set>
#include <unordered_set>
#include <vector>

class Link;
class Node;

class IRegionNetwork {
public:
    virtual int linkIndex(Link* link) const = 0;
    virtual int nodeIndex(Node* node) const = 0;
    virtual const std::vector<Node*>& nodes() const = 0;
    virtual const std::vector<Link*>& links() const = 0;
    virtual const std::vector<Link*>& boundaryLinks() const = 0;
    virtual std::unordered_set<Link*> adjacentLinks(Node* node) const = 0;
    virtual bool allNodesLinked() const = 0;
    // The node's links in the view in link-index order: algorithms walk this list rather than
    // the hashed set, so that their results are the same on every run.
    virtual std::vector<Link*> adjacentLinkList(Node* node) const;
    static std::vector<Link*> inLinkIndexOrder(const std::unordered_set<Link*>& links);

    // Spread a total demand over the junctions of the view in proportion to pipe lengths.
    bool addDemandByPipeLength(double total, const std::unordered_set<Node*>& skipped);
    bool replaceDemandByPipeLength(double total, const std::unordered_set<Node*>& skipped);

protected:
    ~IRegionNetwork() = default;
};
