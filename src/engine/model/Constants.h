// Numeric constants shared by the network elements: the marker of a property that the input
// left out, and the value of pi used in every area formula.
#pragma once

// A property the input left out; the element's unit conversion replaces it by the matching
// value option.
constexpr double UNSET_VALUE = -999999999.9;

constexpr double PI = 3.141592654;
