/*
 * Feeds lines of a network input text to the reader and checks the fault code, the reported token
 * and the values that end up on nodes and links. Most tests go through the fixture: readLine takes
 * one line for a given section, read takes a whole text, and both leave the result in network,
 * where elements are looked up by id. Two tests build a Network themselves and call PropertyParser
 * directly, so the elements must be added before the line is parsed. Besides plain values, the
 * tests pin down that a faulty line leaves earlier values in place and that links are attached to
 * both end nodes or to neither.
 */
#include <gtest/gtest.h>

#include <string>

#include "Constants.h"
#include "Curve.h"
#include "InpSection.h"
#include "Junction.h"
#include "Pattern.h"
#include "Pipe.h"
#include "PropertyParser.h"
#include "Pump.h"
#include "Reservoir.h"
#include "SectionFixture.h"
#include "Tank.h"
#include "Valve.h"

namespace {

using NodeLinkSections = SectionFixture;

// One row of the fault table: a section, a line given to it, and the outcome expected from
// readLine.
struct LineCase {
    int section;
    const char* line;
    // 0 means the line is accepted. In the table 202 stands for too few items, 203 for an unknown
    // word, 205 for an id that does not exist and 206 for a number that is malformed or out of
    // range.
    int code;
    const char* token; // checked when the code is not 0
};

// The rows share one loop, so a new line form needs only a new row. Rows with 202 expect an empty
// token, since a missing item has no text to report.
TEST_F(NodeLinkSections, FaultCodesOfEachLineForm) {
    // Some rows fix which fault wins. "P1 N8 N9 ..." has two unknown nodes and must report N8, the
    // first. "PU1 J2 T1 HEAD C1 0.12" ends in a keyword without a value, so it gives 202 and not
    // 203 for the odd word. "PU1 x" under leakage gives 0, because a link that is not a pipe is
    // passed over before its numbers are read. An asterisk holds the place of an optional item, so
    // later items can still be given.
    const LineCase cases[] = {
        // junctions: id elevation [demand [pattern [min-pressure [full-pressure]]]]
        {InpSection::JUNCTION, "J1 120", 0, ""},
        {InpSection::JUNCTION, "J1", 202, ""},
        {InpSection::JUNCTION, "J1 high", 206, "high"},
        {InpSection::JUNCTION, "J1 1e999", 206, "1e999"},
        {InpSection::JUNCTION, "J1 120 x", 206, "x"},
        {InpSection::JUNCTION, "J1 120 5 PAT9", 205, "PAT9"},
        {InpSection::JUNCTION, "J1 120 5 *", 0, ""},
        {InpSection::JUNCTION, "J1 120 * * 10 x", 206, "x"},
        {InpSection::JUNCTION, "J1 120 * * low", 206, "low"},
        // reservoirs: id head [pattern]
        {InpSection::RESERVOIR, "R1", 202, ""},
        {InpSection::RESERVOIR, "R1 x", 206, "x"},
        {InpSection::RESERVOIR, "R1 100 PAT9", 205, "PAT9"},
        {InpSection::RESERVOIR, "R1 100 *", 0, ""},
        {InpSection::RESERVOIR, "R9 100", 205, "R9"},
        // tanks: id elevation init min max diameter min-volume [curve]
        {InpSection::TANK, "T1 50 10 0 20 30", 202, ""},
        {InpSection::TANK, "T1 50 10 0 x 30 0", 206, "x"},
        {InpSection::TANK, "T1 50 10 0 20 30 0 C9", 205, "C9"},
        {InpSection::TANK, "T1 50 10 0 20 30 0 *", 0, ""},
        // pipes: id start end length diameter roughness [minor-loss [status]]
        {InpSection::PIPE, "P1 R1 J1 1000", 202, ""},
        {InpSection::PIPE, "P1 R1", 202, ""},
        {InpSection::PIPE, "P1 R1 J1 1000 0 100", 206, "0"},
        {InpSection::PIPE, "P1 R1 J1 -5 12 100", 206, "-5"},
        {InpSection::PIPE, "P1 R1 J1 1000 12 100 -1", 206, "-1"},
        {InpSection::PIPE, "P1 R1 J1 1000 12 100 0 SHUT", 203, "SHUT"},
        {InpSection::PIPE, "P1 R1 J1 1000 12 100 0 *", 0, ""},
        {InpSection::PIPE, "P1 N8 N9 1000 12 100", 205, "N8"},
        {InpSection::PIPE, "P1 R1 N9 1000 12 100", 205, "N9"},
        {InpSection::PIPE, "P9 R1 J1 1000 12 100", 205, "P9"},
        // pumps: id start end keyword value ...
        {InpSection::PUMP, "PU1 J2 T1", 202, ""},
        {InpSection::PUMP, "PU1 J2 T1 HEAD", 202, ""},
        {InpSection::PUMP, "PU1 J2 T1 HEAD C9", 205, "C9"},
        {InpSection::PUMP, "PU1 J2 T1 SPEED -1", 206, "-1"},
        {InpSection::PUMP, "PU1 J2 T1 POWER x", 206, "x"},
        {InpSection::PUMP, "PU1 J2 T1 PATTERN PAT9", 205, "PAT9"},
        {InpSection::PUMP, "PU1 J2 T1 FLOW 5", 203, "FLOW"},
        {InpSection::PUMP, "PU1 J2 T1 HEAD C1 0.12", 202, ""},
        // valves: id start end diameter type setting [minor-loss]
        {InpSection::VALVE, "V1 J1 J2 12 PRV", 202, ""},
        {InpSection::VALVE, "V1 J1 J2 0 PRV 50", 206, "0"},
        {InpSection::VALVE, "V1 J1 J2 12 XV 50", 203, "XV"},
        {InpSection::VALVE, "V1 J1 J2 12 GPV C9", 205, "C9"},
        {InpSection::VALVE, "V1 J1 J2 12 PRV high", 206, "high"},
        {InpSection::VALVE, "V1 J1 J2 12 PRV 50 -2", 206, "-2"},
        {InpSection::VALVE, "V1 J1 J2 12 prv 50 0.5", 0, ""},
        // status: id OPEN | CLOSED | setting
        {InpSection::STATUS, "P1", 0, ""},
        {InpSection::STATUS, "P1 ON", 203, "ON"},
        {InpSection::STATUS, "P9 OPEN", 205, "P9"},
        // leakage: id c1 c2 (pipes only)
        {InpSection::LEAKAGE, "PU1 x", 0, ""},
        {InpSection::LEAKAGE, "P1 0.5", 202, ""},
        {InpSection::LEAKAGE, "P1 x 1", 206, "x"},
        {InpSection::LEAKAGE, "P1 0.5 y", 206, "y"},
    };
    for (const auto& c : cases) {
        const std::string where = InpSection::keywords[c.section] + std::string("] ") + c.line;
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the section and
        // line in the message tell which row failed.
        EXPECT_EQ(readLine(c.section, c.line), c.code) << where;
        if (c.code != 0) {
            EXPECT_EQ(lineToken, c.token) << where;
        }
    }
}

TEST_F(NodeLinkSections, JunctionValuesAndPressureRange) {
    ASSERT_EQ(readLine(InpSection::JUNCTION, "J1 120"), 0);
    auto* j = static_cast<Junction*>(network->findNode("J1"));
    EXPECT_DOUBLE_EQ(j->elevation, 120.0);
    EXPECT_DOUBLE_EQ(j->primaryDemand.baseDemand, 0.0);
    EXPECT_EQ(j->primaryDemand.timePattern, nullptr);
    // Pressure limits left off the line must hold the marker UNSET_VALUE, which keeps them
    // distinct from a limit given as 0.
    EXPECT_EQ(j->minimumPressure, UNSET_VALUE);
    EXPECT_EQ(j->fullPressure, UNSET_VALUE);

    ASSERT_EQ(readLine(InpSection::JUNCTION, "J1 -3.5 5 PAT1"), 0);
    // The junction is looked up again after each read instead of reusing the earlier pointer, so
    // the checks do not depend on the old object still being there.
    j = static_cast<Junction*>(network->findNode("J1"));
    EXPECT_DOUBLE_EQ(j->elevation, -3.5);
    EXPECT_DOUBLE_EQ(j->primaryDemand.baseDemand, 5.0);
    EXPECT_EQ(j->primaryDemand.timePattern, network->findPattern("PAT1"));

    // The form written for pressure-dependent demands: no demand, no pattern, then the range.
    ASSERT_EQ(readLine(InpSection::JUNCTION, "J2 80 * * 15 40"), 0);
    j = static_cast<Junction*>(network->findNode("J2"));
    EXPECT_DOUBLE_EQ(j->primaryDemand.baseDemand, 0.0);
    EXPECT_EQ(j->primaryDemand.timePattern, nullptr);
    EXPECT_DOUBLE_EQ(j->minimumPressure, 15.0);
    EXPECT_DOUBLE_EQ(j->fullPressure, 40.0);
}

// A plain TEST needs a suite name of its own, because GoogleTest does not allow TEST and TEST_F to
// be mixed in one suite.
TEST(NodeLinkSectionsDirect, NodeLineIsReadByTheNodesOwnKind) {
    // A reservoir line about a node that exists as a junction is read in the junction form.
    Network net;
    ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "N1"));
    PropertyParser parser(&net);
    // The second value tells the two forms apart: in the reservoir form 5 would be a pattern id,
    // in the junction form it is the base demand.
    parser.parseLine("N1 100 5", InpSection::RESERVOIR);
    auto* junction = static_cast<Junction*>(net.findNode("N1"));
    EXPECT_DOUBLE_EQ(junction->elevation, 100.0);
    EXPECT_DOUBLE_EQ(junction->primaryDemand.baseDemand, 5.0);
}

