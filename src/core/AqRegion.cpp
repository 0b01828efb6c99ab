/*
 * Translates between the wrapper's nodes, points and user units and those of the engine region,
 * which does the geometry and the demand distribution. Input is checked and converted into local
 * copies before the engine is called, so a refused value leaves the region as it was. Results go
 * the other way through local containers, and the caller's object is replaced only when they are
 * complete.
 */
#include "AqRegion.h"

#include <stdexcept>

#include "AqNetwork.h"
#include "AqNode.h"
#include "Network.h"
#include "Node.h"
#include "Region.h"

namespace AqNetwork {

// Stops the build if these wrapper codes drift from the engine's.
static_assert(AqRegion::SERVICE == static_cast<int>(::Region::SERVICE), "region type codes differ");
static_assert(AqRegion::VIRTUAL == static_cast<int>(::Region::VIRTUAL), "region type codes differ");

AqRegion::AqRegion(::Region* region) : AqElement(region) {}

::Region* AqRegion::engineRegion() const { return engineAs<::Region>(); }

AqNetwork& AqRegion::owningNetwork() const {
    // Called first for its check, so that a detached region is reported as such before its network
    // is looked at.
    engineElement();
    if (!network()) throw std::logic_error("region '" + name() + "' has no network");
    return *network();
}

std::shared_ptr<const void> AqRegion::keeperOf(const AqNetwork& network) {
    // Gives a shared hold on the network, or null when no shared_ptr owns it.
    return network.weak_from_this().lock();
}

std::unordered_set<::Node*> AqRegion::engineNodesOf(const AqNodeSet& nodes) const {
    std::unordered_set<::Node*> out;
    for (AqNode* n : nodes) {
        // Null entries are skipped, while a node of another network throws. An empty or all-null
        // set gives an empty result.
        if (!n) continue;
        requireSameNetwork(*n);
        out.insert(n->engineNode());
    }
    return out;
}

bool AqRegion::has(const AqNode* node) const {
    ::Region* region = engineRegion();
    return node && region->has(node->engineNode());
}

bool AqRegion::canHave(const AqNode* node) const {
    ::Region* region = engineRegion();
    return node && region->canHave(node->engineNode());
}

bool AqRegion::getBound(AqBound& out) const {
    std::vector<Point> points;
    // Returning here leaves the caller's bound untouched when the engine has none to give.
    if (!engineRegion()->getBound(points)) return false;
    std::vector<AqPoint> copy;
    copy.reserve(points.size());
    for (const Point& p : points) copy.emplace_back(p.x, p.y);
    out.replace(std::move(copy));
    return true;
}

void AqRegion::setBound(const AqBound& points) {
    ::Region* region = engineRegion();
    std::vector<Point> copy;
    copy.reserve(points.size());
    // The file keeps a bound as numbers it reads back; a point that is not one would not load.
    for (const AqPoint& p : points)
        copy.emplace_back(checked(p.x, TextUtilities::Range::ANY, "bound x"),
                          checked(p.y, TextUtilities::Range::ANY, "bound y"));
    region->setBound(std::move(copy));
}

void AqRegion::appendToBound(double x, double y) {
    ::Region* region = engineRegion();
    region->appendToBound(checked(x, TextUtilities::Range::ANY, "bound x"),
                          checked(y, TextUtilities::Range::ANY, "bound y"));
}

bool AqRegion::getNodes(AqNodeSet& out) const {
    ::Region* region = engineRegion();
    // This set only tells whether the engine can give its nodes; the loop below takes them from
    // orderedNodes() instead.
    std::unordered_set<::Node*> members;
    if (!region->getNodes(members)) return false;
    // The members in node order, so that Python walks them the same way on every run; the
    // caller's set changes only once every member has its wrapper.
    const AqNetwork& owner = owningNetwork();
    AqNodeSet scratch;
    for (::Node* n : region->orderedNodes()) scratch.insert(owner.nodeWrapper(n));
    // The set holds plain pointers to node wrappers, so it also takes a share in the network to
    // keep them alive for as long as Python holds the set.
    scratch.keepAlive(keeperOf(owner));
    out.swap(scratch);
    return true;
}

void AqRegion::setNodes(const AqNodeSet& nodes) {
    ::Region* region = engineRegion();
    // The argument is built in full before the call, so one foreign node in the set keeps the old
    // membership whole.
    region->setNodes(engineNodesOf(nodes));
}

void AqRegion::appendNode(AqNode* node) {
    ::Region* region = engineRegion();
    if (!node) return;
    requireSameNetwork(*node);
    region->appendNode(node->engineNode());
}

bool AqRegion::generateBound(bool strict) { return engineRegion()->generateBound(strict); }

bool AqRegion::generateNodes() {
    ::Region* region = engineRegion();
    return region->generateNodes(*owningNetwork().network());
}

double AqRegion::estimatedLeakage() const {
    // The engine value is in internal flow units: with a factor of 2, a stored 5 reads as 10.
    return engineRegion()->estimatedLeakage() * factor(AqUnits::FLOW);
}

void AqRegion::setEstimatedLeakage(double value) {
    // The inverse of the getter: with a factor of 2, a given 10 is stored as 5.
    engineRegion()->setEstimatedLeakage(value / factor(AqUnits::FLOW));
}

bool AqRegion::additiveDistribute(double total, const AqNodeSet& skipped) {
    ::Region* region = engineRegion();
    // Skipped nodes are resolved before any demand is handed out, so a node of another network
    // throws with all demands unchanged.
    const std::unordered_set<::Node*> skip = engineNodesOf(skipped);
    return region->additiveDistribute(
        toInternal(total, AqUnits::FLOW, TextUtilities::Range::ANY, "distributed demand"), skip);
}

bool AqRegion::overrideDistribute(double total, const AqNodeSet& skipped) {
    ::Region* region = engineRegion();
    const std::unordered_set<::Node*> skip = engineNodesOf(skipped);
    return region->overrideDistribute(
        toInternal(total, AqUnits::FLOW, TextUtilities::Range::ANY, "distributed demand"), skip);
}

void AqRegion::deleteAllOfType(AqNetwork& network, RegionType type) {
    // Walks a copy, since deleteRegion changes the network's own list. Ownership is asked before
    // type(), so a region that has already left the network is not called.
    const AqRegionVector before = network.regions();
    for (AqRegion* r : before)
        if (network.owns(r) && r->type() == type) network.deleteRegion(r);
}

AqRegion* AqRegion::wrapGenerated(AqNetwork& network, ::Region* region) {
    return network.wrapRegion(region);
}

} // namespace AqNetwork
