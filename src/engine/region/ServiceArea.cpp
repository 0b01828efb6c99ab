/*
 * Traces supply from each source and turns each reach into a region; reaches may overlap, so a
 * node can fall in several.
 */
#include "ServiceArea.h"

#include <string>

#include "Network.h"
#include "Node.h"
#include "SupplyTracer.h"

std::vector<ServiceArea*> ServiceArea::generateFromNetwork(Network& network) {
    SupplyTracer::SupplyReach reach = SupplyTracer::traceSupply(network);
    // The trace empties only the lists of nodes it reached; this covers the rest.
    for (Node* node : network.nodes()) node->serviceAreas.clear();
    std::vector<ServiceArea*> made;
    for (auto& [source, members] : reach) {
        const std::string name =
            "SA_OF_NODE_" + source->name + "_" + std::to_string(network.regionCount());
        auto* area = static_cast<ServiceArea*>(addGenerated(network, SERVICE, name, members));
        if (!area) continue;
        area->setSource(source);
        made.push_back(area);
    }
    return made;
}
