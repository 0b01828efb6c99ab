/*
 * Runs readReportField over a table of [REPORT] lines, with no network or reader behind it. Each
 * line is split into words by splitTokens and passed on with a setting and a word to fill. The
 * result code then decides what is compared: the whole setting when a field was set, the faulty
 * word when the code is an error, and nothing more when the line was passed over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Errors.h"
#include "OptionKeywords.h"
#include "Options.h"
#include "TextUtilities.h"

using OptionKeywords::readReportField;
using OptionKeywords::ReportFieldSetting;

namespace {

constexpr int NODE = ResultFieldTable::NODE_FIELD;
constexpr int LINK = ResultFieldTable::LINK_FIELD;
constexpr int SET = OptionKeywords::REPORT_FIELD_SET;
constexpr int PASSED_OVER = OptionKeywords::REPORT_FIELD_PASSED_OVER;

// The reader and the validator both take a [REPORT] field line from here, so what it finds for
// each line is what both of them set or report.
TEST(OptionKeywordsTest, ReadReportFieldSetsOneItemOrNamesTheFaultyWord) {
    struct Case {
        const char* line;
        int result;
        const char* faultyWord;
        // An item the line leaves alone stays at -1: "Flow PRECISION 2" yields link field 2 with
        // precision 2, while enabled and both limits are -1.
        ReportFieldSetting setting; // compared only when the line sets the field
    };
    const Case cases[] = {
        {"Pressure YES", SET, "", {NODE, 2, 1, -1, -1.0, -1.0}},
        {"elevation no", SET, "", {NODE, 0, 0, -1, -1.0, -1.0}},
        {"Quality YES", SET, "", {NODE, 6, 1, -1, -1.0, -1.0}}, // a node and a link field
        {"Flow PRECISION 2", SET, "", {LINK, 2, -1, 2, -1.0, -1.0}},
        {"Velocity BELOW 0.5", SET, "", {LINK, 4, -1, -1, 0.5, -1.0}},
        {"Velocity ABOVE 3", SET, "", {LINK, 4, -1, -1, -1.0, 3.0}},
        {"Velocity ABOVE", PASSED_OVER, "", {}},
        {"Pressure PRECISION", PASSED_OVER, "", {}},
        {"MESS YES", PASSED_OVER, "", {}},
        {"Pressure PRECISION 2.5", InputError::INVALID_NUMBER, "2.5", {}},
        {"Pressure BELOW x", InputError::INVALID_NUMBER, "x", {}},
        {"Pressure ABOVE 1e999", InputError::INVALID_NUMBER, "1e999", {}},
        {"Pressure OFTEN 3", InputError::INVALID_KEYWORD, "OFTEN", {}},
        {"Foo YES", InputError::INVALID_KEYWORD, "Foo", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        TextUtilities::splitTokens(c.line, words);
        // Declared inside the loop so that no item set by an earlier line can show up in this
        // one's comparison.
        ReportFieldSetting setting;
        std::string faultyWord;
        ASSERT_EQ(readReportField(words, setting, faultyWord), c.result) << c.line;
        if (c.result == SET) {
            EXPECT_EQ(setting.kind, c.setting.kind) << c.line;
            EXPECT_EQ(setting.field, c.setting.field) << c.line;
            EXPECT_EQ(setting.enabled, c.setting.enabled) << c.line;
            EXPECT_EQ(setting.precision, c.setting.precision) << c.line;
            // Plain equality is enough for the limits, since 0.5, 3 and -1 are exact in binary.
            EXPECT_EQ(setting.lower, c.setting.lower) << c.line;
            EXPECT_EQ(setting.upper, c.setting.upper) << c.line;
        } else if (c.result != PASSED_OVER) {
            EXPECT_EQ(faultyWord, c.faultyWord) << c.line;
        }
    }
}

} // namespace
