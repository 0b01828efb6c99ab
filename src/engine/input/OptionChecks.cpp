#include "OptionChecks.h"

#include <cstddef>

#include "Errors.h"
#include "OptionKeywords.h"
#include "Options.h"
#include "TextUtilities.h"

using TextUtilities::findKeyword;
using TextUtilities::findKeywordNoCase;
using TextUtilities::matchNoCase;
using TextUtilities::toUpperCase;

using OptionKeywords::ignoredOptionWords;
using OptionKeywords::reportFlagWords;

// ---------------------------------------------------------------------------------------------
// Options: keyword value | keyword word value

bool OptionChecks::checkOption(const Words& words) const {
    const std::size_t n = words.size();
    if (n < 2) return true;
    std::string keyword = toUpperCase(words[0]);
    if (findKeyword(keyword, ignoredOptionWords) >= 0) return true;
    if (keyword == "QUALITY") return checkQualityOption(words[1], n >= 3 ? words[2] : "");

    std::string value = n >= 3 ? words[2] : words[1];
    OptionKeywords::mapShortKeyword(keyword, value, words);
    return setOption(keyword, value);
}

// The keyword is looked up among the text, index and value options, in this order.
bool OptionChecks::setOption(const std::string& keyword, const std::string& value) const {
    int i = findKeyword(keyword, Options::stringOptionKeywords);
    if (i >= 0) {
        const int r = options.setStringOption(static_cast<Options::StringOption>(i), value);
        return r == 0 || fault(r, value);
    }
    i = findKeyword(keyword, Options::indexOptionKeywords);
    if (i >= 0) {
        switch (i) {
        // An unknown demand pattern leaves the option as it is, as the reader does.
        case Options::DEMAND_PATTERN: return true;
        case Options::TRACE_NODE: return known(registry.nodes, value);
        default: {
            // Units, trials and the unbalanced choice need no network: the options decide them.
            const int r =
                options.setIndexOptionByText(static_cast<Options::IndexOption>(i), value, nullptr);
            return r == 0 || fault(r, value);
        }
        }
    }
    i = findKeyword(keyword, Options::valueOptionKeywords);
    if (i >= 0) {
        const auto option = static_cast<Options::ValueOption>(i);
        double setting = 0.0;
        if (!number(value, setting, Options::valueRange(option))) return false;
        options.setValueOption(option, setting);
        return true;
    }
    return fault(InputError::INVALID_KEYWORD, keyword);
}

// QUALITY NONE | AGE | TRACE node | CHEMICAL [units] | chemical-name [units]
bool OptionChecks::checkQualityOption(const std::string& word, const std::string& units) const {
    OptionKeywords::setQualityChoice(options, word);
    if (units.empty()) return true;

    switch (options.indexOption(Options::QUAL_TYPE)) {
    case Options::TRACE:
        if (!known(registry.nodes, units)) return false;
        options.setStringOption(Options::TRACE_NODE_NAME, units);
        return true;
    case Options::CHEM:
        if (OptionKeywords::chemicalUnitsOf(units) >= 0) return true;
        return fault(InputError::INVALID_KEYWORD, units);
    default: return true;
    }
}

// ---------------------------------------------------------------------------------------------
// Times: word [word] time [units]

