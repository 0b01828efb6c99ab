/*
 * Reads and edits a head-curve record that belongs to an engine pump. Access goes through
 * engineRecord(), which throws once the record pointer is cleared or the holding pump's wrapper is
 * detached. Power and initial flow are multiplied by a unit factor on the way out, while the two
 * limits pass unchanged.
 */
#include "AqPumpCurve.h"

#include <stdexcept>

#include "AqCurve.h"
#include "AqElement.h"
#include "AqNetwork.h"
#include "AqUnits.h"
#include "PumpCurve.h"

namespace AqNetwork {

AqPumpCurve::AqPumpCurve(::PumpCurve* record, const AqElement* holder)
    : record(record), holder(holder) {}

// The holder is asked as well, because a deleted pump takes its record with it even if this
// pointer is still set.
bool AqPumpCurve::isAttached() const { return record && holder && holder->isAttached(); }

::PumpCurve* AqPumpCurve::engineRecord() const {
    if (!isAttached())
        throw StaleObjectError("this pump curve is no longer valid: add_pump_curve replaced it, "
                               "its pump was deleted, or the project was cleared or loaded again");
    return record;
}

int AqPumpCurve::type() const {
    const int code = engineRecord()->type;
    // Codes 0 to 3 pass through; a stored 7 or -1 both read as 4.
    return code >= NO_CURVE && code <= CUSTOM ? code : CUSTOM + 1;
}

AqCurve* AqPumpCurve::curve() const {
    // The result is dropped; the call is made so that a detached wrapper throws instead of
    // returning its old curve.
    engineRecord();
    return curveWrapper;
}

void AqPumpCurve::setCurve(AqCurve* given) {
    ::PumpCurve* pumpCurve = engineRecord();
    if (given == curveWrapper) return;
    if (given && holder) holder->requireSameNetwork(*given);
    pumpCurve->curve = given ? given->engineCurve() : nullptr;
    curveWrapper = given;
}

int AqPumpCurve::setupCurve(AqNetwork* network) {
    ::PumpCurve* pumpCurve = engineRecord();
    if (!network) throw std::invalid_argument("setup_curve needs the network to set up the curve");
    return pumpCurve->setupCurve(network->network());
}

namespace {

double checkedFactor(const AqUnits* units, AqUnits::Quantity q) {
    if (!units) throw std::logic_error("this pump curve has no units");
    return units->factor(q);
}

} // namespace

double AqPumpCurve::horsePower() const {
    return engineRecord()->horsePower * checkedFactor(units, AqUnits::POWER);
}
double AqPumpCurve::initFlow() const {
    return engineRecord()->initialFlow * checkedFactor(units, AqUnits::FLOW);
}
double AqPumpCurve::maxFlow() const { return engineRecord()->maxFlow; }
double AqPumpCurve::maxHead() const { return engineRecord()->maxHead; }

} // namespace AqNetwork
