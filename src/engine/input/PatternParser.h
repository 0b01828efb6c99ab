// Reads the lines of [PATTERNS]: each line appends to the pattern its first word names, either
// factors at the pattern's interval (fixed) or time-factor pairs (variable).
#pragma once

#include <string>
#include <vector>

class Network;
class Pattern;

class PatternParser {
public:
    using Fields = std::vector<std::string>;

    void parsePatternData(Network* network, Pattern* pattern, const Fields& fields) const;

private:
    void parseFixedPattern(Pattern* pattern, const Fields& fields) const;
    void parseVariablePattern(Pattern* pattern, const Fields& fields) const;
};
