/*
 * Looks up the factor and label of a quantity in the engine's units record, after checking that
 * the record is still attached and the quantity code is in range. Flow labels are then replaced by
 * their display text.
 */
#include "AqUnits.h"

#include <map>
#include <stdexcept>

#include "Units.h"

namespace AqNetwork {

namespace {

// Quantity codes are cast straight to the engine's enumeration, so the numbering on both sides has
// to agree.
static_assert(AqUnits::CONCEN == static_cast<int>(::Units::CONCEN), "quantity codes differ");
static_assert(AqUnits::QUANTITY_COUNT == static_cast<int>(::Units::MAX_QUANTITIES),
              "quantity count differs");

// Built when the module is loaded and only read afterwards.
const std::map<std::string, std::string> flowUnitDisplayNames = {
    {"CFS", "ft^3/s"},    {"GPM", "gal/min"}, {"MGD", "mgal/d"}, {"IMGD", "Imperial mgal/d"},
    {"AFD", "acre-ft/d"}, {"LPS", "L/s"},     {"LPM", "L/min"},  {"MLD", "ML/d"},
    {"CMH", "m^3/h"},     {"CMD", "m^3/d"}};

} // namespace

AqUnits::Quantity checkedQuantity(int q) {
    // Codes 0 to 8 pass; -1 and 9 are refused before any cast to the engine's type.
    if (q < 0 || q >= AqUnits::QUANTITY_COUNT)
        throw std::invalid_argument("unknown quantity code " + std::to_string(q));
    return static_cast<AqUnits::Quantity>(q);
}

::Units* AqUnits::record() const {
    if (!units)
        throw StaleObjectError("these units are no longer valid: their network was cleared or "
                               "loaded again; call project.network() for the current one");
    return units;
}

double AqUnits::factor(Quantity q) const {
    return record()->factor(static_cast<::Units::Quantity>(checkedQuantity(q)));
}

std::string AqUnits::name(Quantity q) const {
    const std::string label = record()->label(static_cast<::Units::Quantity>(checkedQuantity(q)));
    if (q != FLOW) return label;
    auto display = flowUnitDisplayNames.find(label);
    return display == flowUnitDisplayNames.end() ? std::string() : display->second;
}

} // namespace AqNetwork
