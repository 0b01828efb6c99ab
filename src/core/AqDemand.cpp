/*
 * Gives access to one demand record of a junction, borrowing both the record and the junction's
 * wrapper. Reads and writes go through engineDemand, which raises once the record was detached or
 * the junction went stale. Flows are converted with the factor in force at the time of the call.
 */
#include "AqDemand.h"

#include <stdexcept>

#include "AqElement.h"
#include "AqPattern.h"
#include "AqUnits.h"
#include "AqVector.h"
#include "Demand.h"

namespace AqNetwork {

AqDemand::AqDemand(::Demand* demand, const AqElement* holder) : demand(demand), holder(holder) {}

EntryKeepers keepersOf(const AqDemand* entry) {
    // The junction's wrapper holds its demand records.
    return entry ? keepersOf(entry->junction()) : EntryKeepers{};
}

// A demand without a holder counts as detached.
bool AqDemand::isAttached() const { return demand && holder && holder->isAttached(); }

::Demand* AqDemand::engineDemand() const {
    if (!isAttached())
        throw StaleObjectError("this demand is no longer valid: its junction's demands were "
                               "replaced, the junction was deleted, or the project was cleared "
                               "or loaded again");
    return demand;
}

double AqDemand::baseDemand() const {
    const ::Demand* record = engineDemand();
    if (!units) throw std::logic_error("this demand has no units");
    return record->baseDemand * units->factor(AqUnits::FLOW);
}

void AqDemand::setBaseDemand(double value) {
    ::Demand* record = engineDemand();
    if (!units) throw std::logic_error("this demand has no units");
    // Tested again after the division, which can overflow: 1.5e308 at a factor of 0.5 becomes
    // infinite. The record is written only once both tests pass.
    const double internal = checkedNumber(value, TextUtilities::Range::ANY, "base demand") /
                            units->factor(AqUnits::FLOW);
    record->baseDemand =
        checkedNumber(internal, TextUtilities::Range::ANY, "base demand in internal units");
}

AqPattern* AqDemand::timePattern() const {
    // Called for its check alone, so that a stale demand raises instead of returning its old
    // pattern.
    engineDemand();
    return pattern;
}

void AqDemand::setTimePattern(AqPattern* given) {
    ::Demand* record = engineDemand();
    if (given == pattern) return;
    if (given && holder) holder->requireSameNetwork(*given);
    // The engine record and the held wrapper must change together, since timePattern() answers
    // from the wrapper.
    record->timePattern = given ? given->enginePattern() : nullptr;
    pattern = given;
}

} // namespace AqNetwork