TEST(NodeLinkSectionsDirect, SettingEndNodesMarksTheStructureChanged) {
    Network net;
    ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "A"));
    ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "B"));
    ASSERT_TRUE(net.addElement(Element::LINK, Link::PIPE, "X"));
    PropertyParser parser(&net);
    // Taken after the elements are added, so that only the parse lies between the two readings.
    // The test asks for a higher number, not for a particular step.
    const uint64_t before = net.revision();
    parser.parseLine("X A B 1 1 1", InpSection::PIPE);
    EXPECT_GT(net.revision(), before);
}

// Levels on the line are measured from the tank bottom, while the stored values are heads:
// elevation 200 plus levels 12, 3 and 25 gives 212, 203 and 225. Diameter and minimum volume are
// stored as written.
TEST_F(NodeLinkSections, TankLevelsBecomeHeads) {
    ASSERT_EQ(readLine(InpSection::TANK, "T1 200 12 3 25 40 100 C1"), 0);
    auto* t = static_cast<Tank*>(network->findNode("T1"));
    EXPECT_DOUBLE_EQ(t->elevation, 200.0);
    EXPECT_DOUBLE_EQ(t->initialHead, 212.0);
    EXPECT_DOUBLE_EQ(t->minimumHead, 203.0);
    EXPECT_DOUBLE_EQ(t->maximumHead, 225.0);
    EXPECT_DOUBLE_EQ(t->diameter, 40.0);
    EXPECT_DOUBLE_EQ(t->givenMinimumVolume, 100.0);
    EXPECT_EQ(t->volumeCurve, network->findCurve("C1"));
}

