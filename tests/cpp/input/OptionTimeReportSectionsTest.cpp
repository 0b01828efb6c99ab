/*
 * Feeds option, time and report lines through the reader that SectionFixture supplies, then checks
 * the returned code, the refused token and the values left in the network. Most tests are tables:
 * a local struct pairs an input line with its expected result, and a loop reads the line before
 * looking at the option it names. The report tests append a [REPORT] section to the BASE text
 * instead, because several lines there act together on flags, elements and fields. Checks on
 * stored values come after an ASSERT on the read, so a refused line ends the test before old
 * values can be mistaken for its result.
 */
#include <gtest/gtest.h>

#include <string>

#include "Link.h"
#include "Node.h"
#include "Options.h"
#include "SectionFixture.h"

namespace {

using OptionTimeReportSections = SectionFixture;

// One input line with its expected outcome. The token counts only when the code is not 0, so the
// empty text in accepted rows is a filler.
struct LineCase {
    int section;
    const char* line;
    // 0 for an accepted line. In the table below, 203 goes with a word that is not accepted, 205
    // with an unknown node or link, 206 with a bad number and 207 with a bad time.
    int code;
    const char* token;
};

TEST_F(OptionTimeReportSections, FaultCodesOfEachLineForm) {
    // A row with code 0 claims only that the line is accepted, not that it sets anything: a
    // keyword without its value, such as UNITS or DURATION alone, passes too. In a list the first
    // unknown name is reported, so "LINKS P1 P9" gets past P1 and names P9. The time rows expect
    // the value and its unit joined by a blank, which is why a lone x is reported with a blank
    // after it.
    const LineCase cases[] = {
        {InpSection::OPTION, "UNITS", 0, ""},
        {InpSection::OPTION, "FLOW_UNITS liters", 203, "liters"},
        {InpSection::OPTION, "PRESSURE_UNITS KPA", 203, "KPA"},
        {InpSection::OPTION, "HEADLOSS_MODEL d-w", 203, "d-w"},
        {InpSection::OPTION, "MAXIMUM_TRIALS 0", 206, "0"},
        {InpSection::OPTION, "TRIALS 99999999999", 206, "99999999999"},
        {InpSection::OPTION, "SPECIFIC_GRAVITY heavy", 206, "heavy"},
        {InpSection::OPTION, "TRACE_NODE N9", 205, "N9"},
        {InpSection::OPTION, "QUALITY TRACE N9", 205, "N9"},
        {InpSection::OPTION, "QUALITY Chlorine ppm", 203, "ppm"},
        {InpSection::OPTION, "FOO 1", 203, "FOO"},
        {InpSection::OPTION, "segments 2000", 0, ""},
        {InpSection::OPTION, "HYDRAULIC_SOLVER X", 0, ""},
        {InpSection::OPTION, "DEMAND_PATTERN PAT9", 0, ""},
        {InpSection::TIME, "DURATION", 0, ""},
        {InpSection::TIME, "DURATION x", 207, "x "},
        {InpSection::TIME, "DURATION 2 WEEKS", 207, "2 WEEKS"},
        {InpSection::TIME, "HYDRAULIC_TIMESTEP 1:00", 203, "HYDRAULIC_TIMESTEP_1:00"},
        {InpSection::TIME, "HYDRAULIC TIMESTEP", 0, ""},
        {InpSection::TIME, "STATISTIC AVERAGE", 0, ""},
        {InpSection::TIME, "START CLOCKTIME 13 PM", 207, "13 PM"},
        {InpSection::TIME, "REPORT START 99999999999", 207, "99999999999 "},
        {InpSection::REPORT, "NODES N1 N9", 205, "N1"},
        {InpSection::REPORT, "LINKS P1 P9", 205, "P9"},
        {InpSection::REPORT, "Head Loss YES", 203, "Loss"},
        {InpSection::REPORT, "Velocity ABOVE", 0, ""},
        {InpSection::REPORT, "Pressure PRECISION x", 206, "x"},
        {InpSection::REPORT, "Pressure BELOW x", 206, "x"},
        {InpSection::REPORT, "Foo YES", 203, "Foo"},
        {InpSection::REPORT, "Pressure OFTEN 3", 203, "OFTEN"},
        {InpSection::REPORT, "Page 0", 0, ""},
        {InpSection::REPORT, "FILE out.rpt", 0, ""},
        {InpSection::REPORT, "SUMMARY MAYBE", 0, ""},
        {InpSection::REPORT, "MESSAGES NO", 0, ""},
    };
    for (const auto& c : cases) {
        // The std::string operand makes + join text; the result names section and line in a
        // failure message, since the same loop serves three sections.
        const std::string where = InpSection::keywords[c.section] + std::string("] ") + c.line;
        EXPECT_EQ(readLine(c.section, c.line), c.code) << where;
        // An accepted line leaves the token unchecked, so nothing here relies on what it holds
        // after success.
        if (c.code != 0) {
            EXPECT_EQ(lineToken, c.token) << where;
        }
    }
}

// Each line alone on the base network, then the option it should have set.
TEST_F(OptionTimeReportSections, OptionKeywordsCurrentAndLegacy) {
    struct IndexCase {
        const char* line;
        Options::IndexOption option;
        int value;
    };
    // Names are stored as zero-based positions: PAT1 gives 0 and J2, the second node, gives 1. The
    // row "UNBALANCED CONTINUE 10" checks the choice of CONTINUE only, not the 10.
    const IndexCase indexCases[] = {
        {"UNITS LPS", Options::FLOW_UNITS, Options::LPS},
        {"FLOW_UNITS lps", Options::FLOW_UNITS, Options::LPS},
        {"units cmh", Options::FLOW_UNITS, Options::CMH},
        {"PRESSURE_UNITS PKA", Options::PRESSURE_UNITS, Options::KPA},
        {"PRESSURE meters", Options::PRESSURE_UNITS, Options::METERS},
        {"TRIALS 40", Options::MAX_TRIALS, 40},
        {"UNBALANCED CONTINUE 10", Options::IF_UNBALANCED, Options::CONTINUE},
        {"IF_UNBALANCED STOP", Options::IF_UNBALANCED, Options::STOP},
        {"PATTERN PAT1", Options::DEMAND_PATTERN, 0},
        {"TRACE_NODE J2", Options::TRACE_NODE, 1},
    };
    for (const auto& c : indexCases) {
        // A refused line stops the whole test here and the rows after it are not run, whereas a
        // wrong value below is reported and the loop goes on.
        ASSERT_EQ(readLine(InpSection::OPTION, c.line), 0) << c.line;
        EXPECT_EQ(network->options.indexOption(c.option), c.value) << c.line;
    }
    struct ValueCase {
        const char* line;
        Options::ValueOption option;
        double value;
    };
    // The two viscosity rows differ in scale: SPECIFIC_VISCOSITY 2 is stored as 2 * 1.1e-5 =
    // 2.2e-5, while VISCOSITY 0.0005 is stored unchanged.
    const ValueCase valueCases[] = {
        {"SPECIFIC GRAVITY 0.98", Options::SPEC_GRAVITY, 0.98},
        {"SPECIFIC_VISCOSITY 2", Options::KIN_VISCOSITY, 2 * 1.1e-5},
        {"VISCOSITY 0.0005", Options::KIN_VISCOSITY, 0.0005},
        {"DEMAND MULTIPLIER 1.5", Options::DEMAND_MULTIPLIER, 1.5},
        {"EMITTER EXPONENT 0.6", Options::EMITTER_EXPONENT, 0.6},
        {"ACCURACY 0.01", Options::RELATIVE_ACCURACY, 0.01},
        {"TOLERANCE 0.05", Options::QUAL_TOLERANCE, 0.05},
        {"MINIMUM_PRESSURE 5", Options::MINIMUM_PRESSURE, 5},
        {"LEAKAGE_COEFF1 0.1", Options::LEAKAGE_COEFF1, 0.1},
    };
    for (const auto& c : valueCases) {
        ASSERT_EQ(readLine(InpSection::OPTION, c.line), 0) << c.line;
        // Compares with a tolerance of a few units in the last place, so a rounded product such as
        // the viscosity one does not fail.
        EXPECT_DOUBLE_EQ(network->options.valueOption(c.option), c.value) << c.line;
    }
    struct TextCase {
        const char* line;
        Options::StringOption option;
        const char* value;
    };
    const TextCase textCases[] = {
        {"HEADLOSS D-W", Options::HEADLOSS_MODEL, "D-W"},
        {"HEADLOSS_MODEL C-M", Options::HEADLOSS_MODEL, "C-M"},
        {"DEMAND_MODEL POWER", Options::DEMAND_MODEL, "POWER"},
        {"LEAKAGE_MODEL FAVAD", Options::LEAKAGE_MODEL, "FAVAD"},
    };
    for (const auto& c : textCases) {
        ASSERT_EQ(readLine(InpSection::OPTION, c.line), 0) << c.line;
        EXPECT_EQ(network->options.stringOption(c.option), c.value) << c.line;
    }
}

TEST_F(OptionTimeReportSections, QualityOption) {
    struct Case {
        const char* line;
        const char* model;
        const char* name;
        int type;
        int units;
    };
    // One QUALITY line sets model, name, type and units together. An unrecognised first word is
    // taken as the name of a chemical: "Chlorine mg/L" gives model CHEMICAL and keeps the name in
    // the letter case of the file. The bare word chemical gets the units MGL, and NONE discards
    // units that follow it.
    const Case cases[] = {
        {"QUALITY none", "NONE", "NONE", Options::NOQUAL, Options::NOUNITS},
        {"QUALITY Age", "AGE", "AGE", Options::AGE, Options::HRS},
        {"QUALITY TRACE J2", "TRACE", "TRACE", Options::TRACE, Options::PCNT},
        {"QUALITY chemical", "CHEMICAL", "CHEMICAL", Options::CHEM, Options::MGL},
        {"QUALITY Chlorine mg/L", "CHEMICAL", "Chlorine", Options::CHEM, Options::MGL},
        {"QUALITY chlorine UG/L", "CHEMICAL", "chlorine", Options::CHEM, Options::UGL},
        {"QUALITY NONE mg/L", "NONE", "NONE", Options::NOQUAL, Options::NOUNITS},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(readLine(InpSection::OPTION, c.line), 0) << c.line;
        const Options& o = network->options;
        EXPECT_EQ(o.stringOption(Options::QUAL_MODEL), c.model) << c.line;
        EXPECT_EQ(o.stringOption(Options::QUAL_NAME), c.name) << c.line;
        EXPECT_EQ(o.indexOption(Options::QUAL_TYPE), c.type) << c.line;
        EXPECT_EQ(o.indexOption(Options::QUAL_UNITS), c.units) << c.line;
    }
    // Read again because the last row of the loop chose NONE; a TRACE line must also record its
    // node, both as an index and as a name.
    ASSERT_EQ(readLine(InpSection::OPTION, "QUALITY TRACE J2"), 0);
    EXPECT_EQ(network->options.indexOption(Options::TRACE_NODE), 1);
    EXPECT_EQ(network->options.stringOption(Options::TRACE_NODE_NAME), "J2");
}

TEST_F(OptionTimeReportSections, TimeLines) {
    struct Case {
        const char* line;
        Options::TimeOption option;
        int seconds;
    };
    // A number without a unit counts as hours: 24 gives 24 * 3600 = 86400. Clock forms are hours,
    // minutes and optional seconds, so 1:00:30 gives 3600 + 30 = 3630. With AM and PM, 6 PM is 18
    // * 3600 = 64800 and 12 am is 0.
    const Case cases[] = {
        {"DURATION 24", Options::TOTAL_DURATION, 86400},
        {"Duration 24 HOURS", Options::TOTAL_DURATION, 86400},
        {"TOTAL DURATION 2 days", Options::TOTAL_DURATION, 172800},
        {"HYDRAULIC TIMESTEP 0:30", Options::HYD_STEP, 1800},
        {"QUALITY TIMESTEP 5 MIN", Options::QUAL_STEP, 300},
        {"PATTERN TIMESTEP 2:00", Options::PATTERN_STEP, 7200},
        {"PATTERN START 1:00:30", Options::PATTERN_START, 3630},
        {"REPORT TIMESTEP 900 SEC", Options::REPORT_STEP, 900},
        {"REPORT START 3", Options::REPORT_START, 10800},
        {"RULE TIMESTEP 0:06", Options::RULE_STEP, 360},
        {"START CLOCKTIME 6 PM", Options::START_TIME, 64800},
        {"Start ClockTime 12 am", Options::START_TIME, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(readLine(InpSection::TIME, c.line), 0) << c.line;
        EXPECT_EQ(network->options.timeOption(c.option), c.seconds) << c.line;
    }
}

TEST_F(OptionTimeReportSections, ReportFlagsAndElements) {
    // No TRIALS line is present, so the trials flag checked below can only come from STATUS FULL.
    ASSERT_EQ(read(std::string(BASE) + "[REPORT]\nSTATUS FULL\nSUMMARY NO\nENERGY YES\n"
                                       "NODES ALL\nLINKS P1 V1\n"),
              0);
    const Options& o = network->options;
    EXPECT_EQ(o.indexOption(Options::REPORT_STATUS), 1);
    EXPECT_EQ(o.indexOption(Options::REPORT_TRIALS), 1);
    EXPECT_EQ(o.indexOption(Options::REPORT_SUMMARY), 0);
    EXPECT_EQ(o.indexOption(Options::REPORT_ENERGY), 1);
    EXPECT_EQ(o.indexOption(Options::REPORT_NODES), Options::ALL);
    // Naming links marks each link's own report flag and leaves the option at NONE; only the word
    // ALL is stored in the option, as NODES shows above.
    EXPECT_EQ(o.indexOption(Options::REPORT_LINKS), Options::NONE) << "a list keeps the choice";
    EXPECT_TRUE(network->findLink("P1")->report);
    EXPECT_TRUE(network->findLink("V1")->report);
    EXPECT_FALSE(network->findLink("PU1")->report);

    // STATUS NO follows TRIALS YES on purpose of order: it must clear the status flag without
    // clearing the trials flag. The checks go through network again instead of o, so they hold
    // even if the read puts another network in place.
    ASSERT_EQ(read(std::string(BASE) + "[REPORT]\nNODES J1 J2\nTRIALS YES\nSTATUS NO\n"), 0);
    EXPECT_TRUE(network->findNode("J1")->report);
    EXPECT_TRUE(network->findNode("J2")->report);
    EXPECT_FALSE(network->findNode("R1")->report);
    EXPECT_EQ(network->options.indexOption(Options::REPORT_NODES), Options::NONE);
    EXPECT_EQ(network->options.indexOption(Options::REPORT_TRIALS), 1);
    EXPECT_EQ(network->options.indexOption(Options::REPORT_STATUS), 0);
}

// FULL is a word of the STATUS line only: on another flag's line it is no value, and the
// trial and status lines stay as they were.
TEST_F(OptionTimeReportSections, FullTurnsOnTrialsOnlyOnTheStatusLine) {
    ASSERT_EQ(read(BASE), 0);
    // A copy, not a reference, so the reads in the loop cannot change the baseline.
    const Options before = network->options;
    for (const char* line : {"SUMMARY FULL", "ENERGY FULL"}) {
        // The line is still accepted with code 0; the unknown value is ignored rather than
        // refused.
        ASSERT_EQ(read(std::string(BASE) + "[REPORT]\n" + line + "\n"), 0) << line;
        // Includes the flag that the line itself names, which must keep its value as well.
        for (const auto option : {Options::REPORT_TRIALS, Options::REPORT_STATUS,
                                  Options::REPORT_SUMMARY, Options::REPORT_ENERGY})
            EXPECT_EQ(network->options.indexOption(option), before.indexOption(option))
                << line << " " << option;
    }
}

TEST_F(OptionTimeReportSections, ReportFields) {
    ASSERT_EQ(read(std::string(BASE) + "[REPORT]\nPressure PRECISION 2\nFlow YES\nHEADLOSS YES\n"
                                       "Velocity BELOW 0.5\nVelocity ABOVE 3\nElevation NO\n"),
              0);
    // The checks below address fields by position: node fields 0, 1 and 2 are Elevation, Head and
    // Pressure, link fields 2 and 4 are Flow Rate and Velocity. Reordering the table means
    // changing these indexes.
    const ResultFieldTable& table = network->options.reportFields;
    EXPECT_EQ(table.nodeFields[2].precision, 2);
    EXPECT_TRUE(table.linkFields[2].enabled) << "Flow selects Flow Rate";
    EXPECT_TRUE(table.nodeFields[1].enabled) << "HEADLOSS selects the node field Head";
    // BELOW sets the lower limit and ABOVE the upper one. The two Velocity lines add up, so the
    // second must not reset the limit set by the first.
    EXPECT_DOUBLE_EQ(table.linkFields[4].lowerLimit, 0.5);
    EXPECT_DOUBLE_EQ(table.linkFields[4].upperLimit, 3.0);
    EXPECT_FALSE(table.nodeFields[0].enabled);
}

} // namespace
