#include "AqSnapshot.h"

#include <stdexcept>

#include "AqNetwork.h"
#include "EpsResultStore.h"

namespace AqNetwork {

AqSnapshot::AqSnapshot(EpsResultStore* store)
    : source_(std::make_shared<AqResultSource>(store)),
      generation(store ? store->generation() : 0) {}

AqSnapshot::~AqSnapshot() { detach(); }

void AqSnapshot::check() const {
    if (!source_->isAttached())
        throw StaleObjectError("this snapshot is no longer valid: its project was cleared or "
                               "loaded again; call project.snapshot() for the current one");
}

bool AqSnapshot::current() const { return source_->resultStore()->generation() == generation; }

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

AqNodeResults AqSnapshot::nodeResults(std::size_t period) {
    if (period >= periodCount()) throw std::out_of_range("invalid vector<T> subscript");
    auto& made = nodePeriods[period];
    if (made.empty()) {
        const std::size_t n = source_->resultStore()->nodeResults[period].size();
        made.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            made.push_back(std::make_shared<AqNodeEPSResult>(source_, generation, period, i));
    }
    return AqNodeResults(made, source_);
}

AqLinkResults AqSnapshot::linkResults(std::size_t period) {
    if (period >= periodCount()) throw std::out_of_range("invalid vector<T> subscript");
    auto& made = linkPeriods[period];
    if (made.empty()) {
        const std::size_t n = source_->resultStore()->linkResults[period].size();
        made.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            made.push_back(std::make_shared<AqLinkEPSResult>(source_, generation, period, i));
    }
    return AqLinkResults(made, source_);
}

AqPumpEnergyResults AqSnapshot::pumpEnergyResults() {
    check();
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