TEST_F(NodeLinkSections, FaultyTankLineStoresNothing) {
    // The base line gave elevation 50 and heads 60, 50, 70; a bad maximum level keeps them all.
    ASSERT_EQ(readLine(InpSection::TANK, "T1 80 1 1 x 5 5"), 206);
    auto* t = static_cast<Tank*>(network->findNode("T1"));
    EXPECT_DOUBLE_EQ(t->elevation, 50.0);
    EXPECT_DOUBLE_EQ(t->initialHead, 60.0);
    EXPECT_DOUBLE_EQ(t->minimumHead, 50.0);
    EXPECT_DOUBLE_EQ(t->maximumHead, 70.0);
    EXPECT_DOUBLE_EQ(t->diameter, 30.0);
}

// Status words are accepted in either letter case and as the short form C. The word cv leaves the
// pipe open and sets the check valve flag; an empty status or an asterisk leaves it open without
// one.
TEST_F(NodeLinkSections, PipeValuesAndStatusWords) {
    struct Case {
        const char* status;
        int initialStatus;
        bool checkValve;
    };
    const Case cases[] = {
        {"", Link::LINK_OPEN, false},         {"OPEN", Link::LINK_OPEN, false},
        {"closed", Link::LINK_CLOSED, false}, {"C", Link::LINK_CLOSED, false},
        {"cv", Link::LINK_OPEN, true},        {"*", Link::LINK_OPEN, false},
    };
    for (const auto& c : cases) {
        // With an empty status the line simply ends after the minor loss 0.3, which covers the
        // form without the optional last item.
        ASSERT_EQ(read(std::string("[JUNCTIONS]\nA 1\nB 2\n[PIPES]\nX A B 500 8 110 0.3 ") +
                       c.status + "\n"),
                  0)
            << c.status;
        auto* pipe = static_cast<Pipe*>(network->findLink("X"));
        EXPECT_EQ(pipe->initialStatus, c.initialStatus) << c.status;
        EXPECT_EQ(pipe->hasCheckValve, c.checkValve) << c.status;
        EXPECT_DOUBLE_EQ(pipe->length, 500.0);
        EXPECT_DOUBLE_EQ(pipe->diameter, 8.0);
        EXPECT_DOUBLE_EQ(pipe->roughness, 110.0);
        EXPECT_DOUBLE_EQ(pipe->lossCoeff, 0.3);
    }
}

