#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TextUtilities.h"

using namespace TextUtilities;

namespace {

const char* const sectionWords[] = {"[TITLE]", "[JUNCTIONS]", "[RESERVOIRS]", "[TANKS]",
                                    "[PIPES]", "[PUMPS]",     "[VALVES]",     nullptr};
const char* const flowWords[] = {"CFS", "GPM", "MGD", nullptr};

TEST(TextUtilitiesTest, MatchingIgnoresCaseOverTheShorterText) {
    struct Case {
        const char* a;
        const char* b;
        bool match;
    };
    const Case cases[] = {
        {"J", "JUNCTION", true},      {"junctions", "JUNCTION", true},
        {"", "VARIABLE", true},       {"JUNKS", "JUNCTION", false},
        {"pipe", "PIPES", true},      {"PUMP", "PIPE", false},
    };
    for (const auto& c : cases) EXPECT_EQ(matchNoCase(c.a, c.b), c.match) << c.a << " " << c.b;
}

TEST(TextUtilitiesTest, KeywordLookup) {
    EXPECT_EQ(findKeywordNoCase("[P", sectionWords), 4) << "the first keyword starting with [P";
    EXPECT_EQ(findKeywordNoCase("[tanks]", sectionWords), 3);
    EXPECT_EQ(findKeywordNoCase("[X", sectionWords), -1);
    EXPECT_EQ(findKeyword("gpm", flowWords), -1);
    EXPECT_EQ(findKeyword("GPM", flowWords), 1);
    EXPECT_EQ(findKeyword("GP", flowWords), -1);
    EXPECT_EQ(toUpperCase("Fluoride-2"), "FLUORIDE-2");
}

TEST(TextUtilitiesTest, SplitTokensSkipsRunsOfBlanksAndTabs) {
    std::vector<std::string> tokens{"kept"};
    splitTokens("\t\tA   B ", tokens);
    EXPECT_EQ(tokens, (std::vector<std::string>{"kept", "A", "B"}));
    tokens.clear();
    splitTokens("  \t ", tokens);
    EXPECT_TRUE(tokens.empty());
}

TEST(TextUtilitiesTest, ParseNumber) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"-12.5", true, -12.5}, {"1.5.3", true, 1.5}, {"", true, 0.0},     {"5.", true, 5.0},
        {".", true, 0.0},       {"12abc", true, 12},  {"1e3", true, 1000}, {"+5", true, 5},
        {"abc", false, 0},      {"--5", false, 0},    {"1e999", false, 0}, {"nan", false, 0},
        {"inf", false, 0},
    };
    for (const auto& c : cases) {
        double value = -1.0;
        EXPECT_EQ(parseNumber(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    // Hundreds of digits overflow the fast path to infinity: refused, never stored as a value.
    double value = 0.0;
    EXPECT_FALSE(parseNumber(std::string(400, '9'), value));
}

TEST(TextUtilitiesTest, ParseInteger) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"42", true, 42},
        {"-7", true, -7},
        {"3.7", true, 3},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"12abc", true, 12},
        {"abc", false, 0},
    };
    for (const auto& c : cases) {
        int value = -1;
        EXPECT_EQ(parseInteger(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(TextUtilitiesTest, TimeTextToSeconds) {
    struct Case {
        const char* time;
        const char* units;
        int seconds;
    };
    const Case cases[] = {
        {"6:30", "", 23400},     {"12:15", "AM", 900},     {"12", "PM", 43200},
        {"13", "PM", -1},        {"1.5", "", 5400},        {"2", "DAYS", 172800},
        {"90", "min", 5400},     {"7", "HRS", -1},         {"x", "", -1},
        {"1:02:03", "", 3723},   {"3:15", "PM", 54900},    {"13:00", "AM", -1},
        {"45", "SEC", 45},       {"2", "H", 7200},         {"1:30", "XYZ", -1},
        {"600000:00", "", -1},   {"1000000", "HOURS", -1}, {"99999999999:00", "", -1},
        {":30", "", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeTextToSeconds(c.time, c.units), c.seconds) << c.time << " " << c.units;
}

TEST(TextUtilitiesTest, SecondsToTimeText) {
    EXPECT_EQ(secondsToTimeText(0), "0:00:00");
    EXPECT_EQ(secondsToTimeText(3600), "1:00:00");
    EXPECT_EQ(secondsToTimeText(3661), "1:01:01");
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
    EXPECT_NE(first, second);
    const std::filesystem::path path(first);
    EXPECT_EQ(path.parent_path(), std::filesystem::temp_directory_path());
    EXPECT_EQ(path.filename().string().substr(0, 2), "HX");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

} // namespace
