/*
 * Keeps wrappers for a junction's demand records and emitter in step with the engine, which can
 * change both by itself. The accessors demands() and emitter() compare the engine's record
 * addresses with those the wrappers view and make new wrappers where they differ. The methods that
 * change something validate their input first, then alter the engine, then replace the wrappers. A
 * replaced wrapper is detached but stays in records, so a reference held by Python remains a valid
 * object.
 */
#include "AqJunction.h"

#include <stdexcept>

#include "AqDemand.h"
#include "AqEmitter.h"
#include "AqPattern.h"
#include "Emitter.h"
#include "Junction.h"
#include "Pattern.h"

namespace AqNetwork {

AqJunction::AqJunction(::Junction* junction) : AqNode(junction) {
    // Pattern wrappers are not known here; the network binds them once the junction is built.
    // Units arrive later too, through setUnits.
    for (::Demand& record : junction->demands) wrapDemand(&record, nullptr);
    if (junction->emitter) {
        records.push_back(std::make_unique<AqEmitter>(junction->emitter, this));
        emitterWrapper = static_cast<AqEmitter*>(records.back().get());
    }
}

AqJunction::~AqJunction() = default;

void AqJunction::setUnits(AqUnits* units) {
    AqNode::setUnits(units);
    for (AqDemand* demand : demandList) demand->setUnits(units);
    if (emitterWrapper) emitterWrapper->setUnits(units);
}

void AqJunction::detach() {
    retireDemands();
    retireEmitter();
    AqNode::detach();
}

::Junction* AqJunction::engineJunction() const { return engineAs<::Junction>(); }

// Makes the wrapper for one record: records owns it, demandList only borrows it. The wrapper keeps
// the record's address, which is sound because a std::list does not move its elements when others
// are added or removed.
AqDemand* AqJunction::wrapDemand(::Demand* record, AqPattern* pattern) {
    auto wrapper = std::make_unique<AqDemand>(record, this);
    wrapper->setUnits(unitsObject());
    AqDemand* demand = wrapper.get();
    records.push_back(std::move(wrapper));
    demandList.push_back(demand);
    // The record already refers to the pattern's engine object; only the wrapper is recorded.
    if (pattern) demand->setTimePattern(pattern);
    return demand;
}

// Emptying demandList destroys nothing, since records still owns the detached wrappers.
void AqJunction::retireDemands() {
    for (AqDemand* demand : demandList) demand->detach();
    demandList.clear();
}

void AqJunction::retireEmitter() {
    if (emitterWrapper) emitterWrapper->detach();
    emitterWrapper = nullptr;
}

const std::vector<AqDemand*>& AqJunction::demands() {
    std::list<::Demand>& engineList = engineJunction()->demands;
    // The wrappers follow the engine list record by record; from the first record that is not
    // the one a wrapper views, the wrappers are made anew.
    auto record = engineList.begin();
    std::size_t matched = 0;
    // The comparison is by address, not by value. With three engine records and one wrapper on the
    // first, matched stops at 1 and the loop at the end wraps the other two.
    while (record != engineList.end() && matched < demandList.size() &&
           demandList[matched]->engineDemand() == &*record) {
        ++record;
        ++matched;
    }
    if (matched == demandList.size() && record == engineList.end()) return demandList;
    // Wrappers past the match view records that are gone or have moved in the order, so they end
    // before the list is cut.
    for (std::size_t i = matched; i < demandList.size(); ++i) demandList[i]->detach();
    demandList.resize(matched);
    // A record that the engine added by itself has no pattern wrapper known here; it comes from
    // demand spreading, which gives only a junction without demands a first, pattern-less one.
    for (; record != engineList.end(); ++record) wrapDemand(&*record, nullptr);
    return demandList;
}

void AqJunction::setDemands(const std::vector<AqDemand*>& given) {
    ::Junction* junction = engineJunction();
    // The record is held by value because clearing the engine list destroys the originals.
    struct Copy {
        ::Demand record;
        AqPattern* pattern;
    };
    // Read everything first: a stale or foreign entry must fail before anything has changed,
    // and the given list may hold this junction's own demands, which end below.
    std::vector<Copy> copies;
    copies.reserve(given.size());
    for (AqDemand* demand : given) {
        if (!demand) continue;
        Copy copy{*demand->engineDemand(), demand->timePattern()};
        if (copy.pattern) requireSameNetwork(*copy.pattern);
        copies.push_back(copy);
    }

    demands();
    retireDemands();
    junction->demands.clear();
    for (const Copy& copy : copies) {
        junction->demands.push_back(copy.record);
        wrapDemand(&junction->demands.back(), copy.pattern);
    }
    if (!junction->demands.empty()) junction->primaryDemand = junction->demands.front();
}

bool AqJunction::addDemand(double baseDemand, AqPattern* pattern) {
    ::Junction* junction = engineJunction();
    if (pattern) requireSameNetwork(*pattern);
    ::Demand record;
    // Converted before the list is touched: a refused number throws and leaves the demands
    // unchanged.
    record.baseDemand =
        toInternal(baseDemand, AqUnits::FLOW, TextUtilities::Range::ANY, "base demand");
    record.fullDemand = 0.0;
    record.timePattern = pattern ? pattern->enginePattern() : nullptr;

    // Catches up with records the engine added, so that the new wrapper lands at the same position
    // as its record. Calling it after the push would wrap the new record without its pattern.
    demands();
    junction->demands.push_back(record);
    if (junction->demands.size() == 1) junction->primaryDemand = junction->demands.front();
    wrapDemand(&junction->demands.back(), pattern);
    return true;
}

AqEmitter* AqJunction::emitter() {
    ::Junction* junction = engineJunction();
    // Without a wrapper, the two sides agree only if the engine has no emitter either.
    const bool matches = emitterWrapper ? emitterWrapper->engineEmitter() == junction->emitter
                                        : junction->emitter == nullptr;
    if (!matches) {
        retireEmitter();
        if (junction->emitter) {
            records.push_back(std::make_unique<AqEmitter>(junction->emitter, this));
            emitterWrapper = static_cast<AqEmitter*>(records.back().get());
            emitterWrapper->setUnits(unitsObject());
        }
    }
    return emitterWrapper;
}

void AqJunction::setEmitter(AqEmitter* given) {
    ::Junction* junction = engineJunction();
    // emitter() brings the wrapper up to date before the comparison.
    if (given && given == emitter()) return;
    if (!given) {
        retireEmitter();
        delete junction->emitter;
        junction->emitter = nullptr;
        return;
    }
    // A stale emitter throws at this read, before the junction has changed.
    const double coefficient = given->flowCoefficient();
    const double exponent = given->exponent();
    AqPattern* pattern = given->timePattern();
    if (!addEmitter(coefficient, exponent, pattern))
        throw std::runtime_error("the emitter of junction '" + junction->name +
                                 "' could not be made");
}

bool AqJunction::addEmitter(double coefficient, double exponent, AqPattern* pattern) {
    ::Junction* junction = engineJunction();
    if (pattern) requireSameNetwork(*pattern);
    AqEmitter::checkWritable(coefficient, exponent, unitsObject());
    // If the engine refuses, the present wrapper stays in use. On success it is retired even if
    // the engine kept the same record, so a reference taken before the call goes stale.
    if (!::Emitter::addEmitter(junction, coefficient, exponent,
                               pattern ? pattern->enginePattern() : nullptr))
        return false;
    retireEmitter();
    records.push_back(std::make_unique<AqEmitter>(junction->emitter, this));
    emitterWrapper = static_cast<AqEmitter*>(records.back().get());
    emitterWrapper->setUnits(unitsObject());
    if (pattern) emitterWrapper->setTimePattern(pattern);
    return true;
}

double AqJunction::minPressure() const {
    // Internal pressure times the factor gives user units: 10 stored with a factor of 0.5 reads as
    // 5, and setting 5 stores 10 again.
    return engineJunction()->minimumPressure * factor(AqUnits::PRESSURE);
}
void AqJunction::setMinPressure(double value) {
    // A refused value throws before the assignment, so the old pressure stays.
    engineJunction()->minimumPressure =
        toInternal(value, AqUnits::PRESSURE, TextUtilities::Range::ANY, "minimum pressure");
}
double AqJunction::fullPressure() const {
    return engineJunction()->fullPressure * factor(AqUnits::PRESSURE);
}
void AqJunction::setFullPressure(double value) {
    engineJunction()->fullPressure =
        toInternal(value, AqUnits::PRESSURE, TextUtilities::Range::ANY, "full pressure");
}

} // namespace AqNetwork
