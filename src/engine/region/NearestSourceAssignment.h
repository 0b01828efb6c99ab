// Nearest-source assignment gives every node to the centre node nearest to it along the network,
// distance being pipe length (pumps and valves add nothing); virtual districts are built on it.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class Network;
class Node;

namespace NearestSourceAssignment {

// Distance (in the pipes' length unit) from the source to every node it can reach.
std::unordered_map<Node*, double> shortestPathLengths(const Network& network, Node* source);

// Each centre that gathers nodes, with them, centres in node order. Among equally near centres
// the first in node order wins; centres that are null or not nodes of the network are skipped.
using Assignment = std::vector<std::pair<Node*, std::unordered_set<Node*>>>;
Assignment nearestSourceAssignment(const Network& network,
                                   const std::unordered_set<Node*>& centers);

} // namespace NearestSourceAssignment
