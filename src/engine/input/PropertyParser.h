// The second pass over an input file: each data line is cut into fields, the element it is about
// is found, and the reader of its section stores the values, the options and the controls.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ControlParser.h"
#include "CurveParser.h"
#include "InputParser.h"
#include "LinkParser.h"
#include "NodeParser.h"
#include "OptionParser.h"
#include "PatternParser.h"
#include "RegionParser.h"

class Link;
class Node;

class PropertyParser : public InputParser {
public:
    explicit PropertyParser(Network* network) : InputParser(network) {}

    void parseLine(const std::string& line, int section) override;

private:
    Node* requireNode(const std::string& name);
    Link* requireLink(const std::string& name);
    void parseTitle(const std::string& line);
    void parseEnergy();
    void parseReaction();

    // Sections usually list their elements in the order in which the object pass created them,
    // so the element after the last one found is tried before the name table: in a large file
    // this saves a hash look-up, and with it a cache miss or two, on most lines.
    std::size_t nextNode = 0;
    std::size_t nextLink = 0;

    NodeParser nodeParser;
    LinkParser linkParser;
    PatternParser patternParser;
    CurveParser curveParser;
    OptionParser optionParser;
    ControlParser controlParser;
    RegionParser regionParser;
    std::vector<std::string> fields; // of the current line, reused line after line
};
