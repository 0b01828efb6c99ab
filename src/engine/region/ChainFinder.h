// Chains of a network, for network simplification: runs of pipes of about the same diameter
// joined by junctions that have no other link, each of which could be replaced by one pipe.
#pragma once

#include <vector>

class Element;
class Network;

// A chain from one end node to the other: node, link, node, link, ..., node; every link lies
// between the two nodes beside it. A chain holds at least three nodes and two links. Its two end
// nodes are the same node when the chain closes on itself.
using Chain = std::vector<Element*>;

// Reads the network and never changes it. Seeds are taken in node-list order, and each chain
// starts at the end that the seed's lower-index neighbour leads to, so that the chains, their
// order and their direction are the same on every run. A ring made only of chain junctions is
// one closed chain from its first junction round to itself. No link is in two chains: a chain
// ends where it meets the end node of an earlier one.
std::vector<Chain> findChains(const Network& network);
