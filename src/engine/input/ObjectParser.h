// The first pass over an input file creates every named node, link, time pattern, curve and
// region, so that the second pass can resolve a reference to any of them wherever it is defined.
#pragma once

#include <cstddef>
#include <string>

#include "InputParser.h"

class ObjectParser : public InputParser {
public:
    explicit ObjectParser(Network* network) : InputParser(network) {}

    void parseLine(const std::string& line, int section) override;

private:
    void addNode(int nodeType, const std::string& name);
    void addLink(int linkType, const std::string& name);
    void addPattern(const std::string& name, const std::string& line, std::size_t nameEnd);
    void addCurve(const std::string& name);
    void addRegion(const std::string& name, const std::string& line, std::size_t nameEnd);
};
