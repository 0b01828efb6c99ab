/*
 * Stands between Python and an engine element that the wrapper only borrows. Access goes through
 * engineElement, which tests at each call whether the element and its network are still there.
 * Numbers from Python are range-checked in user units, divided by the unit factor and checked
 * again in internal units. keepersOf supplies the shared pointers that keep a list's entry and its
 * network object alive.
 */
#include "AqElement.h"

#include <cmath>
#include <stdexcept>

#include "AqNetwork.h"
#include "AqVector.h"
#include "Element.h"
#include "TextUtilities.h"

namespace AqNetwork {

// The name is copied because it can no longer be read from the engine once the element is deleted.
// A null element is accepted, but the wrapper then counts as stale.
AqElement::AqElement(::Element* element) : element(element), label(element ? element->name : "") {}

AqElement::~AqElement() = default;

void AqElement::setUnits(AqUnits* value) { units = value; }

void AqElement::detach() { element = nullptr; }

// A wrapper with no owner yet counts as attached, so it can be used between construction and
// setNetwork.
bool AqElement::isAttached() const { return element && (!owner || owner->isValid()); }

::Element* AqElement::engineElement() const {
    if (!isAttached())
        throw StaleObjectError("element '" + label +
                               "' is no longer valid: its engine element was deleted from the "
                               "network, or the project was cleared or loaded again");
    return element;
}

std::string AqElement::name() const { return engineElement()->name; }

bool AqElement::acceptsName(const std::string& value) const {
    return TextUtilities::isWritableName(value);
}

void AqElement::setName(const std::string& value) {
    ::Element* target = engineElement();
    // A virtual call, so a kind can be stricter: a curve also refuses "*".
    if (!acceptsName(value))
        throw std::invalid_argument("'" + value + "' cannot be the name of '" + label +
                                    "': a name is one word without blanks, tabs, line breaks or "
                                    "\";\" that does not begin with \"[\"");
    target->name = value;
    // The copy must follow the rename, or a stale wrapper would report the old name.
    label = value;
}

int AqElement::index() const { return engineElement()->index; }

void AqElement::setIndex(int value) {
    const int current = engineElement()->index;
    if (value != current)
        throw std::out_of_range("index " + std::to_string(value) + " is not the position of '" +
                                label + "' (" + std::to_string(current) +
                                "): an element's index is its place in the network and cannot "
                                "be changed");
}

// Returns the value, so that a check can stand inside an expression.
double checkedNumber(double value, TextUtilities::Range range, const std::string& what) {
    if (!TextUtilities::inRange(value, range))
        throw std::invalid_argument(what + " cannot be " + TextUtilities::numberText(value) +
                                    ": an input file does not accept it");
    return value;
}

double AqElement::checked(double value, TextUtilities::Range range, const char* what) const {
    // A stale wrapper is reported before a bad number.
    engineElement();
    return checkedNumber(value, range, std::string(what) + " of '" + label + "'");
}

double AqElement::toInternal(double value, AqUnits::Quantity q, TextUtilities::Range range,
                             const char* what) const {
    // Comes before the factor is read, so a bad value is reported ahead of missing units.
    checked(value, range, what);
    return toInternal(value, factor(q), range, what);
}

double AqElement::toInternal(double value, double scale, TextUtilities::Range range,
                             const char* what) const {
    // The scale is user units per internal unit, hence the division: at 0.3048 m per foot, 3.048 m
    // becomes 10 ft.
    const double internal = checked(value, range, what) / scale;
    // A positive value too small for internal units becomes 0, which is not positive.
    if (!TextUtilities::inRange(internal, range))
        throw std::invalid_argument(std::string(what) + " of '" + label + "' cannot be " +
                                    TextUtilities::numberText(value) +
                                    ": it is out of range in internal units");
    return internal;
}

double AqElement::factor(AqUnits::Quantity q) const {
    // Reaching the engine first makes a stale wrapper fail before the units are read.
    engineElement();
    if (!units) throw std::logic_error("element '" + label + "' has no units");
    return units->factor(q);
}

::Network* AqElement::ownerNetwork() const { return owner ? owner->network() : nullptr; }

void AqElement::requireSameNetwork(const AqElement& other) const {
    other.engineElement();
    // The test needs both owners: if either wrapper has none yet, the pair passes.
    if (owner && other.owner && owner != other.owner)
        throw std::invalid_argument("'" + other.label + "' belongs to another network than '" +
                                    label + "'");
}

EntryKeepers keepersOf(const AqElement* entry) {
    if (!entry) return {};
    const AqNetwork* network = entry->network();
    // Locking the weak pointer gives null for an object that no shared_ptr holds, where
    // shared_from_this would throw.
    return {entry->weak_from_this().lock(),
            network ? network->weak_from_this().lock() : std::shared_ptr<const void>()};
}

} // namespace AqNetwork
