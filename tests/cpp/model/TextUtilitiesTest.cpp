/*
 * Pins down the text helpers behind reading and writing a network's text: keyword lookup, word
 * splitting, number and time parsing, name checks, paths and temporary files. The larger tests
 * loop over a table of inputs and expected results, and put the input in the failure message, so a
 * new edge case is usually one more row. Refused input matters as much as accepted input here,
 * because callers learn of it from a false or -1 result. The tests share just two constant keyword
 * lists, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TextUtilities.h"

using namespace TextUtilities;

namespace {

// The lookups report a position in this list, so reordering or inserting words changes the numbers
// expected below. The closing nullptr marks the end, as no count is passed.
const char* const sectionWords[] = {"[TITLE]", "[JUNCTIONS]", "[RESERVOIRS]", "[TANKS]",
                                    "[PIPES]", "[PUMPS]",     "[VALVES]",     nullptr};
const char* const flowWords[] = {"CFS", "GPM", "MGD", nullptr};

TEST(TextUtilitiesTest, MatchingIgnoresCaseOverTheShorterText) {
    struct Case {
        const char* a;
        const char* b;
        bool match;
    };
    // Only the length of the shorter text is compared: "junctions" matches on its first eight
    // letters, "JUNKS" fails at the fourth (K against C), and an empty text matches because
    // nothing is left to differ.
    const Case cases[] = {
        {"J", "JUNCTION", true},      {"junctions", "JUNCTION", true}, {"", "VARIABLE", true},
        {"JUNKS", "JUNCTION", false}, {"pipe", "PIPES", true},         {"PUMP", "PIPE", false},
    };
    for (const auto& c : cases) EXPECT_EQ(matchNoCase(c.a, c.b), c.match) << c.a << " " << c.b;
}

TEST(TextUtilitiesTest, KeywordLookup) {
    // Both [PIPES] at 4 and [PUMPS] at 5 begin this way, so list order decides.
    EXPECT_EQ(findKeywordNoCase("[P", sectionWords), 4) << "the first keyword starting with [P";
    EXPECT_EQ(findKeywordNoCase("[tanks]", sectionWords), 3);
    EXPECT_EQ(findKeywordNoCase("[X", sectionWords), -1);
    // Unlike the lookup above, this one needs the same case and the whole word: "GP" does not find
    // "GPM".
    EXPECT_EQ(findKeyword("gpm", flowWords), -1);
    EXPECT_EQ(findKeyword("GPM", flowWords), 1);
    EXPECT_EQ(findKeyword("GP", flowWords), -1);
    EXPECT_EQ(toUpperCase("Fluoride-2"), "FLUORIDE-2");
}

TEST(TextUtilitiesTest, SplitTokensSkipsRunsOfBlanksAndTabs) {
    // The existing entry shows that splitting appends; a caller reusing the vector has to clear it
    // first.
    std::vector<std::string> tokens{"kept"};
    splitTokens("\t\tA   B ", tokens);
    EXPECT_EQ(tokens, (std::vector<std::string>{"kept", "A", "B"}));
    tokens.clear();
    splitTokens("  \t ", tokens);
    EXPECT_TRUE(tokens.empty());
}

// The first pass of the reader and the validator take names this way, one word after another.
TEST(TextUtilitiesTest, NextWordStopsAtABlankOrTabAndLeavesThePositionPastTheWord) {
    const std::string line = " \tP1\tJ1  J2 ";
    struct Step {
        const char* word;
        std::size_t pos;
    };
    // Positions count from 0: P1 fills 2 and 3, so the scan stops at 4, and the next call skips
    // the tab there. Once only blanks remain, the word is empty and the position rests at the
    // text's length, 12, however often it is called.
    const Step steps[] = {{"P1", 4}, {"J1", 7}, {"J2", 11}, {"", 12}, {"", 12}};
    std::size_t pos = 0;
    for (const auto& s : steps) {
        EXPECT_EQ(nextWord(line, pos), s.word) << "ending at " << s.pos;
        EXPECT_EQ(pos, s.pos) << s.word;
    }
}

TEST(TextUtilitiesTest, ParseNumberReadsTheWholeFieldAsOneNumber) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"-12.5", true, -12.5},
        {"5.", true, 5.0},
        {".5", true, 0.5},
        {"-.5", true, -0.5},
        {"1e3", true, 1000},
        {"+5", true, 5},
        {"2.5E-3", true, 0.0025},
        {"007", true, 7},
        {"1e-400", true, 0.0}, // an underflow reads as the nearest double
        // Trailing text, or no digit at all: not a number.
        {"12abc", false, 0},
        {"1e5x", false, 0},
        {"1,5", false, 0},
        {"1.5.3", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"+", false, 0},
        {"-.", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"e5", false, 0},
        {"abc", false, 0},
        {"--5", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"0x10", false, 0},
        {"1e999", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"-inf", false, 0},
    };
    for (const auto& c : cases) {
        // No accepted row equals -1.0, so this start value exposes a success that stores nothing
        // as well as a refusal that stores something.
        double value = -1.0;
        EXPECT_EQ(parseNumber(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(value, -1.0) << c.text << ": a refused field stores nothing";
        }
    }
    // Hundreds of digits are a number too large for a double: refused, never stored as a value.
    double value = 0.0;
    EXPECT_FALSE(parseNumber(std::string(400, '9'), value));
    // The explicit length 2 keeps the NUL in the string; built from the bare literal it would be
    // "5", a valid number.
    EXPECT_FALSE(parseNumber(std::string("5\0", 2), value)) << "a NUL inside the field";
}

TEST(TextUtilitiesTest, ParseNumberRoundsCorrectlyLikeTheCLibrary) {
    // Every double that fixed notation writes in full (up to 309 digits before the point) and
    // short decimals alike read back as the nearest double, as strtod gives it.
    const char* const texts[] = {
        "0.1",
        "0.123",
        "2.675",
        "1234.5678",
        "0.3000000000000000444",
        "9007199254740993",
        "123456789012345678901234567890",
        "0.0000000000000000000001",
        "1.7976931348623157e308",
        "4.9406564584124654e-324",
        "2.2250738585072014e-308",
    };
    for (const char* text : texts) {
        double value = 0.0;
        ASSERT_TRUE(parseNumber(text, value)) << text;
        // Exact equality is intended, since a tolerance would hide a last-bit error.
        // 9007199254740993 lies halfway between two doubles and must go to the even one,
        // 9007199254740992.
        EXPECT_EQ(value, std::strtod(text, nullptr)) << text;
    }
    for (double x :
         {1e300, -1e300, 1.7976931348623157e308, 123456789012345678.0, 1e22, 1e23, -0.0625}) {
        // The longest text here has 309 digits, a point, four decimals and the ending NUL: 315
        // characters.
        char buffer[400];
        // Four decimals lose nothing: -0.0625 needs exactly four and the other values are whole.
        std::snprintf(buffer, sizeof buffer, "%.4f", x);
        double value = 0.0;
        ASSERT_TRUE(parseNumber(buffer, value)) << buffer;
        EXPECT_EQ(value, x) << buffer;
    }
}

TEST(TextUtilitiesTest, ParseIntegerNeedsAWholeValue) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The value must be whole, not the spelling: "3.0" and "1e2" pass, while 3.7 is refused rather
    // than rounded. The lowest int is written as a subtraction because 2147483648 itself does not
    // fit an int.
    const Case cases[] = {
        {"42", true, 42},
        {"-7", true, -7},
        {"3.0", true, 3},
        {"1e2", true, 100},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"3.7", false, 0},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"12abc", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        int value = -1;
        EXPECT_EQ(parseInteger(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(TextUtilitiesTest, WritableNamesAreOneFieldThatReadsBack) {
    struct Case {
        // A std::string rather than a char pointer, so that the last row can hold a NUL inside the
        // name.
        std::string name;
        bool ok;
    };
    // An opening bracket is refused only at the start, so "A[1]" passes. Bytes beyond ASCII, such
    // as \xe9, are accepted.
    const Case cases[] = {
        {"J1", true},   {"Pump-Station_2", true}, {"A[1]", true},
        {"*", true},    {"J\xe9", true},          {"", false},
        {"A B", false}, {"A\tB", false},          {"A;B", false},
        {"[A", false},  {"A\nB", false},          {"A\r", false},
        {"\vA", false}, {"A\f", false},           {{"A\0B", 3}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWritableName(c.name), c.ok) << c.name;
}

TEST(TextUtilitiesTest, TimeTextToSeconds) {
    struct Case {
        const char* time;
        const char* units;
        int seconds;
    };
    // Without units a plain number is hours: 1.5 gives 5400. With AM, 12 counts as hour 0, so
    // 12:15 is 900; with PM it stays 12. Results must fit an int: 600000:00 would be 2160000000
    // seconds, so it gives -1.
    const Case cases[] = {
        {"6:30", "", 23400},   {"12:15", "AM", 900},     {"12", "PM", 43200},
        {"13", "PM", -1},      {"1.5", "", 5400},        {"2", "DAYS", 172800},
        {"90", "min", 5400},   {"7", "HRS", -1},         {"x", "", -1},
        {"1:02:03", "", 3723}, {"3:15", "PM", 54900},    {"13:00", "AM", -1},
        {"45", "SEC", 45},     {"2", "H", 7200},         {"1:30", "XYZ", -1},
        {"600000:00", "", -1}, {"1000000", "HOURS", -1}, {"99999999999:00", "", -1},
        {":30", "", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeTextToSeconds(c.time, c.units), c.seconds) << c.time << " " << c.units;
}

TEST(TextUtilitiesTest, SecondsToTimeText) {
    EXPECT_EQ(secondsToTimeText(0), "0:00:00");
    EXPECT_EQ(secondsToTimeText(3600), "1:00:00");
    EXPECT_EQ(secondsToTimeText(3661), "1:01:01");
    // Hours run past 24 instead of turning into days: 90061 = 25 * 3600 + 60 + 1.
    EXPECT_EQ(secondsToTimeText(90061), "25:01:01");
}

TEST(TextUtilitiesTest, FileNameOfPathSplitsAtEitherSeparator) {
    EXPECT_EQ(fileNameOfPath("C:\\data\\nets\\a.inp"), "a.inp");
    EXPECT_EQ(fileNameOfPath("/home/user/nets/b.inp"), "b.inp");
    EXPECT_EQ(fileNameOfPath("plain.inp"), "plain.inp");
}

TEST(TextUtilitiesTest, TempFileIsCreatedWithItsPrefix) {
    std::string first, second;
    ASSERT_TRUE(makeTempFileName(first));
    ASSERT_TRUE(makeTempFileName(second));
    // Both files still exist at this point, so the second call had to avoid a name already taken.
    EXPECT_NE(first, second);
    const std::filesystem::path path(first);
    EXPECT_EQ(path.parent_path(), std::filesystem::temp_directory_path());
    EXPECT_EQ(path.filename().string().substr(0, 2), "HX");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    // Removal comes last because the checks above read the first file from disk.
    std::remove(first.c_str());
    std::remove(second.c_str());
}

} // namespace
