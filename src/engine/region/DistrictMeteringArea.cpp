/*
 * Keeps a tree of districts and grows it from the parts that a partitioning returns. Each link is
 * held twice, as the child's parentArea and as an entry in the parent's childAreas, and setParent
 * is where both sides change together. Generation runs in two steps: the partition functions
 * compute parts and change nothing, then addTopLevel or addBelow creates one region per part
 * through Region::addGenerated and hangs it under its parent.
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
        // The index i still counts the skipped part, so the result can be shorter than `parts` and
        // must not be indexed by part number.
        if (!district) continue;
        if (parent) district->setParent(parent);
        made.push_back(district);
    }
    return made;
}

} // namespace

// A district without children has no descendants, so only p itself can close a cycle: a chain
// of parents given top down is checked in constant time per link.
bool DistrictMeteringArea::closesCycle(const DistrictMeteringArea* p) const {
    if (!p) return false;
    if (p == this) return true;
    return !childAreas.empty() && p->isWithin(this);
}

void DistrictMeteringArea::setParent(DistrictMeteringArea* p) {
    // Checked before anything changes, so a refused parent leaves the old link whole on both
    // sides.
    if (closesCycle(p)) return;
    // Setting the present parent again also passes here and moves the district to the end of the
    // list: children A, B, C become B, C, A.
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
    // The child's parentArea is not cleared here; setParent overwrites it right after this call.
    if (pos != childAreas.end()) childAreas.erase(pos);
}

int DistrictMeteringArea::level() const {
    int level = 1;
    // Ends because setParent admits no cycle; a district two links below a root counts 1, 2, 3.
    for (const DistrictMeteringArea* p = parentArea; p; p = p->parentArea) ++level;
    return level;
}

bool DistrictMeteringArea::isWithin(const DistrictMeteringArea* p) const {
    // Starts at this district itself, so it lies within itself; a null p matches nothing.
    for (const DistrictMeteringArea* d = this; d; d = d->parentArea)
        if (d == p) return true;
    return false;
}

NetworkPartitioner::Partition
DistrictMeteringArea::partitionNetwork(const Network& network, const CSROptions& csr,
                                       const PartitionOptions& partition) {
    return NetworkPartitioner::partition(network, csr, partition, "network");
}

NetworkPartitioner::Partition
DistrictMeteringArea::partitionParent(const DistrictMeteringArea* parent, const CSROptions& csr,
                                      const PartitionOptions& partition) {
    NetworkPartitioner::Partition none;
    if (!parent) {
        none.failure = "there is no district to divide";
        return none;
    }
    std::unordered_set<Node*> members;
    // Also false when the node set is out of date, so the failure text covers that case too.
    if (!parent->getNodes(members)) {
        none.failure = "district '" + parent->name + "' has no nodes to divide";
        return none;
    }
    const SubNetwork view(members);
    return NetworkPartitioner::partition(view, csr, partition, "district");
}

std::vector<DistrictMeteringArea*>
DistrictMeteringArea::addTopLevel(Network& network, const std::vector<std::vector<Node*>>& parts) {
    // If a name is taken, Region::freeName adds a suffix, so DMA_LEVEL_1_0 becomes
    // DMA_LEVEL_1_0_1.
    return makeDistricts(network, parts, nullptr,
                         [](std::size_t i) { return "DMA_LEVEL_1_" + std::to_string(i); });
}

std::vector<DistrictMeteringArea*>
DistrictMeteringArea::addBelow(Network& network, DistrictMeteringArea* parent,
                               const std::vector<std::vector<Node*>>& parts) {
    if (!parent) return {};
    const std::string level = std::to_string(parent->level() + 1);
    // The region count is read anew for each name: at level 2, with counts of 3 and then 4, the
    // names are DMA_LEVEL_2_0_3 and DMA_LEVEL_2_1_4.
    return makeDistricts(network, parts, parent, [&](std::size_t i) {
        return "DMA_LEVEL_" + level + "_" + std::to_string(i) + "_" +
               std::to_string(network.regionCount());
    });
}

std::vector<DistrictMeteringArea*>
DistrictMeteringArea::generateFromNetwork(Network& network, const CSROptions& csr,
                                          const PartitionOptions& partition) {
    // The failure text is dropped here; a caller that needs the reason calls the two steps itself.
    return addTopLevel(network, partitionNetwork(network, csr, partition).parts);
}

std::vector<DistrictMeteringArea*>
DistrictMeteringArea::generateFromParent(Network& network, DistrictMeteringArea* parent,
                                         const CSROptions& csr, const PartitionOptions& partition) {
    return addBelow(network, parent, partitionParent(parent, csr, partition).parts);
}
