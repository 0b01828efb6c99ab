/*
 * Converts a tank's values between the user's units and the engine's internal ones: getters
 * multiply by a unit factor, and setters go through toInternal. The engine tank holds the values,
 * so each read reflects its present state; only the volume curve's wrapper is kept here, next to
 * the engine's own curve pointer. Diameter and area are written as a pair.
 */
#include "AqTank.h"

#include <cmath>
#include <stdexcept>

#include "AqCurve.h"
#include "Constants.h"
#include "Tank.h"

namespace AqNetwork {

AqTank::AqTank(::Tank* tank) : AqNode(tank) {}

::Tank* AqTank::engineTank() const { return engineAs<::Tank>(); }

// The factor is user units per internal unit: with a factor of 0.5, an internal head of 10 reads
// as 5.
double AqTank::initHead() const { return engineTank()->initialHead * factor(AqUnits::LENGTH); }
// The head setters do not compare the three heads with one another, so they can be set in any
// order.
void AqTank::setInitHead(double value) {
    engineTank()->initialHead =
        toInternal(value, AqUnits::LENGTH, TextUtilities::Range::ANY, "initial head");
}
double AqTank::minHead() const { return engineTank()->minimumHead * factor(AqUnits::LENGTH); }
void AqTank::setMinHead(double value) {
    engineTank()->minimumHead =
        toInternal(value, AqUnits::LENGTH, TextUtilities::Range::ANY, "minimum head");
}
double AqTank::maxHead() const { return engineTank()->maximumHead * factor(AqUnits::LENGTH); }
void AqTank::setMaxHead(double value) {
    engineTank()->maximumHead =
        toInternal(value, AqUnits::LENGTH, TextUtilities::Range::ANY, "maximum head");
}
double AqTank::diameter() const { return engineTank()->diameter * factor(AqUnits::LENGTH); }
void AqTank::setDiameter(double value) {
    ::Tank* tank = engineTank();
    const double diameter =
        toInternal(value, AqUnits::LENGTH, TextUtilities::Range::ANY, "diameter");
    // The run works with the area, and a load works it out from the diameter in just this way:
    // a new diameter must change both, and one whose area overflows would not load again.
    const double area = diameter * PI * diameter * 0.25;
    // A finite diameter can still overflow when squared: 1e200 would give an area near 1e400, past
    // the largest double, which becomes infinity. The test stands before both writes, so a refused
    // value leaves the old diameter and area together.
    if (!std::isfinite(area))
        throw std::invalid_argument("diameter of '" + tank->name + "' cannot be " +
                                    TextUtilities::numberText(value) +
                                    ": its area is out of range in internal units");
    tank->diameter = diameter;
    tank->area = area;
}
double AqTank::minVolume() const {
    return engineTank()->givenMinimumVolume * factor(AqUnits::VOLUME);
}
void AqTank::setMinVolume(double value) {
    engineTank()->givenMinimumVolume =
        toInternal(value, AqUnits::VOLUME, TextUtilities::Range::ANY, "minimum volume");
}

// Passed through without a unit factor in both directions, unlike heads and volumes.
double AqTank::bulkCoefficient() const { return engineTank()->bulkCoeff; }
void AqTank::setBulkCoefficient(double value) {
    engineTank()->bulkCoeff = checked(value, TextUtilities::Range::ANY, "bulk coefficient");
}

AqCurve* AqTank::volumeCurve() const {
    engineTank();
    return curve;
}

void AqTank::setVolumeCurve(AqCurve* given) {
    ::Tank* tank = engineTank();
    if (given == curve) return;
    if (given) requireSameNetwork(*given);
    // Both pointers change together, because volumeCurve() answers from the wrapper while the
    // engine tank has its own.
    tank->volumeCurve = given ? given->engineCurve() : nullptr;
    curve = given;
}

AqTank::MixingModel AqTank::mixingModel() const {
    return static_cast<MixingModel>(engineTank()->mixing.model);
}

void AqTank::setMixingModel(MixingModel model) {
    ::Tank* tank = engineTank();
    // The writer looks the model's keyword up by this code.
    if (model < MIX1 || model > LIFO)
        throw std::invalid_argument("mixing model " + std::to_string(static_cast<int>(model)) +
                                    " is not one of MIX1, MIX2, FIFO, LIFO");
    tank->mixing.model = model;
}

double AqTank::mixingFraction() const { return engineTank()->mixing.mixingFraction; }
void AqTank::setMixingFraction(double value) {
    engineTank()->mixing.mixingFraction =
        checked(value, TextUtilities::Range::FRACTION, "mixing fraction");
}

double AqTank::maxVolume() const { return engineTank()->maximumVolume * factor(AqUnits::VOLUME); }
double AqTank::volume() const { return engineTank()->volume * factor(AqUnits::VOLUME); }
// The units have no quantity for area, so the length factor is applied twice: with a factor of
// 0.5, an internal 100 reads as 100 x 0.5 x 0.5 = 25.
double AqTank::area() const {
    const double length = factor(AqUnits::LENGTH);
    return engineTank()->area * length * length;
}
double AqTank::pastHead() const { return engineTank()->pastHead * factor(AqUnits::LENGTH); }
double AqTank::pastVolume() const { return engineTank()->pastVolume * factor(AqUnits::VOLUME); }
double AqTank::pastOutflow() const { return engineTank()->pastOutflow * factor(AqUnits::FLOW); }

} // namespace AqNetwork
