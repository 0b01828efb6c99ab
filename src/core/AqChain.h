// A chain for Python (network.find_chains): a run of pipes joined by two-pipe junctions, as
// the wrappers of its nodes and links from one end node to the other: node, link, node, ...,
// node. Python can also make an empty chain and fill its path itself.
//
// Lifetimes: the chain keeps the network objects of its wrappers alive, so its entries stay
// valid objects; once one of them is stale (deleted, or its network cleared or loaded again)
// reading the path raises StaleObjectError.
#pragma once

#include <memory>
#include <vector>

#include "AqVector.h"

namespace AqNetwork {

class AqElement;

using AqElementVector = AqVector<AqElement*>;

class AqChain {
public:
    AqChain() = default;
    // `network` is the network object that owns the wrappers of the path.
    AqChain(std::vector<AqElement*> path, std::shared_ptr<const void> network);

    // The chain's own list of wrappers.
    AqElementVector& path();

    // Appends a wrapper to a path, keeping its network object alive with the path.
    static void append(AqElementVector& path, AqElement* element);

private:
    AqElementVector elements;
};

using AqChainVector = AqVector<AqChain>;

} // namespace AqNetwork
