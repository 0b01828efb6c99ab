/*
 * Guards the wrappers of a found chain: path() checks its entries at each call and refuses the
 * whole list if one is stale, while append checks nothing.
 */
#include "AqChain.h"

#include "AqElement.h"
#include "AqNetwork.h"
#include "AqObject.h"

namespace AqNetwork {

AqChain::AqChain(std::vector<AqElement*> path, std::shared_ptr<const void> network)
    : elements(std::move(path), std::move(network)) {}

AqElementVector& AqChain::path() {
    for (const AqElement* e : elements)
        if (e && !e->isAttached())
            throw StaleObjectError("this chain is no longer valid: one of its elements was "
                                   "deleted, or the network was cleared or loaded again; call "
                                   "find_chains again");
    // Returned by reference, so the caller edits the chain's own list.
    return elements;
}

void AqChain::append(AqElementVector& path, AqElement* element) {
    // The list holds the element's wrapper and keeps its network alive.
    path.pushBack(element);
}

} // namespace AqNetwork
