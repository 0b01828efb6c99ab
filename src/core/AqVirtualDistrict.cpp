/*
 * Generating districts first checks every centre and collects its engine node, then deletes the
 * old districts and wraps the new ones, so a refused centre leaves the network unchanged.
 */
#include "AqVirtualDistrict.h"

#include <stdexcept>
#include <unordered_set>

#include "AqNetwork.h"
#include "AqNode.h"
#include "Network.h"
#include "VirtualDistrict.h"

namespace AqNetwork {

AqVirtualDistrict::AqVirtualDistrict(::VirtualDistrict* region) : AqRegion(region) {}

AqNode* AqVirtualDistrict::center() const {
    ::Node* centre = engineAs<::VirtualDistrict>()->center();
    // The lookup also refuses a null centre, so there is no test here.
    return owningNetwork().nodeWrapper(centre);
}

AqVirtualDistrictVector AqVirtualDistrict::generateFrom(AqNetwork& network,
                                                        const AqNodeSet& centres) {
    ::Network* engine = network.network();
    std::unordered_set<::Node*> engineCentres;
    for (AqNode* c : centres) {
        if (!c) continue;
        if (!network.owns(c)) {
            c->engineNode(); // a stale centre says so
            throw std::invalid_argument("centre '" + c->name() + "' is a node of another network");
        }
        engineCentres.insert(c->engineNode());
    }
    // Reached even when no centre is left, so an empty set still removes the old districts.
    deleteAllOfType(network, VIRTUAL);
    return wrapGenerated<AqVirtualDistrict>(
        network, ::VirtualDistrict::generateFromCenters(*engine, engineCentres));
}

} // namespace AqNetwork
