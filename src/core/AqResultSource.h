// What a result object reads through: the project's result store, shared by the snapshot and
// every result object it made. The snapshot empties it when its project's engine objects go, so
// a result object that Python still holds can tell that its records are gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "AqObject.h"
#include "EpsResultStore.h"

namespace AqNetwork {

class AqResultSource {
public:
    explicit AqResultSource(const EpsResultStore* store) : store(store) {}

    void detach() { store = nullptr; }
    bool isAttached() const { return store != nullptr; }
    const EpsResultStore* resultStore() const { return store; }

    // The record at `position` of `period` as long as the store still holds the run in which it
    // was made (the same generation); StaleObjectError otherwise.
    const NodeEpsRecord& nodeRecord(uint64_t generation, std::size_t period,
                                    std::size_t position) const {
        return pick(check(generation)->nodeResults, period, position);
    }
    const LinkEpsRecord& linkRecord(uint64_t generation, std::size_t period,
                                    std::size_t position) const {
        return pick(check(generation)->linkResults, period, position);
    }
    const PumpEnergyEpsRecord& pumpEnergyRecord(uint64_t generation, std::size_t position) const {
        const EpsResultStore* s = check(generation);
        if (position >= s->pumpEnergy.size()) throw gone();
        return s->pumpEnergy[position];
    }

private:
    static StaleObjectError gone() {
        return StaleObjectError("this result is no longer valid: a new run was started or its "
                                "project was cleared or loaded again; take the results of the "
                                "current run from project.snapshot()");
    }

    const EpsResultStore* check(uint64_t generation) const {
        if (!store || store->generation() != generation) throw gone();
        return store;
    }

    template <typename Periods>
    static const typename Periods::value_type::value_type&
    pick(const Periods& periods, std::size_t period, std::size_t position) {
        if (period >= periods.size() || position >= periods[period].size()) throw gone();
        return periods[period][position];
    }

    const EpsResultStore* store;
};

} // namespace AqNetwork
