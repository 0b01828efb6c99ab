/*
 * Keeps two descriptions of a region, its node set and its bound polygon, and derives either from
 * the other on request. The flags nodesDirty and boundDirty tell which one is out of date: new
 * nodes make the bound stale, new bound points make the nodes stale, and neither is generated from
 * a stale source. addGenerated fills both at once for a new region. Regions live in pool memory,
 * so what create builds has to go back through destroy with the same pool. Spreading demand needs
 * a current node set and is handed to a SubNetwork over it.
 */
#include "Region.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "DistrictMeteringArea.h"
#include "Link.h"
#include "MemPool.h"
#include "Network.h"
#include "Node.h"
#include "PressureManagementArea.h"
#include "RegionGeometry.h"
#include "RegionOutline.h"
#include "ServiceArea.h"
#include "SubNetwork.h"
#include "VirtualDistrict.h"
#include "WaterDistributionArea.h"

namespace {

// Constructs the object inside a piece of pool memory; null when the pool gives none.
template <typename T> Region* build(MemPool& pool, const std::string& name) {
    static_assert(alignof(T) <= MemPool::ALIGNMENT, "pool pieces are not aligned for this class");
    char* piece = pool.alloc(sizeof(T));
    return piece ? new (piece) T(name) : nullptr;
}

// T must be the very class that build made: its destructor is run and its size is handed back to
// the pool.
template <typename T> void demolish(Region* region, MemPool& pool) {
    T* made = static_cast<T*>(region);
    made->~T();
    pool.release(reinterpret_cast<char*>(made), sizeof(T));
}

// Points are compared in order and within Point's tolerance, so the same polygon started from
// another vertex counts as different.
bool samePoints(const std::vector<Point>& a, const std::vector<Point>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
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

void Region::destroy(Region* region, MemPool& pool) {
    if (!region) return;
    // The kind is read while the object still exists. The cases have to match those of create, or
    // a region would be released with the wrong size or not at all; a new kind needs a case in
    // both.
    switch (region->type()) {
    case WATER_DISTRIBUTION: demolish<WaterDistributionArea>(region, pool); break;
    case DISTRICT_METERING: demolish<DistrictMeteringArea>(region, pool); break;
    case PRESSURE_MANAGEMENT: demolish<PressureManagementArea>(region, pool); break;
    case VIRTUAL: demolish<VirtualDistrict>(region, pool); break;
    case SERVICE: demolish<ServiceArea>(region, pool); break;
    }
}

// Tries the plain name first, then counts up: with A and A_1 taken the result is A_2.
std::string Region::freeName(const Network& network, const std::string& base) {
    if (!network.findRegion(base)) return base;
    for (int suffix = 1;; ++suffix) {
        std::string name = base + "_" + std::to_string(suffix);
        if (!network.findRegion(name)) return name;
    }
}

// The members are walked in list order, which for large districts keeps the walk over the
// nodes' memory in step instead of hopping through a hashed set.
Region* Region::addGenerated(Network& network, RegionType type, const std::string& baseName,
                             const std::vector<Node*>& members) {
    if (!network.addElement(Element::REGION, type, freeName(network, baseName))) return nullptr;
    // Relies on addElement putting the new region at the end of the list.
    Region* region = network.regions().back();
    if (members.empty()) return region; // nodes out of date, no bound: as setNodes({}) leaves it
    region->nodes.reserve(members.size());
    region->nodes.insert(members.begin(), members.end());
    // One pass over the node records for both the back-pointers and the hull's points, asking
    // for the records some nodes ahead: they are large and rarely in the cache.
    constexpr std::size_t AHEAD = 32;
    std::vector<Point> points;
    points.reserve(members.size());
    for (std::size_t k = 0; k < members.size(); ++k) {
        if (k + AHEAD < members.size()) {
            const Node* soon = members[k + AHEAD];
            __builtin_prefetch(&soon->x);
            __builtin_prefetch(&soon->districtMeteringArea);
        }
        Node* node = members[k];
        region->writeBackPointer(node);
        // A node without coordinates remains a member but adds no point to the hull.
        if (RegionGeometry::hasCoordinates(node)) points.push_back(RegionGeometry::pointOf(node));
    }
    region->replaceBound(RegionGeometry::convexHull(std::move(points)));
    // Both flags are cleared because the hull was just made from these very nodes; neither side
    // has to be generated again.
    region->boundDirty = false;
    region->nodesDirty = false;
    return region;
}

Region* Region::addGenerated(Network& network, RegionType type, const std::string& baseName,
                             const std::unordered_set<Node*>& members) {
    std::vector<Node*> ordered(members.begin(), members.end());
    // A hashed set has no dependable order; sorting by index gives the same member list on each
    // run.
    std::sort(ordered.begin(), ordered.end(), [](Node* a, Node* b) { return a->index < b->index; });
    return addGenerated(network, type, baseName, ordered);
}

// ---------------------------------------------------------------------------------------------
// Bound

void Region::appendToBound(double x, double y) {
    bound.push_back({x, y});
    boundDirty = false;
    // The polygon has changed, so the node set no longer answers to it until generateNodes has
    // run.
    nodesDirty = true;
}

// The polygon is closed implicitly, so a last point that repeats the first is dropped.
void Region::replaceBound(std::vector<Point>&& points) {
    bound = std::move(points);
    // The points (0,0), (4,0), (4,3), (0,0) become the first three. The size test keeps a single
    // point from being compared with itself and dropped.
    if (bound.size() >= 2 && bound.back() == bound.front()) bound.pop_back();
}

void Region::setBound(std::vector<Point> points) {
    if (points.empty()) {
        // No points means that the bound is unknown: the old ones stay stored, but getBound stops
        // handing them out.
        boundDirty = true;
        return;
    }
    if (samePoints(points, bound)) return;
    replaceBound(std::move(points));
    boundDirty = false;
    nodesDirty = true;
}

bool Region::getBound(std::vector<Point>& out) const {
    if (boundDirty || bound.empty()) return false;
    out = bound;
    return true;
}

// A node without coordinates has no point, so no bound holds it.
bool Region::canHave(const Node* node) const {
    if (!RegionGeometry::hasCoordinates(node) || bound.empty()) return false;
    return RegionGeometry::pointInPolygon(RegionGeometry::pointOf(node), bound);
}

bool Region::generateBound(bool strict) {
    if (nodesDirty) return false;
    // A current bound is kept whatever `strict` asks for; the choice between outline and hull
    // matters just when a new one is made.
    if (!boundDirty && !bound.empty()) return true;
    std::vector<Point> points;
    if (strict) {
        const SubNetwork view(nodes);
        points = RegionOutline::traceRegionOutline(view);
    } else {
        // Only a hull of fewer than three points follows the order of the nodes.
        points = RegionGeometry::convexHull(std::vector<Node*>(nodes.begin(), nodes.end()));
        // Sorting is left to this rare case, so larger regions do not pay for it.
        if (points.size() < 3) points = RegionGeometry::convexHull(orderedNodes());
    }
    replaceBound(std::move(points));
    // Cleared even if no points came out; the emptiness test above still makes the next call try
    // again.
    boundDirty = false;
    return !bound.empty();
}

// ---------------------------------------------------------------------------------------------
// Nodes

void Region::writeBackPointer(Node* node) {
    // Four kinds have one pointer per node, so the region written last wins. Service areas may
    // overlap, so a node keeps a list of them.
    switch (type()) {
    case WATER_DISTRIBUTION: node->waterDistributionArea = this; break;
    case DISTRICT_METERING: node->districtMeteringArea = this; break;
    case PRESSURE_MANAGEMENT: node->pressureManagementArea = this; break;
    case VIRTUAL: node->virtualDistrict = this; break;
    case SERVICE: {
        auto* area = static_cast<ServiceArea*>(this);
        auto& areas = node->serviceAreas;
        // Appending the same node twice must not list the area twice.
        if (std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
        break;
    }
    }
}

void Region::appendNode(Node* node) {
    if (!node) return;
    nodes.insert(node);
    writeBackPointer(node);
    // The polygon was made without this node, so it has to be generated anew.
    boundDirty = true;
    nodesDirty = false;
}

void Region::takeNodes(std::unordered_set<Node*>&& members) {
    nodes = std::move(members);
    // A service area is appended to its nodes' lists; the other kinds set one pointer, for
    // which the order does not matter.
    if (type() == SERVICE) {
        for (Node* node : orderedNodes()) writeBackPointer(node);
    } else {
        for (Node* node : nodes) writeBackPointer(node);
    }
    boundDirty = true;
    nodesDirty = false;
}

void Region::setNodes(const std::unordered_set<Node*>& members) {
    // The explicit copy selects the overload that takes a temporary; passing `members` itself
    // would call this function again without end.
    setNodes(std::unordered_set<Node*>(members));
}

void Region::setNodes(std::unordered_set<Node*>&& members) {
    if (members.empty()) {
        nodesDirty = true;
        return;
    }
    // Equal sizes and every present node found in `members` prove the sets equal, since a set
    // holds no duplicates; the reverse check is not needed.
    const bool same =
        members.size() == nodes.size() &&
        std::all_of(nodes.begin(), nodes.end(), [&](Node* n) { return members.count(n) > 0; });
    if (same) return;
    takeNodes(std::move(members));
}

bool Region::getNodes(std::unordered_set<Node*>& out) const {
    // On failure `out` keeps what it held, so callers must test the result before using it.
    if (nodesDirty || nodes.empty()) return false;
    if (&out != &nodes) out = nodes;
    return true;
}

std::vector<Node*> Region::orderedNodes() const {
    std::vector<Node*> list(nodes.begin(), nodes.end());
    std::sort(list.begin(), list.end(), [](Node* a, Node* b) { return a->index < b->index; });
    return list;
}

// The walk covers the seed's whole connected part of the network, inside and outside the bound
// alike, and finds the nodes with coordinates inside it; the found nodes replace the node set as
// a whole. No back-pointers are written.
bool Region::generateNodes(Network& network) {
    if (boundDirty) return false;
    // Nodes that still match the bound are reused, which spares the walk over the network.
    if (!nodesDirty && !nodes.empty()) return true;
    Node* seed = RegionGeometry::seedNode(bound, network);
    if (!seed) return false;

    std::unordered_set<Node*> found;
    // The seed is marked from the start, so a loop in the network cannot queue it again.
    std::unordered_set<Node*> visited = {seed};
    std::deque<Node*> queue = {seed};
    auto test = [&](Node* node) {
        if (RegionGeometry::hasCoordinates(node) &&
            RegionGeometry::pointInPolygon(RegionGeometry::pointOf(node), bound))
            found.insert(node);
    };
    // The loop below tests a node when it is discovered as a neighbour, which never happens to the
    // seed.
    test(seed);
    while (!queue.empty()) {
        Node* node = queue.front();
        queue.pop_front();
        for (Link* link : network.adjacentLinkList(node)) {
            Node* other = node->otherEndOf(link);
            // The insertion fails for a node already seen, so each node is tested and queued once
            // and the walk ends. A link that yields no other node is passed over.
            if (!other || !visited.insert(other).second) continue;
            test(other);
            // Queued even when it lies outside the bound, because the way to further inside nodes
            // may lead through it.
            queue.push_back(other);
        }
    }
    // Results were gathered apart from `nodes`, so a walk that finds nothing leaves the old set
    // and its flag as they were.
    if (found.empty()) return false;
    nodes = std::move(found);
    // The bound stays current, unlike after setNodes, because these nodes were derived from it.
    nodesDirty = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Demand

bool Region::additiveDistribute(double total, const std::unordered_set<Node*>& skipped) {
    // Tested before the nodes, so a total of nothing succeeds even for a region without any. The
    // absolute value lets negative totals through to be spread.
    if (std::fabs(total) < 1e-8) return true;
    if (nodesDirty || nodes.empty()) return false;
    SubNetwork view(nodes);
    view.addDemandByPipeLength(total, skipped);
    return true;
}

bool Region::overrideDistribute(double total, const std::unordered_set<Node*>& skipped) {
    if (std::fabs(total) <= 1e-8) return true;
    // As in additiveDistribute, false means that the nodes are stale or missing and that no demand
    // was touched.
    if (nodesDirty || nodes.empty()) return false;
    SubNetwork view(nodes);
    view.replaceDemandByPipeLength(total, skipped);
    return true;
}