// Only the roughness 0 is at fault here. Length 500 and diameter 8 are valid and come first, yet
// the pipe must keep its earlier 1000, 12 and 100.
TEST_F(NodeLinkSections, FaultyPipeSizeStoresNoneOfTheThree) {
    ASSERT_EQ(readLine(InpSection::PIPE, "P1 R1 J1 500 8 0"), 206);
    auto* pipe = static_cast<Pipe*>(network->findLink("P1"));
    EXPECT_DOUBLE_EQ(pipe->length, 1000.0);
    EXPECT_DOUBLE_EQ(pipe->diameter, 12.0);
    EXPECT_DOUBLE_EQ(pipe->roughness, 100.0);
}

TEST_F(NodeLinkSections, EndNodesAreAttachedWholeOrNotAtAll) {
    // Y has a good start node and an unknown end, Z the reverse, so both orders of failure are
    // covered. Reading the whole text returns 200, whereas a single line with an unknown node
    // gives 205 through readLine.
    ASSERT_EQ(read("[JUNCTIONS]\nA 1\nB 2\n[PIPES]\nX A B 1 1 1\nY A N9 1 1 1\nZ N8 B 1 1 1\n"),
              200);
    Node* a = network->findNode("A");
    Node* b = network->findNode("B");
    Link* x = network->findLink("X");
    EXPECT_EQ(x->fromNode, a);
    EXPECT_EQ(x->toNode, b);
    for (const char* name : {"Y", "Z"}) {
        // The faulty links still exist in the network under their ids; they only lack end nodes,
        // so code that walks the links after a failed read must expect null here.
        Link* link = network->findLink(name);
        EXPECT_EQ(link->fromNode, nullptr) << name;
        EXPECT_EQ(link->toNode, nullptr) << name;
    }
    EXPECT_EQ(a->adjacentLinks().size(), 1u) << "the faulty line Y must not hang from A";
    // B would count two links if the end node of Z were attached although its start N8 is unknown.
    EXPECT_EQ(b->adjacentLinks().size(), 1u);
    EXPECT_TRUE(a->adjacentLinks().count(x));
}

