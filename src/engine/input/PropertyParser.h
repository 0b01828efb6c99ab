// The second pass over an input file: each data line is cut into fields, the element it is about
// is found, and the reader of its section stores the values, the options and the controls.
#pragma once

#include <string>
#include <vector>

#include "ControlParser.h"
#include "CurveParser.h"
#include "InputParser.h"
#include "LinkParser.h"
#include "NodeParser.h"
#include "OptionParser.h"
#include "PatternParser.h"

class Link;
class Node;

class PropertyParser : public InputParser {
public:
    explicit PropertyParser(Network* network) : InputParser(network) {}

    void parseLine(const std::string& line, int section) override;

private:
    Node* requireNode(const std::string& name) const;
    Link* requireLink(const std::string& name) const;
    void parseTitle(const std::string& line);
    void parseEnergy();
    void parseReaction();

    NodeParser nodeParser;
    LinkParser linkParser;
    PatternParser patternParser;
    CurveParser curveParser;
    OptionParser optionParser;
    ControlParser controlParser;
    std::vector<std::string> fields; // of the current line, reused line after line
};
