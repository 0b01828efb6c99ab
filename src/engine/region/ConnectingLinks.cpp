#include "ConnectingLinks.h"

#include <algorithm>

#include "Link.h"
#include "Node.h"

std::vector<Link*> connectingLinks(const Node& node) {
    std::vector<Link*> links;
    links.reserve(node.adjacentLinks().size());
    for (Link* link : node.adjacentLinks()) {
        if (!link->fromNode || !link->toNode || link->fromNode == link->toNode) continue;
        links.push_back(link);
    }
    std::sort(links.begin(), links.end(),
              [](const Link* a, const Link* b) { return a->index < b->index; });
    return links;
}
