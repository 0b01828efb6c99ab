// The keywords of the option-like sections that the reader and the validator must read alike:
// options of other solvers that files carry, the older short forms of option keywords, the
// quality choices and the report's on/off reports.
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

// The report field a [REPORT] line's first word names, -1 for none; the node fields are searched
// first, so a word that begins both a node and a link field name selects the node field.
// `kind` receives ResultFieldTable::NODE_FIELD or LINK_FIELD.
int findReportField(const std::string& word, int& kind);

} // namespace OptionKeywords
