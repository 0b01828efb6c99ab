// The keywords of the option-like sections that the reader and the validator must read alike:
// options of other solvers that files carry, the older short forms of option keywords, the
// quality choices, the global reaction keywords and the report's on/off reports.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class Options;

namespace OptionKeywords {

// Accepted in [OPTIONS] (and as report field words) and passed over.
extern const char* const ignoredOptionWords[];
// "NONE", "AGE", "TRACE", "CHEMICAL", in the order of the quality type codes.
extern const char* const qualityWords[];
// "SUMMARY", "ENERGY", "STATUS", "TRIALS", in the order of their report index options.
extern const char* const reportFlagWords[];

// Turns an older short keyword (upper case, exact) into the current one, and moves `value` to
// where the old form puts it; any other keyword is left as it is.
void mapShortKeyword(std::string& keyword, std::string& value,
                     const std::vector<std::string>& words);

// The time option that a [TIMES] line of two or more words names, -1 for none; `key` is the
// option keyword composed from the line's first words (DURATION and STATISTIC stand alone),
// `timeWord` the position of the time.
int timeOptionOf(const std::vector<std::string>& words, std::string& key, std::size_t& timeWord);

// The quality model, name, type and units that the first word of a QUALITY option chooses:
// one of the quality words, or the name of a chemical.
void setQualityChoice(Options& options, const std::string& word);

// The value option that a global [REACTIONS] line names with its first two words (ORDER BULK |
// WALL | TANK, GLOBAL BULK | WALL, LIMITING ..., ROUGHNESS ...), -1 for none, with `faultyWord`
// the word at fault.
int reactionOptionOf(const std::string& first, const std::string& second, std::string& faultyWord);

// The chemical's units that the word after QUALITY CHEMICAL (or a chemical's name) gives,
// Options::MGL or Options::UGL; -1 for a word that names no units.
int chemicalUnitsOf(const std::string& word);

// What a [REPORT] line that begins with report flag `flag` (an index into reportFlagWords;
// `keyword` the line's first word in upper case) sets with its second word: YES or NO turns
// the report on or off, STATUS FULL turns on the status and the trial reports, any other word
// sets nothing.
void setReportFlag(Options& options, int flag, const std::string& keyword,
                   const std::string& value);

// The report field a [REPORT] line's first word names, -1 for none; the node fields are searched
// first, so a word that begins both a node and a link field name selects the node field.
// `kind` receives ResultFieldTable::NODE_FIELD or LINK_FIELD.
int findReportField(const std::string& word, int& kind);

// What a [REPORT] line that begins with a field name sets: the field, and its items, where a
// negative item leaves that item of the field as it is.
struct ReportFieldSetting {
    int kind = 0; // ResultFieldTable::NODE_FIELD or LINK_FIELD
    int field = -1;
    int enabled = -1;
    int precision = -1;
    double lower = -1.0;
    double upper = -1.0;
};

// What readReportField finds besides an input error number.
constexpr int REPORT_FIELD_SET = 0;
constexpr int REPORT_FIELD_PASSED_OVER = -1;

// Reads a [REPORT] line of two or more words, field YES | NO | PRECISION n | BELOW x | ABOVE x:
// REPORT_FIELD_SET with `setting` filled; REPORT_FIELD_PASSED_OVER for a line that sets nothing
// (an option word of other solvers, or PRECISION, BELOW or ABOVE without its value); otherwise
// the input error number, with `faultyWord` the word at fault.
int readReportField(const std::vector<std::string>& words, ReportFieldSetting& setting,
                    std::string& faultyWord);

} // namespace OptionKeywords
