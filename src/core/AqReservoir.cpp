/*
 * Keeps a reservoir wrapper's head pattern and the engine reservoir's pattern pointer in step, so
 * that the getter can answer from the wrapper.
 */
#include "AqReservoir.h"

#include "AqPattern.h"
#include "Reservoir.h"

namespace AqNetwork {

AqReservoir::AqReservoir(::Reservoir* reservoir) : AqNode(reservoir) {}

::Reservoir* AqReservoir::engineReservoir() const { return engineAs<::Reservoir>(); }

AqPattern* AqReservoir::headPattern() const {
    engineReservoir();
    return pattern;
}

void AqReservoir::setHeadPattern(AqPattern* given) {
    ::Reservoir* reservoir = engineReservoir();
    if (given == pattern) return;
    // Comes before either pointer is written, so a refused pattern changes nothing.
    if (given) requireSameNetwork(*given);
    reservoir->headPattern = given ? given->enginePattern() : nullptr;
    pattern = given;
}

} // namespace AqNetwork
