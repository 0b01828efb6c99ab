// The results of the last extended-period run, period by period, as Python reads them: one
// result object per node and per link for every reporting period, and one energy result per pump
// for the whole run.
//
// Result objects are made the first time their period is asked for and kept until the next
// refresh, so the same record always reaches Python as the same object. They are shared with
// Python: an object Python holds outlives a refresh, and reading it then raises StaleObjectError
// because the run it belonged to is gone (every solver initialisation resets the store).
// A snapshot whose store was reset since its last refresh holds no periods until the next one.
// It shares the lifetime rules of AqNetwork: detached when its project's engine objects go away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AqLinkEPSResult.h"
#include "AqNodeEPSResult.h"
#include "AqObject.h"
#include "AqPumpEnergyEPSResult.h"
#include "AqResultSource.h"
#include "AqVector.h"

class EpsResultStore;

namespace AqNetwork {

class AqNetwork;

using AqNodeResults = AqVector<std::shared_ptr<AqNodeEPSResult>>;
using AqLinkResults = AqVector<std::shared_ptr<AqLinkEPSResult>>;
using AqPumpEnergyResults = AqVector<std::shared_ptr<AqPumpEnergyEPSResult>>;

class AqSnapshot : public AqNetworkObject {
public:
    explicit AqSnapshot(EpsResultStore* store);
    ~AqSnapshot() override;
    AqSnapshot(const AqSnapshot&) = delete;
    AqSnapshot& operator=(const AqSnapshot&) = delete;

    void setSource(std::shared_ptr<AqNetwork> network) { sourceNetwork = std::move(network); }
    std::shared_ptr<AqNetwork> source() const;

    // Takes the periods recorded by the last run; the result objects of earlier runs are let go.
    void refresh();
    // Periods held: those of the last refresh while the store still holds that run, else none.
    std::size_t periodCount() const;

    // New lists holding the snapshot's own result objects; a period at or past periodCount
    // raises std::out_of_range "invalid vector<T> subscript".
    AqNodeResults nodeResults(std::size_t period);
    AqLinkResults linkResults(std::size_t period);
    AqPumpEnergyResults pumpEnergyResults();

    // Lets go of every result object and empties the periods.
    void clear();

    bool isValid() const { return source_->isAttached(); }
    void detach();

private:
    void check() const;
    // Raises StaleObjectError while the store holds no results because nodes or links were
    // added or deleted since the last run.
    void checkNotEdited() const;
    // Whether the store still holds the run of the last refresh.
    bool current() const;

    std::shared_ptr<AqResultSource> source_;
    std::shared_ptr<AqNetwork> sourceNetwork;
    uint64_t generation = 0;
    std::size_t periods = 0;
    std::vector<std::vector<std::shared_ptr<AqNodeEPSResult>>> nodePeriods;
    std::vector<std::vector<std::shared_ptr<AqLinkEPSResult>>> linkPeriods;
    std::vector<std::shared_ptr<AqPumpEnergyEPSResult>> pumpResults;
    bool pumpResultsMade = false;
};

} // namespace AqNetwork