bool OptionChecks::checkTime(const Words& words) const {
    const std::size_t n = words.size();
    if (n < 2) return true;
    std::string key;
    std::size_t timeWord = 2;
    // The key is checked before the time is looked for, as the reader does: a line such as
    // HYDRAULIC_TIMESTEP 1:00 names no option, with or without a time after it.
    const int option = OptionKeywords::timeOptionOf(words, key, timeWord);
    if (option < 0) return fault(InputError::INVALID_KEYWORD, key);
    if (n <= timeWord || option == Options::REPORT_STATISTIC) return true;

    const std::string& time = words[timeWord];
    const std::string units = n > timeWord + 1 ? words[timeWord + 1] : "";
    const int seconds = TextUtilities::timeTextToSeconds(time, units);
    if (seconds < 0) return fault(InputError::INVALID_TIME, time + " " + units);
    options.setTimeOption(static_cast<Options::TimeOption>(option), seconds);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Report

bool OptionChecks::checkReport(const Words& words) const {
    if (words.size() < 2) return true;
    const std::string first = toUpperCase(words[0]);
    if (matchNoCase(first, "PAGESIZE")) return true;
    if (matchNoCase(first, "FILE")) {
        options.setStringOption(Options::RPT_FILE_NAME, words[1]);
        return true;
    }
    const int flag = findKeyword(first, reportFlagWords);
    if (flag >= 0) {
        OptionKeywords::setReportFlag(options, flag, first, words[1]);
        return true;
    }
    if (matchNoCase(first, "NODES")) return checkReportElements(words, true);
    if (matchNoCase(first, "LINKS")) return checkReportElements(words, false);
    return checkReportField(words);
}

// NODES ALL | NONE | name [name ...], and the same for LINKS.
bool OptionChecks::checkReportElements(const Words& words, bool nodes) const {
    const Options::IndexOption option = nodes ? Options::REPORT_NODES : Options::REPORT_LINKS;
    if (matchNoCase(words[1], "NONE")) {
        options.setIndexOption(option, Options::NONE);
        return true;
    }
    if (matchNoCase(words[1], "ALL")) {
        options.setIndexOption(option, Options::ALL);
        return true;
    }
    const InputNameRegistry::NameMap& names = nodes ? registry.nodes : registry.links;
    for (std::size_t i = 1; i < words.size(); ++i)
        if (!known(names, words[i])) return false;
    return true;
}

// field YES | NO | PRECISION n | BELOW x | ABOVE x. Node fields are searched first, so a word
// that begins both a node and a link field name selects the node field.
bool OptionChecks::checkReportField(const Words& words) const {
    OptionKeywords::ReportFieldSetting setting;
    std::string faultyWord;
    const int result = OptionKeywords::readReportField(words, setting, faultyWord);
    if (result == OptionKeywords::REPORT_FIELD_PASSED_OVER) return true;
    if (result != OptionKeywords::REPORT_FIELD_SET) return fault(result, faultyWord);
    options.setReportFieldOption(setting.kind, setting.field, setting.enabled, setting.precision,
                                 setting.lower, setting.upper);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The global lines of the energy and reaction sections

bool OptionChecks::checkGlobalEnergy(const Words& words) const {
    if (words.size() < 3) return true;
    double value = 0.0;
    if (matchNoCase(words[0], "GLOBAL")) {
        if (matchNoCase(words[1], "PRICE")) {
            if (!number(words[2], value)) return false;
            options.setValueOption(Options::ENERGY_PRICE, value);
            return true;
        }
        if (matchNoCase(words[1], "PATTERN")) return known(registry.patterns, words[2]);
        if (matchNoCase(words[1], "EFFIC")) {
            if (!number(words[2], value)) return false;
            options.setValueOption(Options::PUMP_EFFICIENCY, value);
            return true;
        }
        return fault(InputError::INVALID_KEYWORD, words[1]);
    }
    if (matchNoCase(words[0], "DEMAND")) {
        if (!number(words[2], value)) return false;
        options.setValueOption(Options::PEAKING_CHARGE, value);
        return true;
    }
    return fault(InputError::INVALID_KEYWORD, words[0]);
}

// The value is checked before the keywords.
bool OptionChecks::checkGlobalReaction(const Words& words) const {
    if (words.size() < 3) return tooFewItems();
    double value = 0.0;
    if (!number(words[2], value)) return false;
    std::string faultyWord;
    const int option = OptionKeywords::reactionOptionOf(words[0], words[1], faultyWord);
    if (option < 0) return fault(InputError::INVALID_KEYWORD, faultyWord);
    options.setValueOption(static_cast<Options::ValueOption>(option), value);
    return true;
}