TEST_F(NodeLinkSections, PumpKeywordPairs) {
    // After the two end nodes the line is read as keyword and value pairs, here in short forms: H
    // with C1, S with 0.9 and PAT with PAT1.
    ASSERT_EQ(readLine(InpSection::PUMP, "PU1 J2 T1 H C1 S 0.9 PAT PAT1"), 0);
    auto* pump = static_cast<Pump*>(network->findLink("PU1"));
    EXPECT_EQ(pump->fromNode, network->findNode("J2"));
    EXPECT_EQ(pump->toNode, network->findNode("T1"));
    EXPECT_EQ(pump->pumpCurve.curve, network->findCurve("C1"));
    EXPECT_EQ(pump->pumpCurve.type, PumpCurve::CUSTOM);
    // The type is checked on the curve itself, not on the pump: a curve used as a pump's head
    // curve must be marked as a pump curve.
    EXPECT_EQ(network->findCurve("C1")->type, Curve::PUMP);
    EXPECT_DOUBLE_EQ(pump->speed, 0.9);
    EXPECT_EQ(pump->speedPattern, network->findPattern("PAT1"));

    ASSERT_EQ(readLine(InpSection::PUMP, "PU1 J2 T1 POWER 50 SPEED 1.2 SPEED 0.7"), 0);
    pump = static_cast<Pump*>(network->findLink("PU1"));
    EXPECT_DOUBLE_EQ(pump->pumpCurve.horsePower, 50.0);
    EXPECT_DOUBLE_EQ(pump->speed, 0.7) << "a later pair overrides an earlier one";
}

// A pump line's SPEED is the speed a run starts at; a status number or CLOSED holds over it in
// either order of the sections, and OPEN keeps it.
TEST_F(NodeLinkSections, PumpSpeedIsTheInitialSettingUnlessTheStatusSectionGivesOne) {
    // The text defines its own nodes and curve, so the order of the pump and status sections can
    // be swapped freely below.
    const std::string nodes = "[JUNCTIONS]\nJ2 90\n[TANKS]\nT1 50 10 0 20 30 0\n"
                              "[CURVES]\nC1 100 50\n";
    struct Case {
        const char* speed;  // the SPEED pair of the pump line, or ""
        const char* status; // the status section's value, or ""
        // Expected both as initialSetting after reading and as speed after initialize. A speed of
        // 0 and the word CLOSED both give 0 with a closed link; with no speed at all, OPEN gives
        // 1.
        double setting;
        int status0;
    };
    const Case cases[] = {
        {"SPEED 0.5", "", 0.5, Link::LINK_OPEN},
        {"SPEED 1.3", "", 1.3, Link::LINK_OPEN},
        {"SPEED 0", "", 0.0, Link::LINK_CLOSED},
        {"SPEED 0.5", "0.8", 0.8, Link::LINK_OPEN},
        {"SPEED 0.5", "1", 1.0, Link::LINK_OPEN},
        {"SPEED 0.5", "CLOSED", 0.0, Link::LINK_CLOSED},
        {"SPEED 0.5", "OPEN", 0.5, Link::LINK_OPEN},
        {"", "0.8", 0.8, Link::LINK_OPEN},
        {"", "OPEN", 1.0, Link::LINK_OPEN},
    };
    for (const Case& c : cases) {
        const std::string pumps = std::string("[PUMPS]\nPU1 J2 T1 HEAD C1 ") + c.speed + "\n";
        // An empty status leaves out the whole section, header included, so those rows test the
        // pump line alone.
        const std::string status =
            *c.status ? std::string("[STATUS]\nPU1 ") + c.status + "\n" : std::string();
        // With the status section first, PU1 is named before its own line appears, and the later
        // SPEED pair must not overwrite the status value: SPEED 0.5 with status 0.8 has to end at
        // 0.8 both ways.
        for (bool statusFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.speed) + " / " + c.status +
                         (statusFirst ? ", status first" : ""));
            ASSERT_EQ(read(nodes + (statusFirst ? status + pumps : pumps + status)), 0) << log();
            auto* pump = static_cast<Pump*>(network->findLink("PU1"));
            EXPECT_DOUBLE_EQ(pump->initialSetting, c.setting);
            EXPECT_EQ(pump->initialStatus, c.status0);
            // The stored setting is checked first, since this call puts the pump into its starting
            // state and the speed is then read from that state.
            pump->initialize(true);
            EXPECT_DOUBLE_EQ(pump->speed, c.setting) << "the speed a run starts at";
        }
    }
}

