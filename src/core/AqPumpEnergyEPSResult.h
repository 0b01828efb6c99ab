// The energy account of one pump over a whole run, read as the run stored it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "AqObject.h"
#include "AqResultSource.h"

namespace AqNetwork {

class AqPumpEnergyEPSResult : public AqNetworkObject {
public:
    AqPumpEnergyEPSResult(std::shared_ptr<const AqResultSource> source, uint64_t generation,
                          std::size_t position)
        : source(std::move(source)), generation(generation), position(position) {}

    int64_t index() const { return record().index; } // the pump's link index
    double onlinePercent() const { return record().onlinePercent; }
    double efficiency() const { return record().efficiency; }
    double kwhPerFlow() const { return record().kwhPerFlow; }
    double averageKw() const { return record().averageKw; }
    double peakKw() const { return record().peakKw; }
    double costPerDay() const { return record().costPerDay; }

private:
    const PumpEnergyEpsRecord& record() const {
        return source->pumpEnergyRecord(generation, position);
    }

    std::shared_ptr<const AqResultSource> source;
    uint64_t generation;
    std::size_t position;
};

} // namespace AqNetwork
