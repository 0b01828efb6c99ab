// The field rules that every section reader of the property pass shares: too few fields, numbers,
// the "*" that stands for no pattern or curve, and names of elements that must exist. Each rule
// throws the input error that the section readers report for it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Errors.h"
#include "TextUtilities.h"

class Curve;
class Network;
class Node;
class Pattern;

namespace InputFields {

using Fields = std::vector<std::string>;

// An optional pattern or curve reference of exactly "*" means none.
inline bool isNone(const std::string& field) { return field == "*"; }

inline void requireFields(const Fields& fields, std::size_t count) {
    if (fields.size() < count) throw InputError(InputError::TOO_FEW_ITEMS, "");
}

inline double number(const std::string& field,
                     TextUtilities::Range range = TextUtilities::Range::ANY) {
    double value = 0.0;
    if (!TextUtilities::parseNumber(field, value) || !TextUtilities::inRange(value, range))
        throw InputError(InputError::INVALID_NUMBER, field);
    return value;
}

inline double nonNegativeNumber(const std::string& field) {
    return number(field, TextUtilities::Range::NON_NEGATIVE);
}

inline double positiveNumber(const std::string& field) {
    return number(field, TextUtilities::Range::POSITIVE);
}

// The element of that name; InputError 205 with the name when there is none.
Pattern* pattern(const Network& network, const std::string& name);
Curve* curve(const Network& network, const std::string& name);
Node* node(const Network& network, const std::string& name);

} // namespace InputFields
