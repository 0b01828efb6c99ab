#include "AqEmitter.h"

#include "AqElement.h"
#include "AqPattern.h"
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

double AqEmitter::flowCoefficient() const { return engineEmitter()->flowCoeff; }
void AqEmitter::setFlowCoefficient(double value) {
    ::Emitter* record = engineEmitter();
    record->flowCoeff = checkedNumber(value, TextUtilities::Range::ANY, "emitter coefficient");
}
double AqEmitter::exponent() const { return engineEmitter()->exponent; }
void AqEmitter::setExponent(double value) {
    ::Emitter* record = engineEmitter();
    record->exponent = checkedNumber(value, TextUtilities::Range::ANY, "emitter exponent");
}

AqPattern* AqEmitter::timePattern() const {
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
