// The results of one link at one reporting period, read as the run stored them (user units).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "AqObject.h"
#include "AqResultSource.h"

namespace AqNetwork {

class AqLinkEPSResult : public AqNetworkObject {
public:
    AqLinkEPSResult(std::shared_ptr<const AqResultSource> source, uint64_t generation,
                    std::size_t period, std::size_t position)
        : source(std::move(source)), generation(generation), period(period), position(position) {}

    int64_t index() const { return record().index; }
    double flow() const { return record().flow; }
    double leakage() const { return record().leakage; }
    double velocity() const { return record().velocity; }
    double headLoss() const { return record().headLoss; }
    int status() const { return record().status; } // 0 closed, 1 open, 2 active, 3 temp. closed
    double setting() const { return record().setting; }
    double quality() const { return record().quality; }

private:
    const LinkEpsRecord& record() const { return source->linkRecord(generation, period, position); }

    std::shared_ptr<const AqResultSource> source;
    uint64_t generation;
    std::size_t period;
    std::size_t position;
};

} // namespace AqNetwork
