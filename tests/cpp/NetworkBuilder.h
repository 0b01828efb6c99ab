// Small networks for the unit tests: elements added by kind and name, and links joined to their
// end nodes the way the input reader joins them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Link.h"
#include "Network.h"
#include "Node.h"

namespace testnet {

inline void connect(Link* link, Node* from, Node* to) {
    link->fromNode = from;
    link->toNode = to;
    from->addLink(link);
    to->addLink(link);
}

inline Node* addNode(Network& net, int type, const std::string& name) {
    EXPECT_TRUE(net.addElement(Element::NODE, type, name));
    return net.findNode(name);
}

inline Link* addLink(Network& net, int type, const std::string& name, Node* from, Node* to) {
    EXPECT_TRUE(net.addElement(Element::LINK, type, name));
    Link* link = net.findLink(name);
    connect(link, from, to);
    return link;
}

} // namespace testnet
