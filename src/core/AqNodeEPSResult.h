// The results of one node at one reporting period, read as the run stored them (user units).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "AqObject.h"
#include "AqResultSource.h"

namespace AqNetwork {

// A handle to one row of a run's results, not a copy of it. Each getter goes through record(),
// which finds the row by generation, period and position.
class AqNodeEPSResult : public AqNetworkObject {
public:
    AqNodeEPSResult(std::shared_ptr<const AqResultSource> source, uint64_t generation,
                    std::size_t period, std::size_t position)
        : source(std::move(source)), generation(generation), period(period), position(position) {}

    int64_t index() const { return record().index; }
    double head() const { return record().head; }
    double pressure() const { return record().pressure; }
    double actualDemand() const { return record().actualDemand; }
    double demandDeficit() const { return record().demandDeficit; }
    double outflow() const { return record().outflow; }
    double quality() const { return record().quality; }

private:
    // Asks the source again on every call, so no reference into its storage is kept between calls.
    const NodeEpsRecord& record() const { return source->nodeRecord(generation, period, position); }

    // Shared ownership: the source lives at least as long as this result.
    std::shared_ptr<const AqResultSource> source;
    uint64_t generation;
    std::size_t period;
    std::size_t position;
};

} // namespace AqNetwork
