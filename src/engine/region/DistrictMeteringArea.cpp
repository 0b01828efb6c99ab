/*
 * Keeps both directions of the district tree, parent pointer and child list, in step, and grows
 * the tree from partitions. Changes of parent run through setParent, which updates the two sides
 * together. The generators obtain node lists from NetworkPartitioner, then makeDistricts registers
 * each list as a region and hangs it under the parent, if one is given.
 */
#include "DistrictMeteringArea.h"

#include <algorithm>
#include <string>

#include "Network.h"
#include "NetworkPartitioner.h"
#include "SubNetwork.h"

namespace {

// Adds one district per part under the names that `nameOf` gives, each with the part's nodes
// and the convex hull of their points; parts whose district cannot be added are skipped.
template <typename NameOf>
std::vector<DistrictMeteringArea*> makeDistricts(Network& network,
                                                 const std::vector<std::vector<Node*>>& parts,
                                                 DistrictMeteringArea* parent, NameOf nameOf) {
    std::vector<DistrictMeteringArea*> made;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto* district = static_cast<DistrictMeteringArea*>(
            Region::addGenerated(network, Region::DISTRICT_METERING, nameOf(i), parts[i]));
        // Names use the part number, so a skipped part leaves a gap in the numbering.
        if (!district) continue;
        if (parent) district->setParent(parent);
        made.push_back(district);
    }
    return made;
}

} // namespace

void DistrictMeteringArea::setParent(DistrictMeteringArea* p) {
    // isWithin starts at p itself, so this also covers p being this district. With A above B above
    // C, A->setParent(C) climbs C, B, A and returns before anything has changed.
    if (p && p->isWithin(this)) return;
    // Naming the current parent again removes the entry and appends it anew, which moves this
    // district to the end of the children.
    if (parentArea) parentArea->removeChild(this);
    parentArea = p;
    if (p && !p->hasChild(this)) p->childAreas.push_back(this);
}

void DistrictMeteringArea::addChild(DistrictMeteringArea* c) {
    if (c) c->setParent(this);
}

bool DistrictMeteringArea::hasChild(DistrictMeteringArea* c) const {
    return std::find(childAreas.begin(), childAreas.end(), c) != childAreas.end();
}

void DistrictMeteringArea::removeChild(DistrictMeteringArea* c) {
    auto pos = std::find(childAreas.begin(), childAreas.end(), c);
    if (pos != childAreas.end()) childAreas.erase(pos);
}

int DistrictMeteringArea::level() const {
    int level = 1;
    for (const DistrictMeteringArea* p = parentArea; p; p = p->parentArea) ++level;
    return level;
}

bool DistrictMeteringArea::isWithin(const DistrictMeteringArea* p) const {
    for (const DistrictMeteringArea* d = this; d; d = d->parentArea)
        if (d == p) return true;
    return false;
}

std::vector<DistrictMeteringArea*>
DistrictMeteringArea::generateFromNetwork(Network& network, const CSROptions& csr,
                                          const PartitionOptions& partition) {
    const auto parts = NetworkPartitioner::partitionIntoLists(network, csr, partition);
    return makeDistricts(network, parts, nullptr,
                         [](std::size_t i) { return "DMA_LEVEL_1_" + std::to_string(i); });
}

std::vector<DistrictMeteringArea*>
DistrictMeteringArea::generateFromParent(Network& network, DistrictMeteringArea* parent,
                                         const CSROptions& csr, const PartitionOptions& partition) {
    if (!parent) return {};
    std::unordered_set<Node*> members;
    if (!parent->getNodes(members)) return {};
    std::vector<std::vector<Node*>> parts;
    {
        // The view is needed only while partitioning; the districts are added to the whole
        // network.
        const SubNetwork view(members);
        parts = NetworkPartitioner::partitionIntoLists(view, csr, partition);
    }
    // Part 0 under a level 1 parent, with 7 regions counted, becomes DMA_LEVEL_2_0_7. Level and
    // part number alone would repeat between two parents of one level.
    const std::string level = std::to_string(parent->level() + 1);
    return makeDistricts(network, parts, parent, [&](std::size_t i) {
        return "DMA_LEVEL_" + level + "_" + std::to_string(i) + "_" +
               std::to_string(network.regionCount());
    });
}
