// The validator's checks of the option-like lines: the options, times and report sections and
// the global lines of the energy and reaction sections. Each value is decided as the reader
// decides it, and an accepted one is stored in the validator's own options, which the quality
// option's units check reads back.
#pragma once

#include <string>

#include "LineChecks.h"

class Options;

class OptionChecks : public LineChecks {
public:
    OptionChecks(InputNameRegistry& registry, std::ostream& errors, Options& options)
        : LineChecks(registry, errors), options(options) {}

    bool checkOption(const Words& words) const;
    bool checkTime(const Words& words) const;
    bool checkReport(const Words& words) const;
    // GLOBAL PRICE | PATTERN | EFFIC value, DEMAND CHARGE value.
    bool checkGlobalEnergy(const Words& words) const;
    // ORDER, GLOBAL, LIMITING and ROUGHNESS lines.
    bool checkGlobalReaction(const Words& words) const;

private:
    bool checkQualityOption(const std::string& word, const std::string& units) const;
    bool setOption(const std::string& keyword, const std::string& value) const;
    bool checkReportElements(const Words& words, bool nodes) const;
    bool checkReportField(const Words& words) const;

    Options& options;
};
