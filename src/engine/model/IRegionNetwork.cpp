#include "IRegionNetwork.h"

#include <algorithm>
#include <cmath>

#include "Junction.h"
#include "Link.h"
#include "Node.h"
#include "Pipe.h"

namespace {

enum class Spread { ADD, REPLACE };

// Spreads a total demand (cfs) over the junctions of a view in proportion to the length of the
// pipes around each: every pipe carries demand in proportion to its length and each of its ends
// takes half. Shares that would go to tanks, reservoirs or skipped nodes are not placed.
void spreadByPipeLength(const IRegionNetwork& view, double total,
                        const std::unordered_set<Node*>& skipped, Spread mode) {
    double totalLength = 0.0; // ft
    for (Link* link : view.links())
        if (link->type() == Link::PIPE) totalLength += std::fabs(static_cast<Pipe*>(link)->length);
    if (totalLength < 1e-8) return;
    const double rate = total / totalLength; // cfs per ft of pipe

    for (Node* node : view.nodes()) {
        if (skipped.count(node) || node->type() != Node::JUNCTION) continue;
        double share = 0.0;
        for (Link* link : view.adjacentLinkList(node))
            if (link->type() == Link::PIPE)
                share += std::fabs(static_cast<Pipe*>(link)->length) * rate * 0.5;

        auto* junction = static_cast<Junction*>(node);
        Demand& primary = junction->primaryDemand;
        primary.baseDemand = mode == Spread::REPLACE ? share : primary.baseDemand + share;
        if (junction->demands.empty()) {
            junction->demands.push_back(primary);
        } else {
            Demand& first = junction->demands.front();
            first.baseDemand = mode == Spread::REPLACE ? share : first.baseDemand + share;
        }
    }
}

} // namespace

std::vector<Link*> IRegionNetwork::inLinkIndexOrder(const std::unordered_set<Link*>& links) {
    std::vector<Link*> list(links.begin(), links.end());
    std::sort(list.begin(), list.end(), [](Link* a, Link* b) { return a->index < b->index; });
    return list;
}

std::vector<Link*> IRegionNetwork::adjacentLinkList(Node* node) const {
    return inLinkIndexOrder(adjacentLinks(node));
}

bool IRegionNetwork::addDemandByPipeLength(double total, const std::unordered_set<Node*>& skipped) {
    spreadByPipeLength(*this, total, skipped, Spread::ADD);
    return true;
}

bool IRegionNetwork::replaceDemandByPipeLength(double total,
                                               const std::unordered_set<Node*>& skipped) {
    spreadByPipeLength(*this, total, skipped, Spread::REPLACE);
    return true;
}
