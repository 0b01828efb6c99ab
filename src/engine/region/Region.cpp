#include "Region.h"

#include <algorithm>

#include "MemPool.h"
#include "Network.h"
#include "Node.h"

namespace {

template <typename T> Region* build(MemPool& pool, const std::string& name) {
    static_assert(alignof(T) <= MemPool::ALIGNMENT, "pool pieces are not aligned for this class");
    char* piece = pool.alloc(sizeof(T));
    return piece ? new (piece) T(name) : nullptr;
}

} // namespace

Region* Region::create(int type, const std::string& name, MemPool& pool) {
    switch (type) {
    case WATER_DISTRIBUTION: return build<WaterDistributionArea>(pool, name);
    case DISTRICT_METERING: return build<DistrictMeteringArea>(pool, name);
    case PRESSURE_MANAGEMENT: return build<PressureManagementArea>(pool, name);
    case VIRTUAL: return build<VirtualDistrict>(pool, name);
    case SERVICE: return build<ServiceArea>(pool, name);
    default: return nullptr;
    }
}

void Region::appendToBound(double x, double y) {
    bound.push_back({x, y});
    boundDirty = false;
    nodesDirty = true;
}

bool Region::getBound(std::vector<Point>& out) const {
    if (boundDirty || bound.empty()) return false;
    out = bound;
    return true;
}

void Region::writeBackPointer(Node* node) {
    switch (type()) {
    case WATER_DISTRIBUTION: node->waterDistributionArea = this; break;
    case DISTRICT_METERING: node->districtMeteringArea = this; break;
    case PRESSURE_MANAGEMENT: node->pressureManagementArea = this; break;
    case VIRTUAL: node->virtualDistrict = this; break;
    case SERVICE: {
        auto* area = static_cast<ServiceArea*>(this);
        auto& areas = node->serviceAreas;
        if (std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
        break;
    }
    }
}

void Region::appendNode(Node* node) {
    if (!node) return;
    nodes.insert(node);
    writeBackPointer(node);
    boundDirty = true;
    nodesDirty = false;
}

void Region::setNodes(const std::unordered_set<Node*>& members) {
    if (members.empty()) {
        nodesDirty = true;
        return;
    }
    const bool same = members.size() == nodes.size() &&
                      std::all_of(nodes.begin(), nodes.end(),
                                  [&](Node* n) { return members.count(n) > 0; });
    if (same) return;
    nodes = members;
    for (Node* node : nodes) writeBackPointer(node);
    boundDirty = true;
    nodesDirty = false;
}

bool Region::getNodes(std::unordered_set<Node*>& out) const {
    if (nodesDirty || nodes.empty()) return false;
    if (&out != &nodes) out = nodes;
    return true;
}

// Finding the nodes inside the bound needs the geometry of the region kinds, which is not part of
// this build; until then a region with an out-of-date node set reports that none were found.
bool Region::generateNodes(Network&) {
    if (boundDirty) return false;
    return !nodesDirty && !nodes.empty();
}

void DistrictMeteringArea::setParent(DistrictMeteringArea* p) {
    parentArea = p;
    if (p) p->childAreas.push_back(this);
}

void DistrictMeteringArea::addChild(DistrictMeteringArea* c) {
    if (c) childAreas.push_back(c);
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
