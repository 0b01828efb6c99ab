/*
 * Finds the wrapper of an area's source through the owning network, and regenerates a network's
 * service areas.
 */
#include "AqServiceArea.h"

#include "AqNetwork.h"
#include "Network.h"
#include "ServiceArea.h"

namespace AqNetwork {

AqServiceArea::AqServiceArea(::ServiceArea* region) : AqRegion(region) {}

AqNode* AqServiceArea::source() const {
    ::Node* source = engineAs<::ServiceArea>()->source();
    return owningNetwork().nodeWrapper(source);
}

AqServiceAreaVector AqServiceArea::generateFrom(AqNetwork& network) {
    ::Network* engine = network.network();
    // Deletion goes by type, so run after the generation it would take the new areas too.
    deleteAllOfType(network, SERVICE);
    return wrapGenerated<AqServiceArea>(network, ::ServiceArea::generateFromNetwork(*engine));
}

} // namespace AqNetwork
