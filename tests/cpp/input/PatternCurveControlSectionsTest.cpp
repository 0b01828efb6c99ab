/*
 * Checks how pattern, curve and control lines are read, both the code of each faulty form and the
 * objects built from good ones. Single lines go through readLine against a network that already
 * has its elements, while read takes a whole text, so that patterns and curves can grow over
 * several lines. A failed read returns 200 for the whole text, and some tests then look at what
 * was kept of the faulty line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Control.h"
#include "Curve.h"
#include "Link.h"
#include "Pattern.h"
#include "SectionFixture.h"
#include "VariablePattern.h"

namespace {

using PatternCurveControlSections = SectionFixture;

// A line with its expected code and refused word; for 202, too few words or values, the token is
// empty.
struct LineCase {
    int section;
    const char* line;
    int code;
    const char* token;
};

TEST_F(PatternCurveControlSections, FaultCodesOfEachLineForm) {
    // Where a word may be a keyword or a number, an unknown word is reported as a bad number: "C1
    // UNKNOWN" and "LINK P1 SHUT" give 206, not 203. Curve values must come in pairs, so the lone
    // 200 in "C1 100 50 200" gives 202. A time without a unit keeps a blank at its end, as in "-2
    // ".
    const LineCase cases[] = {
        {InpSection::PATTERN, "PAT1", 202, ""},
        {InpSection::PATTERN, "PAT9 1", 205, "PAT9"},
        {InpSection::PATTERN, "PAT1 1.1 x", 206, "x"},
        {InpSection::PATTERN, "PAT1 FIXED 0", 207, "0"},
        {InpSection::PATTERN, "PAT1 FIXED x", 207, "x"},
        {InpSection::PATTERN, "PAT1 FIXED", 0, ""},
        {InpSection::PATTERN, "VP1 6:00", 202, ""},
        {InpSection::PATTERN, "VP1 abc 1.0", 207, "abc "},
        {InpSection::PATTERN, "VP1 1:00 x", 206, "x"},
        {InpSection::PATTERN, "VP1 99999999999 1", 207, "99999999999 "},
        {InpSection::CURVE, "C1", 202, ""},
        {InpSection::CURVE, "C9 1 2", 205, "C9"},
        {InpSection::CURVE, "C1 UNKNOWN", 206, "UNKNOWN"},
        {InpSection::CURVE, "C1 100 50 200", 202, ""},
        {InpSection::CURVE, "C1 100 y", 206, "y"},
        {InpSection::CONTROL, "LINK", 202, ""},
        {InpSection::CONTROL, "LINK P1", 202, ""},
        {InpSection::CONTROL, "LINK P1 OPEN", 202, ""},
        {InpSection::CONTROL, "LINK P1 OPEN IF NODE", 202, ""},
        {InpSection::CONTROL, "LINK P1 OPEN IF NODE T1", 202, ""},
        {InpSection::CONTROL, "LINK P1 OPEN IF NODE T1 ABOVE", 202, ""},
        {InpSection::CONTROL, "LINK P1 OPEN IF NODE T1 OVER 5", 203, "OVER"},
        {InpSection::CONTROL, "LINK P1 OPEN IF NODE T1 ABOVE x", 206, "x"},
        {InpSection::CONTROL, "LINK P1 OPEN IF NODE N9 ABOVE 5", 205, "N9"},
        {InpSection::CONTROL, "LINK P1 OPEN IF VALVE V1", 203, "VALVE"},
        {InpSection::CONTROL, "LINK P9 OPEN AT TIME 1", 205, "P9"},
        {InpSection::CONTROL, "LINK P1 SHUT AT TIME 1", 206, "SHUT"},
        {InpSection::CONTROL, "LINK P1 OPEN AT TIME", 202, ""},
        {InpSection::CONTROL, "LINK P1 OPEN AT TIME 1 WEEK", 207, "1 WEEK"},
        {InpSection::CONTROL, "LINK P1 OPEN AT TIME -2", 207, "-2 "},
        {InpSection::CONTROL, "LINK P1 OPEN AT CLOCKTIME 13 PM", 207, "13 PM"},
    };
    for (const auto& c : cases) {
        const std::string where = InpSection::keywords[c.section] + std::string("] ") + c.line;
        EXPECT_EQ(readLine(c.section, c.line), c.code) << where;
        if (c.code != 0) {
            EXPECT_EQ(lineToken, c.token) << where;
        }
        // All control lines in this table are faulty, so a count of 0 shows that no partly filled
        // control is left behind.
        if (c.section == InpSection::CONTROL) {
            EXPECT_EQ(network->count(Element::CONTROL), 0) << where << ": no control on a fault";
        }
    }
}

TEST_F(PatternCurveControlSections, PatternKindsComeFromTheFirstLine) {
    struct Case {
        const char* line;
        int type;
    };
    // The first line fixes the kind: the name alone or a short form of VARIABLE makes a variable
    // pattern, a number or FIXED makes a fixed one.
    const Case cases[] = {
        {"P", Pattern::VARIABLE},      {"P V", Pattern::VARIABLE},    {"P var", Pattern::VARIABLE},
        {"P 1.0 1.2", Pattern::FIXED}, {"P FIXED 2", Pattern::FIXED},
    };
    for (const auto& c : cases) {
        // The return code is not looked at, only the kind of pattern that was created.
        read(std::string("[PATTERNS]\n") + c.line + "\n");
        ASSERT_NE(network->findPattern("P"), nullptr) << c.line;
        EXPECT_EQ(network->findPattern("P")->type, c.type) << c.line;
    }
}

TEST_F(PatternCurveControlSections, FixedPatternFactorsAndInterval) {
    // Factors add up over the lines of a pattern, so P1 ends with three. Its FIXED 0:30 line only
    // sets the interval, 30 * 60 = 1800 s, and leaves the factors alone.
    ASSERT_EQ(read("[PATTERNS]\nP1 1.0 1.2\nP1 0.8\nP1 FIXED 0:30\nP2 FIXED\nP2 2\n"), 0);
    Pattern* p1 = network->findPattern("P1");
    EXPECT_EQ(p1->factors, (std::vector<double>{1.0, 1.2, 0.8}));
    EXPECT_EQ(p1->interval, 1800);
    EXPECT_EQ(network->findPattern("P2")->interval, 0) << "FIXED alone changes nothing";

    // Factors before a faulty one stay appended.
    ASSERT_EQ(read("[PATTERNS]\nP1 1 2 x 4\n"), 200);
    // Looked up anew instead of reusing p1, which was found before the second read. The 4 is
    // missing because reading of the line stops at x.
    EXPECT_EQ(network->findPattern("P1")->factors, (std::vector<double>{1.0, 2.0}));
}

TEST_F(PatternCurveControlSections, VariablePatternTimesAndFactors) {
    // Times and factors alternate, and one line may hold several pairs. The bare 12 is in hours,
    // giving 43200 s.
    ASSERT_EQ(read("[PATTERNS]\nV1 VARIABLE\nV1 0:00 1.0 6:00 1.5\nV1 12 0.5\n"), 0);
    // The cast is not checked at run time; it relies on the VARIABLE line having made a
    // VariablePattern.
    auto* v1 = static_cast<VariablePattern*>(network->findPattern("V1"));
    EXPECT_EQ(v1->times, (std::vector<int32_t>{0, 21600, 43200}));
    EXPECT_EQ(v1->factors, (std::vector<double>{1.0, 1.5, 0.5}));
}

TEST_F(PatternCurveControlSections, CurveTypesAndPoints) {
    struct Case {
        const char* word;
        int type;
    };
    // Type words may be shortened and in any case, as "vol" and "E" show.
    const Case cases[] = {{"PUMP", Curve::PUMP},
                          {"vol", Curve::VOLUME},
                          {"E", Curve::EFFICIENCY},
                          {"headloss", Curve::HEADLOSS}};
    for (const auto& c : cases) {
        ASSERT_EQ(read(std::string("[CURVES]\nK ") + c.word + "\nK 1 2\n"), 0) << c.word;
        EXPECT_EQ(network->findCurve("K")->type, c.type) << c.word;
    }
    // The last 200 has no partner, so the read fails, yet the pair 100 and 2 before it on the same
    // line is kept.
    ASSERT_EQ(read("[CURVES]\nK 0 10 50 8\nK 100 2 200\n"), 200);
    Curve* k = network->findCurve("K");
    // Points alone do not give a curve a type.
    EXPECT_EQ(k->type, Curve::UNKNOWN);
    EXPECT_EQ(k->x, (std::vector<double>{0, 50, 100}));
    EXPECT_EQ(k->y, (std::vector<double>{10, 8, 2}));
}

TEST_F(PatternCurveControlSections, ControlForms) {
    struct Case {
        const char* line;
        int type;
        const char* node;
        // 0 is closed, 1 is open and 2 means the control carries a setting.
        int status;
        double setting;
        // 1 for ABOVE and 0 for BELOW; compared only when the control has a node.
        int levelType;
        double level;
        int time;
    };
    // The same IF NODE wording gives two types, chosen by the node: tank T1 makes a TANK_LEVEL
    // control, junction J1 a PRESSURE_LEVEL one. The time of -1 in these rows is a filler that is
    // not compared.
    const Case cases[] = {
        {"LINK P1 CLOSED IF NODE T1 ABOVE 20", Control::TANK_LEVEL, "T1", 0, 0, 1, 20, -1},
        {"LINK P1 OPEN IF NODE J1 BELOW 30", Control::PRESSURE_LEVEL, "J1", 1, 0, 0, 30, -1},
        {"LINK PU1 0.8 AT TIME 6", Control::ELAPSED_TIME, nullptr, 2, 0.8, 0, 0, 21600},
        {"LINK PU1 0.8 AT TIME 90 MIN", Control::ELAPSED_TIME, nullptr, 2, 0.8, 0, 0, 5400},
        {"link p1 open at clocktime 6 PM", Control::TIME_OF_DAY, nullptr, 1, 0, 0, 0, 64800},
        {"LINK P1 C AT CLOCKTIME 6:30", Control::TIME_OF_DAY, nullptr, 0, 0, 0, 0, 23400},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        // Link names are case-sensitive; only the keywords of the sentence are not.
        if (line.rfind("link p1", 0) == 0) line.replace(5, 2, "P1");
        ASSERT_EQ(readLine(InpSection::CONTROL, line), 0) << line;
        // Exactly one control per pass also shows that those of earlier lines do not pile up.
        ASSERT_EQ(network->count(Element::CONTROL), 1) << line;
        Control* control = network->control(0);
        EXPECT_EQ(control->type, c.type) << line;
        // The link name starts at position 5, after "LINK ", and runs to the next blank: in "LINK
        // PU1 0.8" the blank is at 8, so 3 characters are taken.
        EXPECT_EQ(control->link->name, line.substr(5, line.find(' ', 5) - 5)) << line;
        EXPECT_EQ(control->name, "LINK-" + control->link->name) << line;
        EXPECT_EQ(control->node, c.node ? network->findNode(c.node) : nullptr) << line;
        EXPECT_EQ(control->status, c.status) << line;
        // The setting is compared only for status 2; OPEN and CLOSED do not pin its value.
        if (c.status == 2) {
            EXPECT_DOUBLE_EQ(control->setting, c.setting) << line;
        }
        if (c.node) {
            EXPECT_EQ(control->levelType, c.levelType) << line;
            EXPECT_DOUBLE_EQ(control->level, c.level) << line;
        } else {
            EXPECT_EQ(control->time, c.time) << line;
        }
    }
}

TEST_F(PatternCurveControlSections, TwoControlsOnOneLinkShareTheName) {
    ASSERT_EQ(read(std::string(BASE) + "[CONTROLS]\nLINK P1 OPEN AT TIME 1\n"
                                       "LINK P1 CLOSED AT TIME 2\n"),
              0);
    ASSERT_EQ(network->count(Element::CONTROL), 2);
    // The name is built from the link, so it need not be unique. Both controls are kept, but a
    // lookup by name finds the later one; the first is reached by index.
    EXPECT_EQ(network->findControl("LINK-P1"), network->control(1));
}

} // namespace
