#include "ChainFinder.h"

#include <cmath>
#include <deque>
#include <unordered_set>

#include "ConnectingLinks.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"

namespace {

// Pipes whose diameters differ by less than this (ft) count as the same size.
constexpr double DIAMETER_TOLERANCE = 0.1;

bool sameSize(const Link* a, double diameter) {
    return std::fabs(a->diameter - diameter) < DIAMETER_TOLERANCE;
}

// The two links of a junction with exactly two links, both to other nodes: the only kind of node
// a chain can pass through. A link from the junction to itself would be walked round and round.
// Empty for any other node.
std::vector<Link*> twoLinksOf(const Node& node) {
    if (node.type() != Node::JUNCTION || node.adjacentLinks().size() != 2) return {};
    std::vector<Link*> links = connectingLinks(node);
    if (links.size() != 2) links.clear();
    return links;
}

// A junction that could be the middle of a chain: two pipes of about the same size.
bool isChainJunction(const Node& node) {
    const std::vector<Link*> links = twoLinksOf(node);
    return !links.empty() && links[0]->type() == Link::PIPE && links[1]->type() == Link::PIPE &&
           sameSize(links[0], links[1]->diameter);
}

class ChainSearch {
public:
    explicit ChainSearch(const Network& network) : net(network), maxSteps(network.links().size()) {}

    std::vector<Chain> run() {
        std::vector<Node*> seeds;
        for (Node* node : net.nodes())
            if (isChainJunction(*node)) seeds.push_back(node);
        std::vector<Chain> chains;
        for (Node* seed : seeds) {
            if (taken.count(seed)) continue;
            chains.push_back(chainThrough(seed));
            for (Element* e : chains.back()) taken.insert(e);
        }
        return chains;
    }

private:
    Chain chainThrough(Node* seed) {
        const std::vector<Link*> links = connectingLinks(*seed);
        // The chain begins on the side of the lower-index neighbour; when both links lead to
        // one node, on the side of the lower-index link.
        Link* startLink = links[0];
        Link* endLink = links[1];
        if (seed->otherEndOf(endLink)->index < seed->otherEndOf(startLink)->index)
            std::swap(startLink, endLink);
        const double diameter = startLink->diameter;

        std::deque<Element*> chain{seed};
        const bool closed = extend(seed, startLink, diameter, chain, true);
        if (closed) {
            // The walk came round to the seed: the chain is the whole ring, from the seed
            // along its start link and back.
            return Chain(chain.rbegin(), chain.rend());
        }
        extend(seed, endLink, diameter, chain, false);
        return Chain(chain.begin(), chain.end());
    }

    // Walks away from the seed along `link`, adding each link and node to the front or back
    // of the chain, while the node reached is a two-link junction of no earlier chain whose
    // next link is a pipe of the seed's size. Each pipe is compared with the seed's first pipe,
    // not with its neighbour. True when the walk came back to the seed.
    bool extend(Node* seed, Link* link, double diameter, std::deque<Element*>& chain,
                bool atFront) {
        auto add = [&](Element* e) {
            if (atFront)
                chain.push_front(e);
            else
                chain.push_back(e);
        };
        Node* node = seed->otherEndOf(link);
        add(link);
        add(node);
        // Every step passes a new link, so a walk can never take more steps than there are
        // links; the bound only guards that.
        for (std::size_t step = 0; step < maxSteps && node != seed; ++step) {
            // An end node of an earlier chain ends this one too: passing it would walk along
            // that chain's links, and a link belongs to one chain only.
            if (taken.count(node)) break;
            const std::vector<Link*> links = twoLinksOf(*node);
            if (links.empty()) break;
            // The link other than the one the walk came in by.
            Link* next = links[0] == link ? links[1] : links[0];
            if (next->type() != Link::PIPE || !sameSize(next, diameter)) break;
            link = next;
            node = node->otherEndOf(link);
            add(link);
            add(node);
        }
        return node == seed;
    }

    const Network& net;
    const std::size_t maxSteps;
    std::unordered_set<const Element*> taken;
};

} // namespace

std::vector<Chain> findChains(const Network& network) { return ChainSearch(network).run(); }
