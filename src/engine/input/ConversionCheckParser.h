// After a load the network is converted to internal units once. A value that the file gives
// within its field's range can still become infinite or not a number there (an elevation of
// 1e308 m is 3.3e308 ft); this pass over the file finds the line that defines each such value
// and refuses it with 206 and its field, as if the reader had refused the number itself.
#pragma once

#include <string>
#include <vector>

#include "InputParser.h"

class Node;

class ConversionCheckParser : public InputParser {
public:
    explicit ConversionCheckParser(Network* network);

    void parseLine(const std::string& line, int section) override;

private:
    using Fields = std::vector<std::string>;

    void checkNode(const Node* node, const Fields& fields) const;
    void checkLink(const Fields& fields) const;
    void checkDemand(const Fields& fields, int demandField) const;
    void checkEmitter(const Fields& fields) const;
    void checkQuality(const Fields& fields) const;
    void checkControl(const std::string& line);

    Fields fields;
    int controlLines = 0; // control lines met so far; the k-th made the k-th control
};
