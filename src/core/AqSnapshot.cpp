/*
 * Hands out the records of a result store as shared result objects, each tied to one run by the
 * store's generation number. refresh() notes the generation and the period count and sizes the
 * period lists; the getters then fill a list on first request. Results and lists share one source
 * object with the snapshot, so detach() cuts them all off from the store at once.
 */
#include "AqSnapshot.h"

#include <stdexcept>

#include "AqNetwork.h"
#include "EpsResultStore.h"

namespace AqNetwork {

// Periods stay at 0 until refresh(), so nodeResults() and linkResults() throw for every period
// even when the store already holds a run. A null store makes a snapshot that is detached from the
// start.
AqSnapshot::AqSnapshot(EpsResultStore* store)
    : source_(std::make_shared<AqResultSource>(store)),
      generation(store ? store->generation() : 0) {}

AqSnapshot::~AqSnapshot() { detach(); }

void AqSnapshot::check() const {
    if (!source_->isAttached())
        throw StaleObjectError("this snapshot is no longer valid: its project was cleared or "
                               "loaded again; call project.snapshot() for the current one");
}

// Dereferences the store pointer untested, so check() must have passed first.
bool AqSnapshot::current() const { return source_->resultStore()->generation() == generation; }

void AqSnapshot::checkNotEdited() const {
    check();
    if (source_->resultStore()->discardedForEdit())
        throw StaleObjectError(RESULTS_OF_EDITED_NETWORK);
}

void AqSnapshot::detach() {
    source_->detach();
    clear();
}

std::shared_ptr<AqNetwork> AqSnapshot::source() const {
    check();
    return sourceNetwork;
}

void AqSnapshot::clear() {
    nodePeriods.clear();
    linkPeriods.clear();
    pumpResults.clear();
    pumpResultsMade = false;
    periods = 0;
}

void AqSnapshot::refresh() {
    check();
    clear();
    const EpsResultStore* store = source_->resultStore();
    generation = store->generation();
    periods = store->periodCount();
    // The store records a link block with every node block; a store that broke that rule
    // cannot be shown period by period.
    if (store->linkResults.size() < periods) {
        // Back to 0 before the throw, so periodCount() never reports periods whose lists were not
        // sized.
        periods = 0;
        throw std::out_of_range("invalid vector<T> subscript");
    }
    nodePeriods.resize(periods);
    linkPeriods.resize(periods);
}

std::size_t AqSnapshot::periodCount() const {
    check();
    return current() ? periods : 0;
}

namespace {

// The result objects of one period, made in one block: each entry shares the block's ownership,
// so Python may keep any one of them after the snapshot has let the period go.
template <typename Result>
void makePeriod(std::vector<std::shared_ptr<Result>>& made,
                const std::shared_ptr<AqResultSource>& source, uint64_t generation,
                std::size_t period, std::size_t count) {
    // Entries point at single elements but count references on the whole block, so one kept result
    // keeps its entire period in memory. Pointers are taken only once the block is full, because
    // growth could move the elements.
    auto block = std::make_shared<std::vector<Result>>();
    block->reserve(count);
    for (std::size_t i = 0; i < count; ++i) block->emplace_back(source, generation, period, i);
    made.reserve(count);
    for (Result& r : *block) made.push_back(std::shared_ptr<Result>(block, &r));
}

} // namespace

AqNodeResults AqSnapshot::nodeResults(std::size_t period) {
    checkNotEdited();
    if (period >= periodCount()) throw std::out_of_range("invalid vector<T> subscript");
    auto& made = nodePeriods[period];
    if (made.empty())
        makePeriod(made, source_, generation, period,
                   source_->resultStore()->nodeResults[period].size());
    return AqNodeResults(made, source_);
}

AqLinkResults AqSnapshot::linkResults(std::size_t period) {
    checkNotEdited();
    if (period >= periodCount()) throw std::out_of_range("invalid vector<T> subscript");
    auto& made = linkPeriods[period];
    if (made.empty())
        makePeriod(made, source_, generation, period,
                   source_->resultStore()->linkResults[period].size());
    return AqLinkResults(made, source_);
}

AqPumpEnergyResults AqSnapshot::pumpEnergyResults() {
    checkNotEdited();
    // After a store reset this gives an empty list, where the per-period getters throw because
    // periodCount() is then 0.
    if (!current()) return AqPumpEnergyResults();
    if (!pumpResultsMade) {
        const std::size_t n = source_->resultStore()->pumpEnergy.size();
        pumpResults.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            pumpResults.push_back(std::make_shared<AqPumpEnergyEPSResult>(source_, generation, i));
        pumpResultsMade = true;
    }
    return AqPumpEnergyResults(pumpResults, source_);
}

} // namespace AqNetwork
