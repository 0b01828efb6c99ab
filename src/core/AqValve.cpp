/*
 * Reads and writes an engine valve's type and loss factor, with lossFactorScale() applied in both
 * directions and new types limited to PRV through GPV.
 */
#include "AqValve.h"

#include <stdexcept>
#include <string>

#include "Valve.h"

namespace AqNetwork {

AqValve::AqValve(::Valve* valve) : AqLink(valve) {}

::Valve* AqValve::engineValve() const { return engineAs<::Valve>(); }

int AqValve::physicsType() const {
    const int code = engineValve()->valveType;
    // A code outside the range reads as GPV + 1, one past the last type, so the raw engine value
    // is not passed on.
    return code >= PRV && code <= GPV ? code : GPV + 1;
}

void AqValve::setPhysicsType(ValveType type) {
    ::Valve* valve = engineValve();
    if (type < PRV || type > GPV)
        throw std::invalid_argument("valve type " + std::to_string(static_cast<int>(type)) +
                                    " is not one of PRV, PSV, FCV, TCV, PBV, GPV");
    valve->valveType = type;
}

double AqValve::lossFactor() const { return engineValve()->lossFactor * lossFactorScale(); }
void AqValve::setLossFactor(double value) {
    engineValve()->lossFactor =
        toInternal(value, lossFactorScale(), TextUtilities::Range::NON_NEGATIVE, "loss factor");
}

} // namespace AqNetwork
