// The validator's second pass: checks every property line of an input file against the names
// the first pass recorded, and the option lines against the values the reader accepts, with
// options of its own in place of a network's.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ControlChecks.h"
#include "CurveChecks.h"
#include "LinkChecks.h"
#include "NodeChecks.h"
#include "OptionChecks.h"
#include "Options.h"
#include "PatternChecks.h"
#include "RegionChecks.h"
#include "Validator.h"

class InputNameRegistry;

class PropertyValidator : public Validator {
public:
    PropertyValidator(InputNameRegistry& registry, std::ostream& errors);
    PropertyValidator(const PropertyValidator&) = delete;
    PropertyValidator& operator=(const PropertyValidator&) = delete;

    bool validateLine(const std::string& line, int section) override;

private:
    // The message for a line about a node or link that no section declared.
    bool undefined(const std::string& name) const;
    bool checkEnergy() const;
    bool checkReaction() const;

    InputNameRegistry& registry;
    std::ostream& errors;
    Options options;                // as the reader would set the network's; defaults at the start
    std::vector<std::string> words; // of the current line
    NodeChecks nodeChecks;
    LinkChecks linkChecks;
    PatternChecks patternChecks;
    CurveChecks curveChecks;
    ControlChecks controlChecks;
    OptionChecks optionChecks;
    RegionChecks regionChecks;
};
