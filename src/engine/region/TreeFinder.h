// The tree-shaped parts of a network, for network simplification: nodes with a single link are
// peeled off again and again, each hanging from the node it is linked to, until only the looped
// core is left. A root is a core node with branches hanging from it, or the last node of a
// network part that is a tree as a whole.
#pragma once

#include <memory>

#include "TreeSet.h"

class Network;

// Reads the network and never changes it. A node's degree here is its number of links to other
// nodes (connectingLinks): a link from a node to itself neither makes nor keeps a leaf.
std::unique_ptr<TreeSet> findTrees(const Network& network);
