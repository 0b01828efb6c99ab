/*
 * Checks how Options stores, validates and writes out its settings. Values go in through setters,
 * some of which return 0 or an error code, and come back through typed getters, the report fields,
 * or the text of an options section. A table row that changes options works on its own Options, so
 * an expected value is either a default or the effect of that row's calls. Pattern and node names
 * are resolved to indexes through a Network, whose elements must be added first. The text tests
 * compare the output with lines built by the local helper.
 */
#include <gtest/gtest.h>

#include <string>

#include "Network.h"
#include "Options.h"
#include "Pattern.h"
#include "TextUtilities.h"

namespace {

// A line of the option texts: the keyword padded to 26 columns, then the value.
std::string line(const std::string& keyword, const std::string& value) {
    // The keyword may have at most 26 characters, since the unsigned subtraction would wrap for a
    // longer one. FLOW_UNITS has 10, so 16 blanks follow and GPM starts in the 27th column.
    return keyword + std::string(26 - keyword.size(), ' ') + value + "\n";
}

// Counts the entries before the null pointer that ends a keyword table; a table without that null
// would be read past its end.
int tableLength(const char* const* table) {
    int n = 0;
    while (table[n]) ++n;
    return n;
}

TEST(OptionsTest, Defaults) {
    Options o;
    EXPECT_EQ(o.stringOption(Options::HEADLOSS_MODEL), "H-W");
    EXPECT_EQ(o.stringOption(Options::DEMAND_MODEL), "FIXED");
    EXPECT_EQ(o.stringOption(Options::LEAKAGE_MODEL), "NONE");
    EXPECT_EQ(o.stringOption(Options::HYD_SOLVER), "GGA");
    EXPECT_EQ(o.stringOption(Options::STEP_SIZING), "FULL");
    EXPECT_EQ(o.stringOption(Options::MATRIX_SOLVER), "SPARSPAK");
    EXPECT_EQ(o.stringOption(Options::QUAL_MODEL), "NONE");
    EXPECT_EQ(o.stringOption(Options::QUAL_NAME), "Chemical");
    EXPECT_EQ(o.stringOption(Options::QUAL_UNITS_NAME), "MG/L");
    EXPECT_EQ(o.stringOption(Options::OUT_FILE_NAME), "");
    EXPECT_EQ(o.indexOption(Options::FLOW_UNITS), Options::GPM);
    EXPECT_EQ(o.indexOption(Options::MAX_TRIALS), 100);
    EXPECT_EQ(o.indexOption(Options::DEMAND_PATTERN), -1);
    EXPECT_EQ(o.indexOption(Options::ENERGY_PRICE_PATTERN), -1);
    EXPECT_EQ(o.indexOption(Options::TRACE_NODE), -1);
    EXPECT_EQ(o.indexOption(Options::QUAL_UNITS), Options::MGL);
    EXPECT_EQ(o.indexOption(Options::REPORT_SUMMARY), 1);
    EXPECT_DOUBLE_EQ(o.valueOption(Options::KIN_VISCOSITY), 1.1e-5);
    EXPECT_DOUBLE_EQ(o.valueOption(Options::MOLEC_DIFFUSIVITY), 1.3e-8);
    EXPECT_DOUBLE_EQ(o.valueOption(Options::QUAL_TOLERANCE), 0.01);
    EXPECT_DOUBLE_EQ(o.valueOption(Options::PUMP_EFFICIENCY), 75.0) << "a percent";
    EXPECT_EQ(o.timeOption(Options::HYD_STEP), 3600);
    EXPECT_EQ(o.timeOption(Options::QUAL_STEP), 300);
    EXPECT_EQ(o.timeOption(Options::RULE_STEP), 300);
    EXPECT_EQ(o.timeOption(Options::PATTERN_STEP), 3600);
    EXPECT_EQ(o.timeOption(Options::REPORT_STEP), 3600);
    EXPECT_EQ(o.timeOption(Options::TOTAL_DURATION), 0);
    EXPECT_EQ(o.timeOption(Options::REPORT_STATISTIC), 0);

    const char* nodeNames[] = {"Elevation", "Head",    "Pressure", "Demand",
                               "Deficit",   "Outflow", "Quality"};
    const char* linkNames[] = {"Length",    "Diameter", "Flow Rate", "Leakage", "Velocity",
                               "Head Loss", "State",    "Setting",   "Quality"};
    // One loop walks both tables, the node fields first. With seven node names, i = 7 is link
    // field 0, Length. The two name arrays need as many entries as NODE_FIELDS and LINK_FIELDS, or
    // the indexing runs past them.
    for (int i = 0; i < ResultFieldTable::NODE_FIELDS + ResultFieldTable::LINK_FIELDS; ++i) {
        const bool isNode = i < ResultFieldTable::NODE_FIELDS;
        const ResultField& f = isNode
                                   ? o.reportFields.nodeFields[i]
                                   : o.reportFields.linkFields[i - ResultFieldTable::NODE_FIELDS];
        EXPECT_EQ(f.name, isNode ? nodeNames[i] : linkNames[i - ResultFieldTable::NODE_FIELDS]);
        EXPECT_FALSE(f.enabled) << f.name;
        EXPECT_EQ(f.precision, 3) << f.name;
        EXPECT_EQ(f.lowerLimit, 2.2250738585072014e-308) << f.name;
        EXPECT_EQ(f.upperLimit, 1.7976931348623157e308) << f.name;
    }
}

// Changes options of several kinds and a report field, resets, and sees what returns to its
// default. The report statistic is the one time option here that keeps its value, 5.
TEST(OptionsTest, SetDefaultsRestoresEverythingButTheStatistic) {
    Options o;
    o.setStringOption(Options::HEADLOSS_MODEL, "D-W");
    o.setIndexOption(Options::MAX_TRIALS, 7);
    o.setValueOption(Options::SPEC_GRAVITY, 2.0);
    o.setTimeOption(Options::HYD_STEP, 60);
    o.setTimeOption(Options::REPORT_STATISTIC, 5);
    o.setReportFieldOption(0, 1, 1, 6, 1.0, 2.0);
    o.reportFields.nodeFields[1].units = "ft";
    o.setDefaults();
    EXPECT_EQ(o.stringOption(Options::HEADLOSS_MODEL), "H-W");
    EXPECT_EQ(o.indexOption(Options::MAX_TRIALS), 100);
    EXPECT_EQ(o.valueOption(Options::SPEC_GRAVITY), 1.0);
    EXPECT_EQ(o.timeOption(Options::HYD_STEP), 3600);
    EXPECT_EQ(o.timeOption(Options::REPORT_STATISTIC), 5);
    const ResultField& head = o.reportFields.nodeFields[1];
    EXPECT_EQ(head.precision, 3);
    EXPECT_EQ(head.upperLimit, 1.7976931348623157e308);
    // Resetting the limits leaves the selection and the units as they are.
    EXPECT_TRUE(head.enabled);
    EXPECT_EQ(head.units, "ft");
}

// The option enumerators serve as positions in these tables, so a keyword added or moved without
// its enumerator would shift the ones after it. Equal lengths catch a missing entry; the sampled
// keywords catch a shifted or swapped one among them.
TEST(OptionsTest, KeywordTablesLineUpWithTheOptions) {
    using TextUtilities::findKeyword;
    EXPECT_EQ(tableLength(Options::stringOptionKeywords), Options::MAX_STRING_OPTIONS);
    EXPECT_EQ(tableLength(Options::indexOptionKeywords), Options::MAX_INDEX_OPTIONS);
    EXPECT_EQ(tableLength(Options::valueOptionKeywords), Options::MAX_VALUE_OPTIONS);
    EXPECT_EQ(tableLength(Options::timeOptionKeywords), Options::MAX_TIME_OPTIONS);
    EXPECT_EQ(tableLength(Options::flowUnitsKeywords), 10);
    EXPECT_EQ(tableLength(ResultFieldTable::nodeFieldNames), ResultFieldTable::NODE_FIELDS);
    EXPECT_EQ(tableLength(ResultFieldTable::linkFieldNames), ResultFieldTable::LINK_FIELDS);

    struct Case {
        const char* const* table;
        const char* keyword;
        int code;
    };
    const Case cases[] = {
        {Options::stringOptionKeywords, "QUALITY_UNITS", Options::QUAL_UNITS_NAME},
        {Options::stringOptionKeywords, "HYDRAULICS_FILE", Options::HYD_FILE_NAME},
        {Options::stringOptionKeywords, "DEMAND_PATTERN", -1},
        {Options::indexOptionKeywords, "DEMAND_PATTERN", Options::DEMAND_PATTERN},
        {Options::indexOptionKeywords, "MAXIMUM_TRIALS", Options::MAX_TRIALS},
        {Options::indexOptionKeywords, "TRACE_NODE", Options::TRACE_NODE},
        {Options::valueOptionKeywords, "SPECIFIC_VISCOSITY", Options::KIN_VISCOSITY},
        {Options::valueOptionKeywords, "QUALITY_TOLERANCE", Options::QUAL_TOLERANCE},
        {Options::timeOptionKeywords, "START_CLOCKTIME", Options::START_TIME},
        {Options::timeOptionKeywords, "REPORT_STATISTIC", Options::REPORT_STATISTIC},
        {Options::flowUnitsKeywords, "CMD", Options::CMD},
        {Options::pressureUnitsKeywords, "PKA", Options::KPA},
        {Options::qualUnitsKeywords, "UG/L", Options::UGL},
    };
    for (const Case& c : cases) EXPECT_EQ(findKeyword(c.keyword, c.table), c.code) << c.keyword;
}

// Sets one option per row and checks the returned code, a text read back, and the quality type and
// units. The last two are checked for rows about other options too, where they must keep 0 and 3.
TEST(OptionsTest, SetStringOption) {
    struct Case {
        Options::StringOption option;
        const char* text;
        int code;
        Options::StringOption readBack;
        const char* expected;
        int qualType;
        int qualUnits;
    };
    // Keywords are matched by case: h-w and power return 3 and leave the default. Text that is no
    // known QUAL_MODEL is taken as the name of a chemical, so Fluoride gives the model CHEMICAL
    // and type 3, and so does age in lower case, while AGE gives type 1 and units 1. UG/L moves
    // the units to 4, but the unit name still reads MG/L. Some options, such as HYD_SOLVER and
    // OUT_FILE_NAME, return 0 and keep their old text.
    const Case cases[] = {
        {Options::HEADLOSS_MODEL, "h-w", 3, Options::HEADLOSS_MODEL, "H-W", 0, 3},
        {Options::HEADLOSS_MODEL, "D-W", 0, Options::HEADLOSS_MODEL, "D-W", 0, 3},
        {Options::DEMAND_MODEL, "POWER", 0, Options::DEMAND_MODEL, "POWER", 0, 3},
        {Options::DEMAND_MODEL, "power", 3, Options::DEMAND_MODEL, "FIXED", 0, 3},
        {Options::LEAKAGE_MODEL, "FAVAD", 0, Options::LEAKAGE_MODEL, "FAVAD", 0, 3},
        {Options::LEAKAGE_MODEL, "LEAK", 3, Options::LEAKAGE_MODEL, "NONE", 0, 3},
        {Options::STEP_SIZING, "LINESEARCH", 0, Options::STEP_SIZING, "LINESEARCH", 0, 3},
        {Options::STEP_SIZING, "FAST", 3, Options::STEP_SIZING, "FULL", 0, 3},
        {Options::QUAL_MODEL, "Fluoride", 0, Options::QUAL_MODEL, "CHEMICAL", 3, 3},
        {Options::QUAL_MODEL, "Fluoride", 0, Options::QUAL_NAME, "Fluoride", 3, 3},
        {Options::QUAL_MODEL, "AGE", 0, Options::QUAL_NAME, "AGE", 1, 1},
        {Options::QUAL_MODEL, "TRACE", 0, Options::QUAL_MODEL, "TRACE", 2, 2},
        {Options::QUAL_MODEL, "NONE", 0, Options::QUAL_NAME, "NONE", 0, 0},
        {Options::QUAL_MODEL, "CHEMICAL", 0, Options::QUAL_NAME, "Chemical", 3, 3},
        {Options::QUAL_MODEL, "age", 0, Options::QUAL_NAME, "age", 3, 3},
        {Options::QUAL_UNITS_NAME, "UG/L", 0, Options::QUAL_UNITS_NAME, "MG/L", 0, 4},
        {Options::QUAL_UNITS_NAME, "HRS", 0, Options::QUAL_UNITS_NAME, "MG/L", 0, 3},
        {Options::QUAL_UNITS_NAME, "", 0, Options::QUAL_UNITS_NAME, "MG/L", 0, 3},
        {Options::QUAL_UNITS_NAME, "ug/l", 3, Options::QUAL_UNITS_NAME, "MG/L", 0, 3},
        {Options::QUAL_NAME, "Chlorine", 0, Options::QUAL_NAME, "Chlorine", 0, 3},
        {Options::TRACE_NODE_NAME, "N1", 0, Options::TRACE_NODE_NAME, "N1", 0, 3},
        {Options::OUT_FILE_NAME, "x", 0, Options::OUT_FILE_NAME, "", 0, 3},
        {Options::RPT_FILE_NAME, "x", 0, Options::RPT_FILE_NAME, "", 0, 3},
        {Options::HYD_SOLVER, "X", 0, Options::HYD_SOLVER, "GGA", 0, 3},
        {Options::MATRIX_SOLVER, "X", 0, Options::MATRIX_SOLVER, "SPARSPAK", 0, 3},
        {Options::DEMAND_PATTERN_NAME, "P1", 0, Options::DEMAND_PATTERN_NAME, "", 0, 3},
    };
    for (const Case& c : cases) {
        Options o;
        const std::string what = std::to_string(c.option) + " " + c.text;
        EXPECT_EQ(o.setStringOption(c.option, c.text), c.code) << what;
        EXPECT_EQ(o.stringOption(c.readBack), c.expected) << what;
        EXPECT_EQ(o.indexOption(Options::QUAL_TYPE), c.qualType) << what;
        EXPECT_EQ(o.indexOption(Options::QUAL_UNITS), c.qualUnits) << what;
    }
}

TEST(OptionsTest, SetIndexOptionByText) {
    Network net;
    // Two of each are added so that P1 and N1 sit at index 1, which cannot be mistaken for the
    // unset -1 or for a plain 0.
    ASSERT_TRUE(net.addElement(Element::PATTERN, Pattern::FIXED_PATTERN, "P0"));
    ASSERT_TRUE(net.addElement(Element::PATTERN, Pattern::FIXED_PATTERN, "P1"));
    ASSERT_TRUE(net.addElement(Element::NODE, 0, "N0"));
    ASSERT_TRUE(net.addElement(Element::NODE, 0, "N1"));

    struct Case {
        Options::IndexOption option;
        const char* text;
        bool withNetwork;
        int code;
        int value;
    };
    // Unit and IF_UNBALANCED keywords are accepted in lower or mixed case, but pattern names are
    // not: p1 finds nothing. MAX_TRIALS takes a positive whole number, so 40.0 becomes 40, while
    // 40.7, 40x, 0 and a number too large for an int return 6 and leave 100. An unknown pattern
    // returns 0 with index -1, but an unknown node returns 5, as does a name given without a
    // network. QUAL_TYPE and REPORT_NODES return 0 here and keep their value.
    const Case cases[] = {
        {Options::FLOW_UNITS, "lps", true, 0, Options::LPS},
        {Options::FLOW_UNITS, "CMD", true, 0, Options::CMD},
        {Options::FLOW_UNITS, "liters", true, 3, Options::GPM},
        {Options::PRESSURE_UNITS, "kpa", true, 3, Options::PSI},
        {Options::PRESSURE_UNITS, "pka", true, 0, Options::KPA},
        {Options::PRESSURE_UNITS, "Meters", true, 0, Options::METERS},
        {Options::IF_UNBALANCED, "continue", true, 0, Options::CONTINUE},
        {Options::IF_UNBALANCED, "GO", true, 3, Options::STOP},
        {Options::MAX_TRIALS, "-5", true, 6, 100},
        {Options::MAX_TRIALS, "0", true, 6, 100},
        {Options::MAX_TRIALS, "abc", true, 6, 100},
        {Options::MAX_TRIALS, "40.7", true, 6, 100},
        {Options::MAX_TRIALS, "40.0", true, 0, 40},
        {Options::MAX_TRIALS, "40x", true, 6, 100},
        {Options::MAX_TRIALS, "99999999999", true, 6, 100},
        {Options::DEMAND_PATTERN, "P1", true, 0, 1},
        {Options::DEMAND_PATTERN, "P9", true, 0, -1},
        {Options::DEMAND_PATTERN, "p1", true, 0, -1},
        {Options::DEMAND_PATTERN, "P1", false, 5, -1},
        {Options::TRACE_NODE, "N1", true, 0, 1},
        {Options::TRACE_NODE, "N9", true, 5, -1},
        {Options::TRACE_NODE, "N1", false, 5, -1},
        {Options::QUAL_TYPE, "3", true, 0, Options::NOQUAL},
        {Options::REPORT_NODES, "ALL", true, 0, Options::NONE},
    };
    for (const Case& c : cases) {
        Options o;
        const std::string what = std::to_string(c.option) + " " + c.text;
        EXPECT_EQ(o.setIndexOptionByText(c.option, c.text, c.withNetwork ? &net : nullptr), c.code)
            << what;
        EXPECT_EQ(o.indexOption(c.option), c.value) << what;
    }

    Options o;
    o.setIndexOptionByText(Options::DEMAND_PATTERN, "P1", &net);
    o.setIndexOptionByText(Options::TRACE_NODE, "N1", &net);
    EXPECT_EQ(o.stringOption(Options::DEMAND_PATTERN_NAME), "P1");
    EXPECT_EQ(o.stringOption(Options::TRACE_NODE_NAME), "N1");
    // Both calls are refused, the first for lack of a network and the second for an unknown node,
    // and must not disturb the names that the successful lookups recorded.
    o.setIndexOptionByText(Options::DEMAND_PATTERN, "P1", nullptr);
    o.setIndexOptionByText(Options::TRACE_NODE, "N9", &net);
    EXPECT_EQ(o.stringOption(Options::DEMAND_PATTERN_NAME), "P1");
    EXPECT_EQ(o.stringOption(Options::TRACE_NODE_NAME), "N1");
}

// Viscosity and diffusivity can be given in two ways, and setValueOption tells them apart by size;
// the other options in the table are stored as given.
TEST(OptionsTest, SetValueOption) {
    struct Case {
        Options::ValueOption option;
        double given, stored;
    };
    // A larger figure is a multiple of the default: viscosity 2.0 becomes 2.0 x 1.1e-5 = 2.2e-5. A
    // small one is taken as the absolute value, and 0.001 itself still counts as small. Specific
    // gravity 1000 and a bulk coefficient of -0.5 come back unchanged, so neither scaling nor a
    // sign check applies to them.
    const Case cases[] = {
        {Options::KIN_VISCOSITY, 1.0, 1.1e-5},     {Options::KIN_VISCOSITY, 2.0, 2.2e-5},
        {Options::KIN_VISCOSITY, 0.001, 0.001},    {Options::KIN_VISCOSITY, 0.0005, 0.0005},
        {Options::MOLEC_DIFFUSIVITY, 1.0, 1.3e-8}, {Options::MOLEC_DIFFUSIVITY, 0.0005, 0.0005},
        {Options::SPEC_GRAVITY, 1000.0, 1000.0},   {Options::PUMP_EFFICIENCY, 80.0, 80.0},
        {Options::BULK_COEFF, -0.5, -0.5},
    };
    for (const Case& c : cases) {
        Options o;
        o.setValueOption(c.option, c.given);
        EXPECT_DOUBLE_EQ(o.valueOption(c.option), c.stored) << c.option << " " << c.given;
    }
}

TEST(OptionsTest, AdjustOptions) {
    struct Case {
        const char* what;
        int duration, reportStart, hydStep, qualStep, ruleStep, qualType, trials;
        int reportStartAfter, qualStepAfter, ruleStepAfter, qualTypeAfter, statusAfter;
    };
    // A report start of 7200 in a run of 3600 falls back to 0, but 3600 in a run of 7200 stays. A
    // duration of 0 turns quality off. Quality and rule steps are cut to the hydraulic step: with
    // 200, both go from 300 to 200, and with 600, a quality step of 900 becomes 600. Asking for
    // trials switches status on.
    const Case cases[] = {
        {"report start after the end", 3600, 7200, 3600, 300, 300, 3, 0, 0, 300, 300, 3, 0},
        {"report start within the run", 7200, 3600, 3600, 300, 300, 3, 0, 3600, 300, 300, 3, 0},
        {"single period: no quality", 0, 0, 3600, 300, 300, 3, 0, 0, 300, 300, 0, 0},
        {"quality step above the hydraulic step", 3600, 0, 600, 900, 300, 0, 0, 0, 600, 300, 0, 0},
        {"rule step above the hydraulic step", 3600, 0, 200, 300, 300, 0, 0, 0, 200, 200, 0, 0},
        {"trials imply status", 3600, 0, 3600, 300, 300, 0, 1, 0, 300, 300, 0, 1},
    };
    for (const Case& c : cases) {
        Options o;
        o.setTimeOption(Options::TOTAL_DURATION, c.duration);
        o.setTimeOption(Options::REPORT_START, c.reportStart);
        o.setTimeOption(Options::HYD_STEP, c.hydStep);
        o.setTimeOption(Options::QUAL_STEP, c.qualStep);
        o.setTimeOption(Options::RULE_STEP, c.ruleStep);
        o.setIndexOption(Options::QUAL_TYPE, c.qualType);
        o.setIndexOption(Options::REPORT_TRIALS, c.trials);
        // Called once the whole set is in place, because its results depend on pairs of options,
        // such as the quality step and the hydraulic step.
        o.adjustOptions();
        EXPECT_EQ(o.timeOption(Options::REPORT_START), c.reportStartAfter) << c.what;
        EXPECT_EQ(o.timeOption(Options::QUAL_STEP), c.qualStepAfter) << c.what;
        EXPECT_EQ(o.timeOption(Options::RULE_STEP), c.ruleStepAfter) << c.what;
        EXPECT_EQ(o.indexOption(Options::QUAL_TYPE), c.qualTypeAfter) << c.what;
        EXPECT_EQ(o.indexOption(Options::REPORT_STATUS), c.statusAfter) << c.what;
    }
}

// Covers partial updates: a negative precision or limit leaves the old value, while 0 is a real
// value and is stored. A kind or field out of range makes the whole call do nothing.
TEST(OptionsTest, SetReportFieldOption) {
    const double smallest = 2.2250738585072014e-308, largest = 1.7976931348623157e308;
    struct Case {
        const char* what;
        int kind, field, enabled, precision;
        double lower, upper;
        // This flag and checked say which field to look at afterwards. For an ignored call that is
        // field 0 of one table, since the field addressed does not exist.
        bool isNode;
        int checked;
        bool enabledAfter;
        int precisionAfter;
        double lowerAfter, upperAfter;
    };
    const Case cases[] = {
        {"link quality: enable and upper limit", 1, 8, 1, -1, -1, 50, false, 8, true, 3, smallest,
         50},
        {"node pressure: all items", 0, 2, 0, 2, 0.5, 0, true, 2, false, 2, 0.5, 0},
        {"enabled takes any non-zero", 0, 0, 7, -1, -1, -1, true, 0, true, 3, smallest, largest},
        {"kind 2 is ignored", 2, 0, 1, 5, 1, 1, true, 0, false, 3, smallest, largest},
        {"node field 7 is ignored", 0, 7, 1, 5, 1, 1, false, 0, false, 3, smallest, largest},
        {"negative field is ignored", 1, -1, 1, 5, 1, 1, false, 0, false, 3, smallest, largest},
    };
    for (const Case& c : cases) {
        Options o;
        o.setReportFieldOption(c.kind, c.field, c.enabled, c.precision, c.lower, c.upper);
        const ResultField& f =
            c.isNode ? o.reportFields.nodeFields[c.checked] : o.reportFields.linkFields[c.checked];
        EXPECT_EQ(f.enabled, c.enabledAfter) << c.what;
        EXPECT_EQ(f.precision, c.precisionAfter) << c.what;
        EXPECT_EQ(f.lowerLimit, c.lowerAfter) << c.what;
        EXPECT_EQ(f.upperLimit, c.upperAfter) << c.what;
        // Nothing else moved.
        int enabledCount = 0;
        // Each enabled flag adds 0 or 1, so the sum over both tables shows whether a field other
        // than the checked one was switched on.
        for (const ResultField& g : o.reportFields.nodeFields) enabledCount += g.enabled;
        for (const ResultField& g : o.reportFields.linkFields) enabledCount += g.enabled;
        EXPECT_EQ(enabledCount, c.enabledAfter ? 1 : 0) << c.what;
    }
}

TEST(OptionsTest, HydraulicOptionsTextOnDefaults) {
    Options o;
    const std::string text = o.hydraulicOptionsText();
    // Compared with a plain literal, so the column layout is checked independently of the helper:
    // 26 columns, three letters and the newline make 30 characters.
    EXPECT_EQ(text.substr(0, 30), "FLOW_UNITS                GPM\n");
    // Equality of the whole text fixes the order of the lines and the blank ones after each group.
    // Viscosity reads 1.0000 because it is written relative to 1.1e-5, and there is no
    // RELATIVE_ACCURACY line while that option is at its default.
    EXPECT_EQ(text, line("FLOW_UNITS", "GPM") + line("PRESSURE_UNITS", "PSI") +
                        line("HEADLOSS_MODEL", "H-W") + line("SPECIFIC_GRAVITY", "1.0000") +
                        line("SPECIFIC_VISCOSITY", "1.0000") + "\n" +
                        line("MAXIMUM_TRIALS", "100") + line("HEAD_TOLERANCE", "0.0000") +
                        line("FLOW_TOLERANCE", "0.0000") + line("FLOW_CHANGE_LIMIT", "0.0000") +
                        line("TIME_WEIGHT", "0.0000") + line("STEP_SIZING", "FULL") +
                        line("IF_UNBALANCED", "STOP") + "\n");
}

TEST(OptionsTest, HydraulicOptionsTextWithValuesSet) {
    Options o;
    o.setIndexOptionByText(Options::FLOW_UNITS, "LPS", nullptr);
    o.setIndexOptionByText(Options::PRESSURE_UNITS, "PKA", nullptr);
    o.setIndexOptionByText(Options::IF_UNBALANCED, "CONTINUE", nullptr);
    o.setValueOption(Options::KIN_VISCOSITY, 0.5); // relative: 0.5 x 1.1e-5
    o.setValueOption(Options::RELATIVE_ACCURACY, 0.001);
    o.setValueOption(Options::HEAD_TOLERANCE, 0.00004); // finer than four decimals
    const std::string text = o.hydraulicOptionsText();
    EXPECT_NE(text.find(line("FLOW_UNITS", "LPS")), std::string::npos);
    EXPECT_NE(text.find(line("PRESSURE_UNITS", "PKA")), std::string::npos);
    EXPECT_NE(text.find(line("SPECIFIC_VISCOSITY", "0.5000")), std::string::npos);
    EXPECT_NE(text.find(line("HEAD_TOLERANCE", "0.00004")), std::string::npos)
        << "a value is written with the digits needed to read it back";
    // The three lines are searched for as one string, which proves that RELATIVE_ACCURACY, absent
    // by default, now stands between its two neighbours.
    EXPECT_NE(text.find(line("FLOW_CHANGE_LIMIT", "0.0000") + line("RELATIVE_ACCURACY", "0.0010") +
                        line("TIME_WEIGHT", "0.0000")),
              std::string::npos);
    EXPECT_NE(text.find(line("IF_UNBALANCED", "CONTINUE")), std::string::npos);

    // A code with no keyword (set from outside) leaves the value empty instead of reading past
    // the keyword table.
    o.setIndexOption(Options::FLOW_UNITS, 42);
    // An empty value still leaves the 26 padded columns and the newline, hence 27 characters.
    EXPECT_EQ(o.hydraulicOptionsText().substr(0, 27), line("FLOW_UNITS", ""));
}

TEST(OptionsTest, DemandAndQualityOptionsTexts) {
    Options o;
    EXPECT_EQ(o.demandOptionsText(),
              line("DEMAND_MODEL", "FIXED") + line("DEMAND_PATTERN", "") +
                  line("DEMAND_MULTIPLIER", "1.0000") + line("MINIMUM_PRESSURE", "0.0000") +
                  line("SERVICE_PRESSURE", "0.0000") + line("PRESSURE_EXPONENT", "0.5000") + "\n" +
                  line("LEAKAGE_MODEL", "NONE") + line("LEAKAGE_COEFF1", "0.0000") +
                  line("LEAKAGE_COEFF2", "0.0000") + line("EMITTER_EXPONENT", "0.5000"));

    // These two lines end the quality text for both NONE and a chemical, as long as their values
    // stay at the defaults.
    const std::string tail =
        line("SPECIFIC_DIFFUSIVITY", "1.0000") + line("QUALITY_TOLERANCE", "0.0100");
    EXPECT_EQ(o.qualityOptionsText(), line("QUALITY_MODEL", "NONE") + tail);

    o.setStringOption(Options::QUAL_MODEL, "Chlorine");
    // Set after the model, since choosing a model can set the units too, as AGE does.
    o.setStringOption(Options::QUAL_UNITS_NAME, "UG/L");
    EXPECT_EQ(o.qualityOptionsText(), line("QUALITY_MODEL", "CHEMICAL") +
                                          line("QUALITY_NAME", "Chlorine") +
                                          line("QUALITY_UNITS", "UG/L") + tail);

    // The same object is reused, so the lines for the chemical's name and units must disappear
    // although they were set before.
    o.setStringOption(Options::QUAL_MODEL, "TRACE");
    o.setStringOption(Options::TRACE_NODE_NAME, "N1");
    // Stored as 2.0 x 1.3e-8 and written relative to that default again, so it reads 2.0000 and
    // the shared tail with 1.0000 does not fit.
    o.setValueOption(Options::MOLEC_DIFFUSIVITY, 2.0);
    EXPECT_EQ(o.qualityOptionsText(), line("QUALITY_MODEL", "TRACE") + line("TRACE_NODE", "N1") +
                                          line("SPECIFIC_DIFFUSIVITY", "2.0000") +
                                          line("QUALITY_TOLERANCE", "0.0100"));
}

TEST(OptionsTest, EnergyAndReactionOptionsTexts) {
    Network net;
    ASSERT_TRUE(net.addElement(Element::PATTERN, Pattern::FIXED_PATTERN, "PRICE"));
    Options o;
    // The blank at the end of the keyword is part of the expected text but moves nothing: 18
    // characters take 8 blanks of padding, and the value still starts in the same column.
    const std::string withoutPattern = line("GLOBAL EFFICIENCY ", "75.0000") +
                                       line("GLOBAL PRICE", "0.0000") +
                                       line("DEMAND CHARGE", "0.0000");
    EXPECT_EQ(o.energyOptionsText(&net), withoutPattern);
    o.setIndexOption(Options::ENERGY_PRICE_PATTERN, 0);
    o.setValueOption(Options::ENERGY_PRICE, 0.12);
    EXPECT_EQ(o.energyOptionsText(&net),
              line("GLOBAL EFFICIENCY ", "75.0000") + line("GLOBAL PRICE", "0.1200") +
                  line("GLOBAL PATTERN", "PRICE") + line("DEMAND CHARGE", "0.0000"));
    // An index that names no pattern, or no network to name it, writes no pattern line.
    o.setValueOption(Options::ENERGY_PRICE, 0.0);
    // The index is still 0, a pattern that exists, so the missing network alone drops the line.
    EXPECT_EQ(o.energyOptionsText(nullptr), withoutPattern);
    // One past the single pattern in the network, the nearest index that names nothing.
    o.setIndexOption(Options::ENERGY_PRICE_PATTERN, 1);
    EXPECT_EQ(o.energyOptionsText(&net), withoutPattern);

    EXPECT_EQ(o.reactionOptionsText(),
              line("ORDER BULK", "1.0000") + line("ORDER WALL", "1.0000") +
                  line("ORDER TANK", "1.0000") + line("GLOBAL BULK", "0.0000") +
                  line("GLOBAL WALL", "0.0000") + line("LIMITING POTENTIAL", "0.0000") +
                  line("ROUGHNESS CORRELATION", "0.0000"));
}

TEST(OptionsTest, ReportOptionsText) {
    Options o;
    EXPECT_EQ(o.reportOptionsText(), line("SUMMARY", "YES"));

    o.setIndexOption(Options::REPORT_SUMMARY, 0);
    // The summary is on by default, so leaving the line out would amount to YES; NO has to be
    // spelled out.
    EXPECT_EQ(o.reportOptionsText(), line("SUMMARY", "NO")) << "off must survive a save";

    o.setIndexOption(Options::REPORT_SUMMARY, 1);
    o.setIndexOption(Options::REPORT_ENERGY, 1);
    o.setIndexOption(Options::REPORT_STATUS, 1);
    o.setIndexOption(Options::REPORT_TRIALS, 1);
    o.setIndexOption(Options::REPORT_NODES, Options::ALL);
    // SOME puts no LINKS line in the expected text, unlike ALL for the nodes.
    o.setIndexOption(Options::REPORT_LINKS, Options::SOME);
    // Written straight into the array, because setStringOption leaves the report file name empty.
    o.stringOptions[Options::RPT_FILE_NAME] = "run.rpt";
    EXPECT_EQ(o.reportOptionsText(), line("SUMMARY", "YES") + line("ENERGY", "YES") +
                                         line("STATUS", "YES") + line("TRIALS", "YES") +
                                         line("NODES", "ALL") + line("FILE", "run.rpt"));
}

TEST(OptionsTest, TimeOptionsText) {
    Options o;
    // 90061 s is 25 x 3600 + 1 x 60 + 1, so the hours must run past 24 instead of turning into
    // days.
    o.setTimeOption(Options::TOTAL_DURATION, 90061);
    o.setTimeOption(Options::START_TIME, 6 * 3600);
    // Hours are written without a leading zero, minutes and seconds with two digits. The times not
    // set above show their defaults, such as 300 s as 0:05:00.
    EXPECT_EQ(o.timeOptionsText(),
              line("TOTAL DURATION", "25:01:01") + line("HYDRAULIC TIMESTEP", "1:00:00") +
                  line("QUALITY TIMESTEP", "0:05:00") + line("RULE TIMESTEP", "0:05:00") +
                  line("PATTERN TIMESTEP", "1:00:00") + line("PATTERN START", "0:00:00") +
                  line("REPORT TIMESTEP", "1:00:00") + line("REPORT START", "0:00:00") +
                  line("START CLOCKTIME", "6:00:00"));
}

} // namespace