TEST_F(NodeLinkSections, ValveTypesAndSettings) {
    ASSERT_EQ(readLine(InpSection::VALVE, "V1 J1 J2 6 fcv 25 0.4"), 0);
    auto* valve = static_cast<Valve*>(network->findLink("V1"));
    EXPECT_EQ(valve->valveType, Valve::FCV);
    EXPECT_DOUBLE_EQ(valve->diameter, 6.0);
    EXPECT_DOUBLE_EQ(valve->initialSetting, 25.0);
    EXPECT_DOUBLE_EQ(valve->lossCoeff, 0.4);

    // A general-purpose valve's setting is the position of its head-loss curve (E1 is second).
    ASSERT_EQ(readLine(InpSection::VALVE, "V1 J1 J2 6 GPV E1"), 0);
    valve = static_cast<Valve*>(network->findLink("V1"));
    EXPECT_EQ(valve->valveType, Valve::GPV);
    // Positions count from zero, so the second curve gives 1.0; the index is kept in the same
    // floating-point field that holds 25 for the valve above.
    EXPECT_DOUBLE_EQ(valve->initialSetting, 1.0);
}

// One status section reaches three kinds of link. A number on a pump sets its speed and leaves it
// open, while OPEN on a valve also fixes its status.
TEST_F(NodeLinkSections, StatusLinesReachTheLinkKinds) {
    ASSERT_EQ(read(std::string(BASE) + "[STATUS]\nP1 closed\nPU1 0.5\nV1 OPEN\n"), 0);
    EXPECT_EQ(network->findLink("P1")->initialStatus, Link::LINK_CLOSED);
    auto* pump = static_cast<Pump*>(network->findLink("PU1"));
    EXPECT_DOUBLE_EQ(pump->speed, 0.5);
    EXPECT_EQ(pump->initialStatus, Link::LINK_OPEN);
    auto* valve = static_cast<Valve*>(network->findLink("V1"));
    EXPECT_EQ(valve->initialStatus, Link::LINK_OPEN);
    EXPECT_TRUE(valve->fixedStatus);
}

// The pump line carries valid numbers but must be skipped without a fault, and its 9 and 9 must
// not reach the pipe read just before it.
TEST_F(NodeLinkSections, LeakageOfPipesOnly) {
    ASSERT_EQ(read(std::string(BASE) + "[LEAKAGE]\nP1 0.25 1.5\nPU1 9 9\n"), 0);
    auto* pipe = static_cast<Pipe*>(network->findLink("P1"));
    EXPECT_DOUBLE_EQ(pipe->leakCoeff1, 0.25);
    EXPECT_DOUBLE_EQ(pipe->leakCoeff2, 1.5);
}

} // namespace
