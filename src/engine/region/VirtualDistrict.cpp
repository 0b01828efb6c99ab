/*
 * Splits the network's nodes among the given centres and turns each group into a named region that
 * remembers its centre.
 */
#include "VirtualDistrict.h"

#include <string>

#include "NearestSourceAssignment.h"
#include "Network.h"
#include "Node.h"

std::vector<VirtualDistrict*>
VirtualDistrict::generateFromCenters(Network& network, const std::unordered_set<Node*>& centers) {
    NearestSourceAssignment::Assignment assignment =
        NearestSourceAssignment::nearestSourceAssignment(network, centers);
    std::vector<VirtualDistrict*> made;
    for (auto& [centre, members] : assignment) {
        const std::string name =
            "VD_OF_NODE_" + centre->name + "_" + std::to_string(network.regionCount());
        auto* district =
            static_cast<VirtualDistrict*>(addGenerated(network, VIRTUAL, name, members));
        // A group for which no region came back is left out, so the result can be shorter than the
        // assignment.
        if (!district) continue;
        district->setCenter(centre);
        made.push_back(district);
    }
    return made;
}
