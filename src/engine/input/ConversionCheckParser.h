// After a load the network is converted to internal units once. A value that the file gives
// within its field's range can still become infinite or not a number there (an elevation of
// 1e308 m is 3.3e308 ft); this pass over the file finds the line that defines each such value
// and refuses it with 206 and its field, as if the reader had refused the number itself.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "InputParser.h"

class Control;
class Junction;
class Link;
class Node;

class ConversionCheckParser : public InputParser {
public:
    explicit ConversionCheckParser(Network* network);

    // Whether any converted value of the network is infinite or not a number; the pass over
    // the file is needed only then.
    static bool hasNonFiniteValues(const Network& network);

    void parseLine(const std::string& line, int section) override;

private:
    using Fields = std::vector<std::string>;

    // The field of its defining line that gave an element's faulty value: the position in the
    // line, or one of the codes below; NO_FAULT when every value is finite.
    static constexpr int NO_FAULT = -1;
    static constexpr int POWER_VALUE = -2;    // the value after POWER in a pump line
    static constexpr int EXPONENT_VALUE = -3; // an emitter's exponent, or its coefficient
    static int faultyField(const Node* node);
    static int faultyField(const Link* link);
    static int faultyEmitterField(const Network& network, const Junction* junction);
    static bool hasFaultyDemand(const Junction* junction);
    static int faultyField(const Control* control);

    void checkDemand(const Fields& fields, std::size_t field) const;
    void checkControl(const std::string& line);

    Fields fields;
    int controlLines = 0; // control lines met so far; the k-th made the k-th control
};
