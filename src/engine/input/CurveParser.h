// Reads the lines of [CURVES]: a line either names the curve's kind or appends x-y points to the
// curve its first word names.
#pragma once

#include <string>
#include <vector>

class Curve;
class Network;

class CurveParser {
public:
    using Fields = std::vector<std::string>;

    void parseCurveData(Network* network, Curve* curve, const Fields& fields) const;

    // Curve type keywords in type-code order, ended by a null entry; matched without regard to
    // case.
    static const char* const typeWords[];
};
