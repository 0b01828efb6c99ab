/*
 * Checks the network as the keeper of its elements: adding, finding and removing them while list
 * positions, the name table, the links between elements and the options that hold positions stay
 * in step. Further tests cover the models built from options, filed errors, the spreading of
 * demand over nodes, the checks made before a run and a change of units. Each test starts with an
 * empty network of its own, filled through the testnet helpers. Faults surface in up to three
 * places: a thrown error, the lists of filed errors and the text log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../NetworkBuilder.h"
#include "Control.h"
#include "Curve.h"
#include "DistrictMeteringArea.h"
#include "Junction.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pattern.h"
#include "Pipe.h"
#include "Pump.h"
#include "Region.h"
#include "Tank.h"
#include "Valve.h"

namespace {

class NetworkTest : public ::testing::Test {
protected:
    Node* addNode(int type, const std::string& name) { return testnet::addNode(net, type, name); }
    Link* addLink(int type, const std::string& name, Node* from, Node* to) {
        return testnet::addLink(net, type, name, from, to);
    }
    // A chain of n junctions J0 - J1 - ... joined by pipes P1, P2, ...
    void buildChain(int n) {
        // All nodes come first because a pipe needs both ends. They are then taken by position, so
        // the network must have no nodes when this is called.
        for (int i = 0; i < n; ++i) addNode(Node::JUNCTION, "J" + std::to_string(i));
        for (int i = 1; i < n; ++i)
            addLink(Link::PIPE, "P" + std::to_string(i), net.node(i - 1), net.node(i));
    }
    // The rule every removal must keep: an element's index equals its place in its list, so those
    // behind a removed one move down.
    void expectIndexesInOrder() {
        for (int i = 0; i < net.count(Element::NODE); ++i) EXPECT_EQ(net.node(i)->index, i);
        for (int i = 0; i < net.count(Element::LINK); ++i) EXPECT_EQ(net.link(i)->index, i);
    }
    std::string log() const { return net.msgLog.str(); }

    Network net;
};

TEST_F(NetworkTest, AddingAndFinding) {
    EXPECT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "J1"));
    EXPECT_TRUE(net.addElement(Element::PATTERN, Pattern::FIXED, "PAT"));
    EXPECT_TRUE(net.addElement(Element::CURVE, Curve::PUMP, "C1"));
    EXPECT_TRUE(net.addElement(Element::REGION, Region::DISTRICT_METERING, "D1"));
    EXPECT_FALSE(net.addElement(Element::NODE, 7, "bad")) << "unknown subtype";
    // Element kinds run from 0 to 5. Kind 6 is refused here, and below it counts as empty and
    // finds nothing instead of reading past the lists.
    EXPECT_FALSE(net.addElement(static_cast<Element::ElementType>(6), 0, "bad"));
    EXPECT_EQ(net.count(Element::NODE), 1);
    EXPECT_EQ(net.count(Element::PATTERN), 1);
    EXPECT_EQ(net.count(Element::CURVE), 1);
    EXPECT_EQ(net.regionCount(), 1);
    EXPECT_EQ(net.count(6), 0);
    EXPECT_EQ(net.indexOf(6, "J1"), -1);
    EXPECT_EQ(net.indexOf(Element::NODE, "nobody"), -1);
    EXPECT_EQ(net.indexOf(Element::CURVE, "C1"), 0);
    EXPECT_EQ(net.findNode("j1"), nullptr) << "names are case-sensitive";
}

TEST_F(NetworkTest, DuplicateNameLeavesBothAndFindsTheNewer) {
    Node* older = addNode(Node::JUNCTION, "J1");
    Node* newer = addNode(Node::TANK, "J1");
    EXPECT_NE(older, newer);
    EXPECT_EQ(net.count(Element::NODE), 2);
    // The name table holds one entry per name and the later element takes it over; the older one
    // can still be reached by its position.
    EXPECT_EQ(net.findNode("J1"), newer);
    EXPECT_EQ(net.indexOf(Element::NODE, "J1"), 1);

    // Removing the older one must not erase the name entry of the newer one.
    net.removeNode(older);
    EXPECT_EQ(net.findNode("J1"), newer);
    EXPECT_EQ(newer->index, 0);
}

TEST_F(NetworkTest, RemovingARenamedElementErasesItsOldNameEntry) {
    Node* renamed = addNode(Node::JUNCTION, "J6");
    Node* other = addNode(Node::JUNCTION, "J7");
    renamed->name = "K6"; // renames leave the name table as it is
    // Removal cannot go by the current name alone: K6 was never entered, and a J6 entry left
    // behind would lead to a removed node.
    net.removeNode(renamed);
    EXPECT_EQ(net.findNode("J6"), nullptr);
    EXPECT_EQ(net.indexOf(Element::NODE, "J6"), -1);
    EXPECT_EQ(net.findNode("J7"), other);
    EXPECT_EQ(other->index, 0);
}

TEST_F(NetworkTest, RemovingANodeRemovesItsLinksAndRenumbers) {
    buildChain(10);
    // Pointers are taken before the removal because positions shift afterwards: node(3) would then
    // be J4.
    Node* third = net.node(3);
    Node* second = net.node(2);
    Node* fourth = net.node(4);
    ASSERT_TRUE(net.removeNode(third));
    EXPECT_FALSE(third->isActive());
    EXPECT_EQ(net.count(Element::NODE), 9);
    // Ten nodes have nine pipes. J3 is an end of P3 and P4, so 9 - 2 = 7 remain, and J2 and J4
    // each keep one adjacent link.
    EXPECT_EQ(net.count(Element::LINK), 7);
    EXPECT_EQ(net.findLink("P3"), nullptr);
    EXPECT_EQ(net.findLink("P4"), nullptr);
    EXPECT_EQ(second->adjacentLinks().size(), 1u);
    EXPECT_EQ(fourth->adjacentLinks().size(), 1u);
    EXPECT_EQ(net.findNode("J3"), nullptr);
    expectIndexesInOrder();

    Node* lone = addNode(Node::JUNCTION, "LONE");
    EXPECT_TRUE(net.removeNode(lone));
    EXPECT_EQ(net.count(Element::LINK), 7);

    // A node already removed changes nothing.
    EXPECT_TRUE(net.removeNode(third));
    EXPECT_EQ(net.count(Element::NODE), 9);
}

TEST_F(NetworkTest, RemovingALinkWhoseEndNodeIsMissing) {
    Node* a = addNode(Node::JUNCTION, "A");
    EXPECT_TRUE(net.addElement(Element::LINK, Link::PIPE, "P"));
    Link* link = net.findLink("P");
    // Only the from end is joined; the to end stays null. Removal must skip the missing end and
    // still take the link off the adjacent list of A.
    link->fromNode = a;
    a->addLink(link);
    EXPECT_TRUE(net.removeLink(link));
    EXPECT_TRUE(a->adjacentLinks().empty());
    EXPECT_EQ(net.count(Element::LINK), 0);
}

TEST_F(NetworkTest, CurveInUseCannotBeRemoved) {
    EXPECT_TRUE(net.addElement(Element::CURVE, Curve::VOLUME, "VC"));
    EXPECT_TRUE(net.addElement(Element::CURVE, Curve::VOLUME, "OTHER"));
    Curve* curve = net.findCurve("VC");
    auto* tank = static_cast<Tank*>(addNode(Node::TANK, "T1"));
    tank->volumeCurve = curve;
    // A refusal must leave no trace: the curve stays active and keeps its position and its name.
    EXPECT_FALSE(net.removeCurve(curve));
    EXPECT_TRUE(curve->isActive());
    EXPECT_EQ(curve->index, 0);
    EXPECT_EQ(net.findCurve("VC"), curve);

    // Clearing the tank's reference is enough to free the curve; uses are looked up at the time of
    // removal.
    tank->volumeCurve = nullptr;
    EXPECT_TRUE(net.removeCurve(curve));
    EXPECT_EQ(net.findCurve("VC"), nullptr);
    EXPECT_EQ(net.findCurve("OTHER")->index, 0);
}

TEST_F(NetworkTest, RemovingAPatternShiftsTheOptionsThatPointIntoTheList) {
    for (const char* name : {"P0", "P1", "P2"})
        EXPECT_TRUE(net.addElement(Element::PATTERN, Pattern::FIXED, name));
    // These options hold positions in the pattern list, so a removal has to correct them or they
    // would point at another pattern.
    net.options.setIndexOption(Options::DEMAND_PATTERN, 2);
    net.options.stringOptions[Options::DEMAND_PATTERN_NAME] = "P2";
    net.options.setIndexOption(Options::ENERGY_PRICE_PATTERN, 1);

    ASSERT_TRUE(net.removePattern(net.findPattern("P1")));
    // P2 moves from 2 to 1 and the option follows it under the same name. The price option pointed
    // at P1 itself and becomes -1, no pattern.
    EXPECT_EQ(net.option(Options::DEMAND_PATTERN), 1);
    EXPECT_EQ(net.option(Options::DEMAND_PATTERN_NAME), "P2");
    EXPECT_EQ(net.option(Options::ENERGY_PRICE_PATTERN), -1);

    // Now the pattern in use is removed, so the position is reset and the stored name is emptied
    // with it.
    ASSERT_TRUE(net.removePattern(net.findPattern("P2")));
    EXPECT_EQ(net.option(Options::DEMAND_PATTERN), -1);
    EXPECT_EQ(net.option(Options::DEMAND_PATTERN_NAME), "");
}

TEST_F(NetworkTest, RemovingANodeShiftsTheTraceNode) {
    buildChain(3);
    net.options.setIndexOption(Options::TRACE_NODE, 2);
    net.options.stringOptions[Options::TRACE_NODE_NAME] = "J2";
    // J0 lies before the trace node, so J2 moves from 2 to 1 and the option moves along.
    net.removeNode(net.node(0));
    EXPECT_EQ(net.option(Options::TRACE_NODE), 1);
    net.removeNode(net.findNode("J2"));
    EXPECT_EQ(net.option(Options::TRACE_NODE), -1);
    EXPECT_EQ(net.option(Options::TRACE_NODE_NAME), "");
}

// Grandchildren go too: none may be left pointing at a removed parent.
TEST_F(NetworkTest, RemovingADistrictTakesEveryDistrictBelowItDeepestFirst) {
    for (const char* name : {"TOP", "A", "B", "A1", "OTHER"})
        EXPECT_TRUE(net.addElement(Element::REGION, Region::DISTRICT_METERING, name));
    auto dma = [&](const char* name) {
        return static_cast<DistrictMeteringArea*>(net.findRegion(name));
    };
    DistrictMeteringArea* top = dma("TOP");
    DistrictMeteringArea* a = dma("A");
    DistrictMeteringArea* b = dma("B");
    DistrictMeteringArea* grandchild = dma("A1");
    a->setParent(top);
    b->setParent(top);
    grandchild->setParent(a);

    std::vector<Region*> removed;
    ASSERT_TRUE(net.removeRegion(top, removed));
    // The district asked for comes first. Below it each child precedes its parent, so A1 stands
    // before A; B, which has no children, follows.
    const std::vector<Region*> expected = {top, grandchild, a, b};
    EXPECT_EQ(removed, expected);
    for (Region* r : removed) EXPECT_TRUE(r->isRemoved()) << r->name;
    EXPECT_EQ(net.regionCount(), 1);
    for (const char* name : {"TOP", "A", "B", "A1"}) EXPECT_EQ(net.findRegion(name), nullptr);
    EXPECT_EQ(net.findRegion("OTHER")->index, 0);
}

TEST_F(NetworkTest, RemovingASubDistrictLeavesItsParent) {
    for (const char* name : {"TOP", "A"})
        EXPECT_TRUE(net.addElement(Element::REGION, Region::DISTRICT_METERING, name));
    auto* top = static_cast<DistrictMeteringArea*>(net.findRegion("TOP"));
    auto* a = static_cast<DistrictMeteringArea*>(net.findRegion("A"));
    a->setParent(top);
    std::vector<Region*> removed;
    net.removeRegion(a, removed);
    EXPECT_EQ(removed, std::vector<Region*>{a});
    // The parent's list of children must drop the removed district, or it would keep a pointer to
    // it.
    EXPECT_TRUE(top->children().empty());
    EXPECT_TRUE(top->isActive());
}

TEST_F(NetworkTest, ClearEmptiesEverythingAndRestoresDefaultOptions) {
    buildChain(4);
    net.title.push_back("a title");
    net.options.setIndexOption(Options::MAX_TRIALS, 7);
    net.removeNode(net.node(1)); // removed elements are destroyed by clear too
    net.clear();
    for (int kind = 0; kind <= 5; ++kind) EXPECT_EQ(net.count(kind), 0);
    EXPECT_EQ(net.findNode("J0"), nullptr);
    EXPECT_TRUE(net.title.empty());
    EXPECT_EQ(net.option(Options::MAX_TRIALS), 100);
    // The same names are used again, so entries left in the name table or old positions would show
    // up here.
    buildChain(4);
    EXPECT_EQ(net.count(Element::NODE), 4);
}

TEST_F(NetworkTest, StructureRevisionFollowsNodesAndLinksOnly) {
    const auto start = net.revision();
    addNode(Node::JUNCTION, "J1");
    EXPECT_GT(net.revision(), start);
    const auto afterNode = net.revision();
    EXPECT_TRUE(net.addElement(Element::PATTERN, Pattern::FIXED, "P"));
    // A pattern does not alter how the network is connected, so the revision stays; adding or
    // removing a node raises it.
    EXPECT_EQ(net.revision(), afterNode);
    net.removeNode(net.findNode("J1"));
    EXPECT_GT(net.revision(), afterNode);
}

TEST_F(NetworkTest, ModelFactories) {
    EXPECT_TRUE(net.createHeadLossModel());
    EXPECT_NE(net.headLossModel, nullptr);
    EXPECT_TRUE(net.createDemandModel());
    EXPECT_NE(net.demandModel, nullptr);
    EXPECT_TRUE(net.createLeakageModel());
    // True with a null model is a valid result here, so the return value alone does not tell
    // whether there is a model to call.
    EXPECT_EQ(net.leakageModel, nullptr) << "LEAKAGE_MODEL NONE builds no model";

    net.options.stringOptions[Options::LEAKAGE_MODEL] = "none";
    try {
        net.createLeakageModel();
        // FAIL returns from the test, so it is reached only when nothing was thrown. Option values
        // are matched with their case: NONE is known, none is not.
        FAIL() << "lower-case none names no model";
    } catch (SystemError& e) {
        EXPECT_EQ(e.code, 105);
    }
    net.options.stringOptions[Options::HEADLOSS_MODEL] = "h-w";
    EXPECT_THROW(net.createHeadLossModel(), SystemError);
    net.options.stringOptions[Options::DEMAND_MODEL] = "fixed";
    EXPECT_THROW(net.createDemandModel(), SystemError);
}

TEST_F(NetworkTest, WriteTitle) {
    std::ostringstream empty;
    // Without title lines not even the leading blank line is written.
    net.writeTitle(empty);
    EXPECT_EQ(empty.str(), "");
    net.title = {"First", "Second"};
    std::ostringstream out;
    net.writeTitle(out);
    EXPECT_EQ(out.str(), "\n  First\n  Second\n");
}

TEST_F(NetworkTest, ErrorObserverFilesCopiesByCategory) {
    InputError input(InputError::INVALID_NUMBER, "x");
    input.notify(&net);
    // This error is a temporary, gone at the end of the statement. The network must hold a copy
    // for its code to be read below.
    FileError(FileError::CANNOT_OPEN_INPUT_FILE).notify(&net);
    ASSERT_EQ(net.inputErrors.size(), 1u);
    ASSERT_EQ(net.otherErrors.size(), 1u);
    EXPECT_EQ(net.inputErrors[0]->code, 206);
    EXPECT_EQ(net.otherErrors[0]->code, 302);
}

TEST_F(NetworkTest, AllNodesLinked) {
    buildChain(3);
    EXPECT_TRUE(net.allNodesLinked());
    addNode(Node::JUNCTION, "LONE");
    EXPECT_FALSE(net.allNodesLinked());
}

TEST_F(NetworkTest, AdditiveDistributeSpreadsByHalfPipeLengths) {
    buildChain(2);
    auto* pipe = static_cast<Pipe*>(net.link(0));
    pipe->length = 100.0;
    auto* a = static_cast<Junction*>(net.node(0));
    auto* b = static_cast<Junction*>(net.node(1));
    a->primaryDemand.baseDemand = 1.0;
    // An amount this small counts as nothing to spread: the call succeeds and the demand stays
    // exactly 1.
    EXPECT_TRUE(net.additiveDistribute(1e-9, {}));
    EXPECT_DOUBLE_EQ(a->primaryDemand.baseDemand, 1.0);

    // The pipe gives each end half its length, 50 of 100. Node b is listed and receives nothing,
    // and its half does not pass to a: 1 + 10 x 50 / 100 = 6.
    EXPECT_TRUE(net.additiveDistribute(10.0, {b}));
    EXPECT_DOUBLE_EQ(a->primaryDemand.baseDemand, 6.0);
    // The new demand goes into the demands list as well as the primary demand, so the two agree.
    ASSERT_EQ(a->demands.size(), 1u);
    EXPECT_DOUBLE_EQ(a->demands.front().baseDemand, 6.0);
    EXPECT_DOUBLE_EQ(b->primaryDemand.baseDemand, 0.0);
    EXPECT_TRUE(b->demands.empty());

    // Overriding replaces where adding sums: the 6 is dropped and each node gets 10 x 50 / 100 =
    // 5.
    EXPECT_TRUE(net.overrideDistribute(10.0, {}));
    EXPECT_DOUBLE_EQ(a->primaryDemand.baseDemand, 5.0);
    EXPECT_DOUBLE_EQ(b->demands.front().baseDemand, 5.0);
}

// --- checks before a run --------------------------------------------------------------------

TEST_F(NetworkTest, ValidateNeedsTwoNodes) {
    // A reservoir has a fixed grade, so the number of nodes is the only thing at fault.
    addNode(Node::RESERVOIR, "R");
    try {
        net.validate();
        FAIL();
    } catch (NetworkError& e) {
        EXPECT_EQ(e.code, 223);
    }
}

TEST_F(NetworkTest, ValidateNeedsAFixedGradeNode) {
    // Two joined junctions satisfy the node count, but neither has a fixed head for the solution
    // to start from.
    buildChain(2);
    try {
        net.validate();
        FAIL();
    } catch (NetworkError& e) {
        EXPECT_EQ(e.code, 224);
    }
    EXPECT_EQ(log(), "") << "no check group runs";
}

TEST_F(NetworkTest, IsolatedNodesAreReportedTenAtATime) {
    // A connected pair with a reservoir gets past the two basic checks, so validate goes on to
    // look for isolated nodes.
    Node* r = addNode(Node::RESERVOIR, "R");
    Node* j = addNode(Node::JUNCTION, "J");
    addLink(Link::PIPE, "P", r, j);
    for (int i = 0; i < 12; ++i) addNode(Node::JUNCTION, "ISO" + std::to_string(i));
    try {
        net.validate();
        FAIL();
    } catch (InputError& e) {
        EXPECT_EQ(e.code, 200);
    }
    // ISO0 to ISO9 are filed one by one. The other two appear only as a number in the log, so the
    // list holds 10 errors for 12 faults.
    EXPECT_EQ(net.otherErrors.size(), 10u);
    EXPECT_NE(log().find("NETWORK ERROR 233: NO LINKS CONNECTED TO NODE ISO9"), std::string::npos);
    EXPECT_EQ(log().find("ISO10"), std::string::npos);
    EXPECT_NE(log().find("\n\n NETWORK ERROR 233: no links connected to another 2 nodes "),
              std::string::npos);
}

TEST_F(NetworkTest, ManyLinksAtOneNodeDoNotMakeItIsolated) {
    // The hub carries all 300 links and each leaf has one, so no node is without a link. The check
    // is called directly, apart from the others that validate runs.
    Node* hub = addNode(Node::RESERVOIR, "HUB");
    for (int i = 0; i < 300; ++i) {
        Node* leaf = addNode(Node::JUNCTION, "L" + std::to_string(i));
        addLink(Link::PIPE, "P" + std::to_string(i), hub, leaf);
    }
    EXPECT_TRUE(net.checkIsolatedNodes());
}

TEST_F(NetworkTest, PressureValvesAgainstFixedGradeNodes) {
    Node* r = addNode(Node::RESERVOIR, "R");
    Node* j = addNode(Node::JUNCTION, "J");
    auto* valve = static_cast<Valve*>(addLink(Link::VALVE, "V", j, r));
    valve->valveType = Valve::PRV;
    // Flow runs from j to r. A PRV controls the pressure at its downstream end, which a reservoir
    // already fixes; a PSV controls the upstream end, so the same layout suits it.
    EXPECT_FALSE(net.checkValveConnections()) << "a PRV feeding a reservoir";
    EXPECT_NE(log().find("NETWORK ERROR 220: ILLEGAL CONNECTION FOR VALVE V"), std::string::npos);
    valve->valveType = Valve::PSV;
    EXPECT_TRUE(net.checkValveConnections());
    // Swapping the ends is enough: both nodes have the valve among their adjacent links in either
    // direction.
    valve->fromNode = r;
    valve->toNode = j;
    EXPECT_FALSE(net.checkValveConnections()) << "a PSV fed by a reservoir";
}

TEST_F(NetworkTest, TankFaultStopsLaterGroups) {
    auto* tank = static_cast<Tank*>(addNode(Node::TANK, "T"));
    Node* j = addNode(Node::JUNCTION, "J");
    addLink(Link::PUMP, "PUMP", tank, j); // no curve: a fault of the link group
    tank->diameter = 10;
    // The lowest head lies above the highest, which is the tank fault reported as 225. The pump's
    // missing curve would be 226.
    tank->minimumHead = 20;
    tank->maximumHead = 10;
    EXPECT_THROW(net.validate(), InputError);
    EXPECT_NE(log().find("225"), std::string::npos);
    EXPECT_EQ(log().find("226"), std::string::npos)
        << "links are checked only after the nodes pass";
    // Reported faults are the same on every call.
    EXPECT_THROW(net.validate(), InputError);
    // One tank fault from each of the two calls: validate adds to the filed errors and does not
    // empty the list first.
    EXPECT_EQ(net.otherErrors.size(), 2u);
}

TEST_F(NetworkTest, LinkWithoutBothEndsFailsTheChecks) {
    Node* r = addNode(Node::RESERVOIR, "R");
    Node* j = addNode(Node::JUNCTION, "J");
    addLink(Link::PIPE, "P", r, j);
    struct Case {
        const char* name;
        Node* from;
        Node* to;
    };
    // The names tell which end is set. The end node is not told of the link, so only the link's
    // own pointers show the fault.
    const Case cases[] = {{"NONE", nullptr, nullptr}, {"FROM", j, nullptr}, {"TO", nullptr, j}};
    for (const Case& c : cases) {
        EXPECT_TRUE(net.addElement(Element::LINK, Link::PIPE, c.name));
        Link* half = net.findLink(c.name);
        half->fromNode = c.from;
        half->toNode = c.to;
        try {
            net.validate();
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would end the
            // test.
            ADD_FAILURE() << c.name << " passed the checks";
        } catch (InputError& e) {
            EXPECT_EQ(e.code, 200) << c.name;
        }
        EXPECT_NE(log().find(c.name), std::string::npos) << c.name;
        // The faulty link must go before the next case, or its error would hide whether the next
        // one is caught. Removal has to cope with both ends missing.
        net.removeLink(half);
    }
}

// A unit change that would have to scale one curve in two ways is refused before anything is
// rescaled; uses that scale alike share a curve as before.
TEST_F(NetworkTest, UnitChangeNeverGivesACurveTwoScales) {
    struct Case {
        const char* label;
        bool efficiencyToo; // the pump's head curve is its efficiency curve as well
        bool valveToo;      // and a general-purpose valve's head-loss curve
        int flowUnits;      // from GPM
        const char* refusal;
    };
    // From GPM to LPS lengths go from feet to metres, so heads are rescaled while an efficiency is
    // not, and one curve cannot serve both. A head loss is a length like a head, so that pair may
    // share.
    const Case cases[] = {
        {"head and efficiency, GPM to LPS", true, false, Options::LPS,
         "curve C1 is both a head curve and an efficiency curve: give each use its own curve "
         "before changing units"},
        {"head and head loss, GPM to LPS", false, true, Options::LPS, ""},
        // Without a change of length units a head and an efficiency scale alike.
        {"head and efficiency, GPM to CFS", true, false, Options::CFS, ""},
        {"head curve alone, GPM to LPS", false, false, Options::LPS, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases use the same network, so names and curves of the last one are cleared first.
        // Its options return to their defaults too.
        net.clear();
        Node* j1 = addNode(Node::JUNCTION, "J1");
        Node* j2 = addNode(Node::JUNCTION, "J2");
        auto* pump = static_cast<Pump*>(addLink(Link::PUMP, "PU1", j1, j2));
        ASSERT_TRUE(net.addElement(Element::CURVE, Curve::PUMP, "C1"));
        Curve* curve = net.findCurve("C1");
        curve->x = {0.0, 500.0, 1000.0};
        curve->y = {100.0, 85.0, 50.0};
        pump->pumpCurve.curve = curve;
        if (c.efficiencyToo) pump->efficCurve = curve;
        if (c.valveToo) {
            auto* valve = static_cast<Valve*>(addLink(Link::VALVE, "V1", j2, j1));
            valve->valveType = Valve::GPV;
            // A general-purpose valve names its curve by position, stored as the setting, and not
            // by a pointer as the pump does.
            valve->initialSetting = curve->index;
        }
        net.options.setIndexOption(Options::FLOW_UNITS, Options::GPM);
        net.convertUnits();
        // Taken before the option changes below: changeUnits finds the new choice in the options
        // and needs the old one handed in, to scale from it and to restore it when it refuses.
        const Network::UnitChoice before = net.unitChoice();
        const double flowFactor = net.ucf(Units::FLOW);

        net.options.setIndexOption(Options::FLOW_UNITS, c.flowUnits);
        std::string refusal;
        const bool changed = net.changeUnits(before, &refusal);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(changed, refusal.empty());
        if (!changed) {
            // Every value as it was, the unit options included.
            EXPECT_EQ(net.option(Options::FLOW_UNITS), before.flowUnits);
            EXPECT_EQ(net.option(Options::UNIT_SYSTEM), before.unitSystem);
            EXPECT_EQ(net.option(Options::PRESSURE_UNITS), before.pressureUnits);
            EXPECT_DOUBLE_EQ(net.ucf(Units::FLOW), flowFactor);
            EXPECT_DOUBLE_EQ(net.ucf(Units::LENGTH), 1.0);
            EXPECT_EQ(curve->x, (std::vector<double>{0.0, 500.0, 1000.0}));
            EXPECT_EQ(curve->y, (std::vector<double>{100.0, 85.0, 50.0}));
        } else {
            // Rescaled as a head curve: flows in the new units, heads in the new lengths.
            EXPECT_EQ(net.option(Options::FLOW_UNITS), c.flowUnits);
            // The curve keeps user units, so it is scaled by new factor over old. The length
            // factor was 1 in feet, so the new one alone scales the heads.
            const double flowScale = net.ucf(Units::FLOW) / flowFactor;
            EXPECT_DOUBLE_EQ(curve->x[1], 500.0 * flowScale);
            EXPECT_DOUBLE_EQ(curve->y[1], 85.0 * net.ucf(Units::LENGTH));
        }
    }
}

} // namespace
