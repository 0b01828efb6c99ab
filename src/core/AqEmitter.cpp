/*
 * Reads and changes one junction's emitter record, with engineEmitter as the gate that throws once
 * the record or its junction is gone. A new coefficient or exponent is first tested together with
 * the other stored value by checkWritable, so a refused change leaves the record as it was. The
 * time pattern is held twice, as an engine pointer in the record and as a wrapper here, and
 * setTimePattern updates both.
 */
#include "AqEmitter.h"

#include <cmath>
#include <stdexcept>

#include "AqElement.h"
#include "AqPattern.h"
#include "AqUnits.h"
#include "Emitter.h"

namespace AqNetwork {

AqEmitter::AqEmitter(::Emitter* emitter, const AqElement* holder)
    : emitter(emitter), holder(holder) {}

bool AqEmitter::isAttached() const { return emitter && holder && holder->isAttached(); }

::Emitter* AqEmitter::engineEmitter() const {
    if (!isAttached())
        throw StaleObjectError("this emitter is no longer valid: its junction's emitter was "
                               "replaced or removed, the junction was deleted, or the project "
                               "was cleared or loaded again");
    return emitter;
}

// The file holds the coefficient for flow and pressure in the user's units; the reader scales it
// by the pressure factor raised to the exponent, and both the power and the result must stay
// numbers for the line to be read.
void AqEmitter::checkWritable(double coefficient, double exponent, const AqUnits* units) {
    checkedNumber(coefficient, TextUtilities::Range::ANY, "emitter coefficient");
    checkedNumber(exponent, TextUtilities::Range::ANY, "emitter exponent");
    if (!units) throw std::logic_error("this emitter has no units");
    const double scale = std::pow(units->factor(AqUnits::PRESSURE), exponent);
    // A power that underflows to 0 is refused as well, since the next step divides by it.
    if (!std::isfinite(scale) || !(scale > 0.0))
        throw std::invalid_argument("emitter exponent cannot be " +
                                    TextUtilities::numberText(exponent) +
                                    ": the coefficient would not convert to the user's units");
    // With flow factor 1, pressure factor 4 and exponent 0.5 the scale is 2, so a coefficient of 6
    // is written as 3 and reads back as 3 * 2 / 1 = 6.
    const double written = coefficient * units->factor(AqUnits::FLOW) / scale;
    if (!std::isfinite(written) || !std::isfinite(written * scale / units->factor(AqUnits::FLOW)))
        throw std::invalid_argument(
            "emitter coefficient " + TextUtilities::numberText(coefficient) + " with exponent " +
            TextUtilities::numberText(exponent) + " overflows in the user's units");
}

double AqEmitter::flowCoefficient() const { return engineEmitter()->flowCoeff; }
void AqEmitter::setFlowCoefficient(double value) {
    ::Emitter* record = engineEmitter();
    checkWritable(value, record->exponent, units);
    record->flowCoeff = value;
}
double AqEmitter::exponent() const { return engineEmitter()->exponent; }
void AqEmitter::setExponent(double value) {
    ::Emitter* record = engineEmitter();
    checkWritable(record->flowCoeff, value, units);
    record->exponent = value;
}

AqPattern* AqEmitter::timePattern() const {
    // Called only for its exception: a stale wrapper must not hand out its pattern.
    engineEmitter();
    return pattern;
}

void AqEmitter::setTimePattern(AqPattern* given) {
    ::Emitter* record = engineEmitter();
    if (given == pattern) return;
    if (given && holder) holder->requireSameNetwork(*given);
    record->timePattern = given ? given->enginePattern() : nullptr;
    pattern = given;
}

} // namespace AqNetwork
