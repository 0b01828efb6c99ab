/*
 * Turns the words of option, time, reaction and report lines into option codes, so that the
 * throwing parser and the fault-reporting checks decide them alike. Lookups hand back an index or
 * code, negative when nothing fits, and fill reference arguments with the word at fault or the
 * composed key; raising the error is left to the caller. Only the quality and report flag setters
 * write to the Options they are given. Functions taking the split line index its second word
 * unchecked, so callers first return on lines under two words.
 */
#include "OptionKeywords.h"

#include "Errors.h"
#include "Options.h"
#include "TextUtilities.h"

namespace OptionKeywords {

// The lists are passed to the lookups without a length; the closing nullptr marks their end and
// must stay last.
const char* const ignoredOptionWords[] = {"SEGMENTS",  "VERIFY", "CHECKFREQ", "MAXCHECK",
                                          "DAMPLIMIT", "HTOL",   "QTOL",      "RQTOL",
                                          "REACTION",  "MESS",   nullptr};
// The position found here is stored as both the quality type and the quality units, so reordering
// the words changes what a file means.
const char* const qualityWords[] = {"NONE", "AGE", "TRACE", "CHEMICAL", nullptr};
// The position is added to REPORT_SUMMARY to get the option, so ENERGY, at 1, sets the option one
// after it.
const char* const reportFlagWords[] = {"SUMMARY", "ENERGY", "STATUS", "TRIALS", nullptr};

namespace {

struct ShortKeyword {
    const char* shortForm;
    const char* keyword;
};

const ShortKeyword shortKeywords[] = {
    {"UNITS", "FLOW_UNITS"},
    {"PRESSURE", "PRESSURE_UNITS"},
    {"HEADLOSS", "HEADLOSS_MODEL"},
    {"HYDRAULICS", "HYDRAULICS_FILE"},
    {"VISCOSITY", "SPECIFIC_VISCOSITY"},
    {"DIFFUSIVITY", "SPECIFIC_DIFFUSIVITY"},
    {"SPECIFIC", "SPECIFIC_GRAVITY"},
    {"TRIALS", "MAXIMUM_TRIALS"},
    {"ACCURACY", "RELATIVE_ACCURACY"},
    {"UNBALANCED", "IF_UNBALANCED"},
    {"PATTERN", "DEMAND_PATTERN"},
    {"DEMAND", "DEMAND_MULTIPLIER"},
    {"EMITTER", "EMITTER_EXPONENT"},
    {"TOLERANCE", "QUALITY_TOLERANCE"},
    {"MAP", "MAP_FILE"},
};

} // namespace

void mapShortKeyword(std::string& keyword, std::string& value,
                     const std::vector<std::string>& words) {
    for (const ShortKeyword& entry : shortKeywords) {
        // Whole words are compared, so SPECIFIC GRAVITY 0.98 matches on SPECIFIC alone and keeps
        // the caller's value, the third word.
        if (keyword != entry.shortForm) continue;
        // UNBALANCED CONTINUE 10: the word is the value, the count after it is not read.
        if (keyword == "UNBALANCED") value = words[1];
        // Overwritten only after the UNBALANCED test above, which still needs the short form.
        keyword = entry.keyword;
        return;
    }
}

// HYDRAULIC TIMESTEP 1:00 gives HYDRAULIC_TIMESTEP with the time at position 2, while DURATION 24
// gives TOTAL_DURATION with the time at 1. The key is filled in on failure too, because callers
// quote it in their error.
int timeOptionOf(const std::vector<std::string>& words, std::string& key, std::size_t& timeWord) {
    const std::string first = TextUtilities::toUpperCase(words[0]);
    timeWord = 2;
    if (first == "DURATION") {
        key = "TOTAL_DURATION";
        timeWord = 1;
    } else if (first == "STATISTIC") {
        key = "REPORT_STATISTIC";
        timeWord = 1;
    } else {
        key = first + "_" + TextUtilities::toUpperCase(words[1]);
    }
    return TextUtilities::findKeyword(key, Options::timeOptionKeywords);
}

int reactionOptionOf(const std::string& first, const std::string& second, std::string& faultyWord) {
    using TextUtilities::matchNoCase;
    if (matchNoCase(first, "ORDER")) {
        if (matchNoCase(second, "BULK")) return Options::BULK_ORDER;
        if (matchNoCase(second, "WALL")) return Options::WALL_ORDER;
        if (matchNoCase(second, "TANK")) return Options::TANK_ORDER;
        faultyWord = second;
        return -1;
    }
    if (matchNoCase(first, "GLOBAL")) {
        if (matchNoCase(second, "BULK")) return Options::BULK_COEFF;
        if (matchNoCase(second, "WALL")) return Options::WALL_COEFF;
        faultyWord = second;
        return -1;
    }
    // The second word is not examined for LIMITING and ROUGHNESS, so it can't be the faulty one.
    if (matchNoCase(first, "LIMITING")) return Options::LIMITING_CONCEN;
    if (matchNoCase(first, "ROUGHNESS")) return Options::ROUGHNESS_FACTOR;
    faultyWord = first;
    return -1;
}

void setReportFlag(Options& options, int flag, const std::string& keyword,
                   const std::string& value) {
    // Relies on the report options being numbered consecutively in the order of reportFlagWords.
    const auto option = static_cast<Options::IndexOption>(Options::REPORT_SUMMARY + flag);
    // Tested before YES and NO because FULL sets two options, not just the one computed from the
    // flag.
    if (keyword == "STATUS" && TextUtilities::matchNoCase(value, "FULL")) {
        options.setIndexOption(Options::REPORT_TRIALS, 1);
        options.setIndexOption(Options::REPORT_STATUS, 1);
    } else if (TextUtilities::matchNoCase(value, "YES")) {
        options.setIndexOption(option, 1);
    } else if (TextUtilities::matchNoCase(value, "NO")) {
        options.setIndexOption(option, 0);
    }
}

void setQualityChoice(Options& options, const std::string& word) {
    const std::string upper = TextUtilities::toUpperCase(word);
    const int model = TextUtilities::findKeyword(upper, qualityWords);
    if (model < 0) {
        options.setStringOption(Options::QUAL_MODEL, "CHEMICAL");
        // The chemical's name keeps the file's own spelling, whereas the fixed words are stored in
        // upper case.
        options.setStringOption(Options::QUAL_NAME, word);
        options.setIndexOption(Options::QUAL_TYPE, Options::CHEM);
        // A default that the parser replaces when a units word follows.
        options.setIndexOption(Options::QUAL_UNITS, Options::MGL);
    } else {
        options.setStringOption(Options::QUAL_MODEL, upper);
        options.setStringOption(Options::QUAL_NAME, upper);
        options.setIndexOption(Options::QUAL_TYPE, model);
        options.setIndexOption(Options::QUAL_UNITS, model);
    }
}

int chemicalUnitsOf(const std::string& word) {
    const std::string upper = TextUtilities::toUpperCase(word);
    if (upper == "MG/L") return Options::MGL;
    if (upper == "UG/L") return Options::UGL;
    return -1;
}

int findReportField(const std::string& word, int& kind) {
    kind = ResultFieldTable::NODE_FIELD;
    const int field = TextUtilities::findKeywordNoCase(word, ResultFieldTable::nodeFieldNames);
    if (field >= 0) return field;
    kind = ResultFieldTable::LINK_FIELD;
    return TextUtilities::findKeywordNoCase(word, ResultFieldTable::linkFieldNames);
}

int readReportField(const std::vector<std::string>& words, ReportFieldSetting& setting,
                    std::string& faultyWord) {
    // Starts from all items at -1, so PRESSURE BELOW 20 sets only the lower limit and leaves the
    // other items untouched.
    setting = ReportFieldSetting();
    setting.field = findReportField(words[0], setting.kind);
    if (setting.field < 0) {
        // Reached only when no field matches, so a field name takes precedence over an ignored
        // word. The case-blind lookup is needed because the word arrives as written in the file.
        if (TextUtilities::findKeywordNoCase(words[0], ignoredOptionWords) >= 0)
            return REPORT_FIELD_PASSED_OVER;
        faultyWord = words[0];
        return InputError::INVALID_KEYWORD;
    }

    const std::string& item = words[1];
    if (TextUtilities::matchNoCase(item, "YES")) {
        setting.enabled = 1;
    } else if (TextUtilities::matchNoCase(item, "NO")) {
        setting.enabled = 0;
    } else {
        // YES and NO are complete with two words; other items need a third. This comes before the
        // item is recognised, so an unknown item is passed over in a two-word line but reported in
        // a longer one.
        if (words.size() < 3) return REPORT_FIELD_PASSED_OVER;
        bool valid = true;
        if (TextUtilities::matchNoCase(item, "PRECISION")) {
            valid = TextUtilities::parseInteger(words[2], setting.precision);
        } else if (TextUtilities::matchNoCase(item, "BELOW")) {
            valid = TextUtilities::parseNumber(words[2], setting.lower);
        } else if (TextUtilities::matchNoCase(item, "ABOVE")) {
            valid = TextUtilities::parseNumber(words[2], setting.upper);
        } else {
            faultyWord = item;
            return InputError::INVALID_KEYWORD;
        }
        if (!valid) {
            faultyWord = words[2];
            return InputError::INVALID_NUMBER;
        }
    }
    return REPORT_FIELD_SET;
}

} // namespace OptionKeywords
