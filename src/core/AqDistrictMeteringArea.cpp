/*
 * Cuts a network, or one district of it, into districts and maintains the tree they form. A
 * generation asks the engine for the parts, stops if there are none, deletes the districts being
 * replaced, and only then adds and wraps the new ones. levelsBelow repeats this for each level
 * count, passing each new district as the parent of the next level. Changes to the tree by hand go
 * through setParent, which addChild reuses, so the network and cycle checks sit in one place.
 */
#include "AqDistrictMeteringArea.h"

#include <stdexcept>
#include <utility>

#include "AqNetwork.h"
#include "CSROptions.h"
#include "DistrictMeteringArea.h"
#include "Network.h"
#include "NetworkPartitioner.h"
#include "PartitionOptions.h"

namespace AqNetwork {

namespace {

// Works on its own copy, so the caller's options keep their count.
AqPartitionOptions withCount(AqPartitionOptions partition, int32_t count) {
    // Widened with its sign: a negative count reaches the engine as negative, giving no parts.
    partition.setCount(static_cast<uint64_t>(static_cast<int64_t>(count)));
    return partition;
}

void append(std::vector<AqDistrictMeteringArea*>& to, const AqDistrictMeteringAreaVector& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// A caller that gave no list still gets the empty result, but not the reason for it.
void refuse(std::vector<std::string>* refusals, const std::string& reason) {
    if (refusals) refusals->push_back(reason);
}

// A level count below 1 leaves its level without districts. That is known before anything is
// generated, so such counts refuse the whole generation and the districts there are stay.
bool countsArePositive(const std::vector<int32_t>& counts, std::vector<std::string>* refusals) {
    // Stops at the first bad count: {4, 0, -2} records one refusal, for the 0. An empty list
    // passes, and levelsBelow then returns at once.
    for (int32_t count : counts)
        if (count <= 0) {
            refuse(refusals, "level count " + std::to_string(count) + " is not positive");
            return false;
        }
    return true;
}

} // namespace

AqDistrictMeteringArea::AqDistrictMeteringArea(::DistrictMeteringArea* region) : AqRegion(region) {}

::DistrictMeteringArea* AqDistrictMeteringArea::engineDistrict() const {
    return engineAs<::DistrictMeteringArea>();
}

int AqDistrictMeteringArea::level() const { return engineDistrict()->level(); }

AqDistrictMeteringArea* AqDistrictMeteringArea::parent() const {
    ::DistrictMeteringArea* p = engineDistrict()->parent();
    if (!p) return nullptr;
    // The engine holds the tree, so the wrapper is looked up at each call. The cast is unchecked
    // and relies on the network having wrapped this region as a district.
    return static_cast<AqDistrictMeteringArea*>(owningNetwork().regionWrapper(p));
}

void AqDistrictMeteringArea::setParent(AqDistrictMeteringArea* p) {
    ::DistrictMeteringArea* district = engineDistrict();
    if (!p) {
        district->setParent(nullptr);
        return;
    }
    requireSameNetwork(*p);
    ::DistrictMeteringArea* engineParent = p->engineDistrict();
    // With A above B above C, making C the parent of A would close a loop, and a walk up through
    // the parents would never end. The test must precede the change.
    if (district->closesCycle(engineParent))
        throw std::invalid_argument("district '" + p->name() + "' cannot be the parent of '" +
                                    name() + "': it is that district or lies below it");
    district->setParent(engineParent);
}

// A child for which the network has no wrapper is left out. The list is a snapshot and does not
// follow later changes to the tree.
AqDistrictMeteringAreaVector AqDistrictMeteringArea::children() const {
    const AqNetwork& owner = owningNetwork();
    std::vector<AqDistrictMeteringArea*> out;
    for (::DistrictMeteringArea* c : engineDistrict()->children())
        if (AqRegion* w = owner.regionWrapper(c))
            out.push_back(static_cast<AqDistrictMeteringArea*>(w));
    return AqDistrictMeteringAreaVector(std::move(out), keeperOf(owner));
}

void AqDistrictMeteringArea::addChild(AqDistrictMeteringArea* child) {
    // Called for its check alone: a stale parent raises even when the child is null.
    engineDistrict();
    if (child) child->setParent(this);
}

// Tests for a stale district first. Unlike requireSameNetwork, it also refuses a district that has
// no owner set.
void AqDistrictMeteringArea::requireInNetwork(const AqNetwork& network) const {
    engineElement();
    if (this->network() != &network)
        throw std::invalid_argument("district '" + name() + "' belongs to another network");
}

void AqDistrictMeteringArea::deleteTopLevel(AqNetwork& network) {
    // Deleting a district takes everything below it along; the snapshot of the list may then
    // hold wrappers that are already gone.
    const AqRegionVector before = network.regions();
    for (AqRegion* r : before) {
        // Ownership must be tested before the wrapper is used. If D1 has the child D2, deleting D1
        // removes both, and the loop may still meet D2, whose engineDistrict() would raise.
        if (!network.owns(r) || r->type() != DISTRICT_METERING) continue;
        if (!static_cast<AqDistrictMeteringArea*>(r)->engineDistrict()->parent())
            network.deleteRegion(r);
    }
}

// The parts are found first and the districts replaced only when there are parts: a generation
// that cannot succeed leaves the districts as they were.
AqDistrictMeteringAreaVector
AqDistrictMeteringArea::generateFrom(AqNetwork& network, const AqCSROptions& csr,
                                     const AqPartitionOptions& partition,
                                     std::vector<std::string>* refusals) {
    ::Network* engine = network.network();
    ::CSROptions engineCsr;
    csr.toEngineOptions(engineCsr);
    const NetworkPartitioner::Partition found =
        ::DistrictMeteringArea::partitionNetwork(*engine, engineCsr, partition.toEngineOptions());
    if (found.parts.empty()) {
        refuse(refusals, found.failure);
        return AqDistrictMeteringAreaVector({}, keeperOf(network));
    }
    // From here on the old districts are lost, so whatever can refuse the generation belongs above
    // this line.
    deleteTopLevel(network);
    return wrapGenerated<AqDistrictMeteringArea>(
        network, ::DistrictMeteringArea::addTopLevel(*engine, found.parts));
}

AqDistrictMeteringAreaVector
AqDistrictMeteringArea::generateFrom(AqNetwork& network, AqDistrictMeteringArea* parent,
                                     const AqCSROptions& csr, const AqPartitionOptions& partition,
                                     std::vector<std::string>* refusals) {
    ::Network* engine = network.network();
    // Returns before the parent is dereferenced, and records no refusal.
    if (!parent) return AqDistrictMeteringAreaVector({}, keeperOf(network));
    parent->requireInNetwork(network);
    ::CSROptions engineCsr;
    csr.toEngineOptions(engineCsr);
    const NetworkPartitioner::Partition found = ::DistrictMeteringArea::partitionParent(
        parent->engineDistrict(), engineCsr, partition.toEngineOptions());
    if (found.parts.empty()) {
        refuse(refusals, found.failure);
        return AqDistrictMeteringAreaVector({}, keeperOf(network));
    }
    // Copied before the loop because each deletion changes the engine's own list of children.
    const AqDistrictMeteringAreaVector earlier = parent->children();
    for (AqDistrictMeteringArea* child : earlier)
        if (network.owns(child)) network.deleteRegion(child);
    return wrapGenerated<AqDistrictMeteringArea>(
        network, ::DistrictMeteringArea::addBelow(*engine, parent->engineDistrict(), found.parts));
}

// With no parent and counts {2, 3}, the first call makes A and B, then each is cut in three; the
// result is A, B, A1, A2, A3, B1, B2, B3. A district that cannot be cut adds its reason to the
// refusals and no districts, and its siblings are still processed.
AqDistrictMeteringAreaVector
AqDistrictMeteringArea::levelsBelow(AqNetwork& network, AqDistrictMeteringArea* parent,
                                    const AqCSROptions& csr, AqPartitionOptions partition,
                                    const std::vector<int32_t>& counts, std::size_t first,
                                    std::vector<std::string>* refusals) {
    // Ends the recursion once the counts are used up.
    if (first >= counts.size()) return AqDistrictMeteringAreaVector({}, keeperOf(network));
    // The deeper calls receive this copy and replace its count with that of their own level.
    partition = withCount(partition, counts[first]);
    const AqDistrictMeteringAreaVector level =
        parent ? generateFrom(network, parent, csr, partition, refusals)
               : generateFrom(network, csr, partition, refusals);
    std::vector<AqDistrictMeteringArea*> result(level.begin(), level.end());
    // Only this level's districts: those generated below them come after them in the result.
    for (AqDistrictMeteringArea* d : level)
        append(result, levelsBelow(network, d, csr, partition, counts, first + 1, refusals));
    return AqDistrictMeteringAreaVector(std::move(result), keeperOf(network));
}

AqDistrictMeteringAreaVector AqDistrictMeteringArea::generateMultipleLevelsFromNetwork(
    AqNetwork& network, const AqCSROptions& csr, const AqPartitionOptions& partition,
    const AqVector<int32_t>& counts, std::vector<std::string>* refusals) {
    network.network();
    // All counts are tested before the first level is built: with {4, 0} the top level would
    // already be replaced by the time the 0 was met.
    if (!countsArePositive(counts.entries(), refusals))
        return AqDistrictMeteringAreaVector({}, keeperOf(network));
    return levelsBelow(network, nullptr, csr, partition, counts.entries(), 0, refusals);
}

AqDistrictMeteringAreaVector AqDistrictMeteringArea::generateMultipleLevelsFromDma(
    AqNetwork& network, AqDistrictMeteringArea* parent, const AqCSROptions& csr,
    const AqPartitionOptions& partition, const AqVector<int32_t>& counts,
    std::vector<std::string>* refusals) {
    network.network();
    // A null parent generates nothing, as a single level under it does.
    if (!parent) return AqDistrictMeteringAreaVector({}, keeperOf(network));
    // A count that is too large for its district passes this test. It is refused only when its
    // level is reached, and the levels generated above it stay.
    if (!countsArePositive(counts.entries(), refusals))
        return AqDistrictMeteringAreaVector({}, keeperOf(network));
    // That the parent belongs to this network is checked in generateFrom, before any child is
    // deleted.
    return levelsBelow(network, parent, csr, partition, counts.entries(), 0, refusals);
}

} // namespace AqNetwork
