// The units in which Python reads and writes a network's quantities: for each quantity, the
// factor from the engine's internal unit to the user's unit and the label shown for it.
#pragma once

#include <string>

#include "AqObject.h"

class Units;

namespace AqNetwork {

class AqUnits : public AqNetworkObject {
public:
    // Values equal the engine's quantity codes; a fixed underlying type keeps any integer that
    // Python builds into one a valid value for the range check to refuse.
    enum Quantity : int {
        DIAMETER,
        LENGTH,
        VOLUME,
        POWER,
        PRESSURE,
        FLOW,
        VELOCITY,
        HEADLOSS,
        CONCEN
    };
    static constexpr int QUANTITY_COUNT = 9;

    explicit AqUnits(::Units* units) : units(units) {}

    // User units per internal unit: a user value is the internal value times the factor.
    double factor(Quantity q) const;
    // The engine's label; flow labels are shown as their display text ("L/s" for "LPS"), and a
    // flow label that has none (the engine's initial one) as the empty text.
    std::string name(Quantity q) const;

    // The network this view belongs to was cleared or loaded again.
    void detach() { units = nullptr; }

private:
    ::Units* record() const;

    ::Units* units;
};

// A quantity code that Python built from an integer outside the enumeration is refused with
// std::invalid_argument (Python ValueError).
AqUnits::Quantity checkedQuantity(int q);

} // namespace AqNetwork
