/*
 * Connects a Python-visible pump to its engine pump. For the patterns and the efficiency curve it
 * keeps two pointers in step: the engine's, and the wrapper that the getter hands back. The head
 * curve differs, since its record lies inside the engine pump and the current AqPumpCurve works on
 * that record by address. Setters refuse elements of another network before they change anything.
 */
#include "AqPump.h"

#include <stdexcept>

#include "AqCurve.h"
#include "AqNetwork.h"
#include "AqPattern.h"
#include "AqPumpCurve.h"
#include "Pump.h"

namespace AqNetwork {

AqPump::AqPump(::Pump* pump) : AqLink(pump) {
    // The wrapper receives the address of the pump's own record, so later changes must assign into
    // that record, not move it. The vector owns the wrapper and curveWrapper marks the current
    // one.
    curveWrappers.push_back(std::make_unique<AqPumpCurve>(&pump->pumpCurve, this));
    curveWrapper = curveWrappers.back().get();
}

// Defined here because the header only declares AqPumpCurve, and unique_ptr needs the complete
// type to delete it.
AqPump::~AqPump() = default;

void AqPump::setUnits(AqUnits* units) {
    AqLink::setUnits(units);
    curveWrapper->setUnits(units);
}

void AqPump::detach() {
    // Only the current wrapper needs this, as addPumpCurve detaches each one it replaces.
    curveWrapper->detach();
    AqLink::detach();
}

::Pump* AqPump::enginePump() const { return engineAs<::Pump>(); }

void AqPump::setPumpCurve(AqPumpCurve* given) {
    ::Pump* pump = enginePump();
    if (!given || given == curveWrapper) return;
    // Copied first and assigned only after the network check, so a refused curve leaves the pump's
    // record as it was.
    const ::PumpCurve copy = *given->engineRecord();
    AqCurve* curve = given->curve();
    if (curve) requireSameNetwork(*curve);
    pump->pumpCurve = copy;
    curveWrapper->setCurve(curve);
}

void AqPump::addPumpCurve(AqNetwork* network, AqCurve* curve, double horsePower) {
    ::Pump* pump = enginePump();
    if (!network)
        throw std::invalid_argument("add_pump_curve needs the network to set up the curve");
    ::Network* engineNetwork = network->network();
    if (curve) requireSameNetwork(*curve);

    ::PumpCurve record;
    // The record is built in a local variable, so a refused power throws while the pump still has
    // its old curve.
    record.type = ::PumpCurve::NO_CURVE;
    record.curve = curve ? curve->engineCurve() : nullptr;
    record.horsePower =
        toInternal(horsePower, AqUnits::POWER, TextUtilities::Range::NON_NEGATIVE, "power");
    // A curve that cannot be fitted still replaces the old one; setup_curve reports the fault.
    record.setupCurve(engineNetwork);
    pump->pumpCurve = record;

    // The old wrapper is detached but stays in the vector, so a reference Python still holds
    // points to an existing object.
    curveWrapper->detach();
    curveWrappers.push_back(std::make_unique<AqPumpCurve>(&pump->pumpCurve, this));
    curveWrapper = curveWrappers.back().get();
    // The new wrapper starts without the units and curve that its predecessor had, so both are
    // handed over here.
    curveWrapper->setUnits(unitsObject());
    curveWrapper->setCurve(curve);
}

// The speed the input gives the pump, which every run starts at and a save writes; what a run
// makes of it is in the link results' settings.
double AqPump::speed() const { return enginePump()->initialSetting; }
void AqPump::setSpeed(double value) {
    enginePump()->setSpeed(checked(value, TextUtilities::Range::NON_NEGATIVE, "speed"));
}

AqPattern* AqPump::speedPattern() const {
    // Called for its check alone: a pump whose engine object is gone must fail here and not return
    // a remembered wrapper.
    enginePump();
    return speedPatternWrapper;
}

void AqPump::setSpeedPattern(AqPattern* given) {
    ::Pump* pump = enginePump();
    if (given == speedPatternWrapper) return;
    if (given) requireSameNetwork(*given);
    // Null clears both pointers. Changing only one would make the getter disagree with what the
    // engine uses.
    pump->speedPattern = given ? given->enginePattern() : nullptr;
    speedPatternWrapper = given;
}

AqCurve* AqPump::efficiencyCurve() const {
    enginePump();
    return efficiencyCurveWrapper;
}

void AqPump::setEfficiencyCurve(AqCurve* given) {
    ::Pump* pump = enginePump();
    if (given == efficiencyCurveWrapper) return;
    if (given) requireSameNetwork(*given);
    pump->efficCurve = given ? given->engineCurve() : nullptr;
    efficiencyCurveWrapper = given;
}

AqPattern* AqPump::costPattern() const {
    enginePump();
    return costPatternWrapper;
}

void AqPump::setCostPattern(AqPattern* given) {
    ::Pump* pump = enginePump();
    if (given == costPatternWrapper) return;
    if (given) requireSameNetwork(*given);
    pump->costPattern = given ? given->enginePattern() : nullptr;
    costPatternWrapper = given;
}

double AqPump::costPerKwh() const { return enginePump()->costPerKwh; }
void AqPump::setCostPerKwh(double value) {
    // Range::ANY, unlike the limit on speed, lets a negative price through.
    enginePump()->costPerKwh = checked(value, TextUtilities::Range::ANY, "energy price");
}

} // namespace AqNetwork
