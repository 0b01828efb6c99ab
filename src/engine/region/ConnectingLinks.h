// The links that tie a node to other nodes, the view of a node's links that the chain and tree
// searches walk. A link from a node to itself, or one still missing an end node, joins the node
// to nothing and is left out; the rest come in link-index order, so that every search over them
// gives the same answer from run to run.
#pragma once

#include <vector>

class Link;
class Node;

std::vector<Link*> connectingLinks(const Node& node);
