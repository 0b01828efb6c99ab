/*
 * Sorts before it filters; remove_if keeps the order of the links that stay.
 */
#include "ConnectingLinks.h"

#include <algorithm>

#include "IRegionNetwork.h"
#include "Link.h"
#include "Node.h"

std::vector<Link*> connectingLinks(const Node& node) {
    std::vector<Link*> links = IRegionNetwork::inLinkIndexOrder(node.adjacentLinks());
    links.erase(std::remove_if(links.begin(), links.end(),
                               [](const Link* link) {
                                   // With one end missing the two ends differ, so the comparison
                                   // below would not catch it.
                                   return !link->fromNode || !link->toNode ||
                                          link->fromNode == link->toNode;
                               }),
                links.end());
    return links;
}
