/*
 * Tests of the valve model on one small network: unit conversion, head loss, status rules, outside
 * changes of status or setting, and initialization. The fixture rebuilds the network for each
 * test, and the tests then set the valve's public fields directly before calling one method.
 * Settings and flows are in internal units (feet and cubic feet per second) except where a test
 * converts from or to user units. The flag fixedStatus runs through many tests: it tells whether
 * the valve follows its own rules or holds a status given from outside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Constants.h"
#include "Curve.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Valve.h"

namespace {

// A valve V1 from junction A (elevation 80 ft) to junction B (elevation 100 ft), in a network in
// US units: diameters in inches, pressures in psi, flows in gpm.
struct ValveTest : ::testing::Test {
    // The pointers below refer to elements created in net by SetUp, so they are borrowed and
    // nothing here deletes them.
    Network net;
    Valve* valve = nullptr;
    Node* from = nullptr;
    Node* to = nullptr;
    std::ostringstream log;

    void SetUp() override {
        ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "A"));
        ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "B"));
        ASSERT_TRUE(net.addElement(Element::LINK, Link::VALVE, "V1"));
        from = net.findNode("A");
        to = net.findNode("B");
        from->elevation = 80.0;
        to->elevation = 100.0;
        valve = static_cast<Valve*>(net.findLink("V1"));
        valve->fromNode = from;
        valve->toNode = to;
        // Factors are user units per internal unit: a user value is divided by its factor on the
        // way in and multiplied on the way out. For example, 43.33 psi / 0.4333 = 100 ft.
        net.units.factors[Units::DIAMETER] = 12.0;
        net.units.factors[Units::PRESSURE] = 0.4333;
        net.units.factors[Units::FLOW] = 448.831;
        net.units.factors[Units::LENGTH] = 1.0;
    }

    // A GPV refers to its curve by position in the network's list, so the order of these calls
    // decides which setting selects which curve. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    Curve* addCurve(const std::string& name, std::vector<double> x, std::vector<double> y) {
        EXPECT_TRUE(net.addElement(Element::CURVE, Curve::HEADLOSS, name));
        Curve* curve = net.findCurve(name);
        curve->x = std::move(x);
        curve->y = std::move(y);
        return curve;
    }

    // A valve of 1 ft with loss factor 0.5, under its own control, in the given state.
    void prepare(int type, int status, double setting) {
        valve->valveType = type;
        valve->status = status;
        valve->setting = setting;
        valve->diameter = 1.0;
        valve->lossFactor = 0.5;
        // Tests that need a fixed status must set it after calling prepare, which clears it here.
        valve->fixedStatus = false;
    }
};

TEST_F(ValveTest, ConstructedActiveAsAThrottle) {
    EXPECT_EQ(valve->valveType, Valve::TCV);
    EXPECT_EQ(valve->initialStatus, Link::VALVE_ACTIVE);
    EXPECT_DOUBLE_EQ(valve->initialSetting, 0.0);
    EXPECT_EQ(valve->type(), Link::VALVE);
}

TEST_F(ValveTest, ConvertUnitsBySettingKind) {
    struct Case {
        int type;
        double userSetting;
        double setting;             // internal
        double controlledElevation; // ft
        const char* word;
    };
    // PRV, PSV and PBV settings are pressures and turn into feet, an FCV setting is a flow, and
    // TCV and GPV settings are plain numbers that stay as they are.
    const Case cases[] = {
        {Valve::PRV, 43.33, 100.0, 100.0, "PRV"}, // end node's elevation
        {Valve::PSV, 43.33, 100.0, 80.0, "PSV"},  // start node's elevation
        {Valve::PBV, 4.333, 10.0, 0.0, "PBV"},    {Valve::FCV, 448.831, 1.0, 0.0, "FCV"},
        {Valve::TCV, 5.0, 5.0, 0.0, "TCV"},       {Valve::GPV, 2.0, 2.0, 0.0, "GPV"},
    };
    for (const Case& c : cases) {
        valve->valveType = c.type;
        // convertUnits overwrites these fields in place, so they are set again for each row;
        // otherwise the second pass would convert a diameter that is already in feet.
        valve->diameter = 12.0;
        valve->lossCoeff = 2.0;
        valve->controlledElevation = 0.0;
        valve->initialSetting = c.userSetting;
        valve->convertUnits(&net);
        EXPECT_DOUBLE_EQ(valve->diameter, 1.0) << c.word;
        // The loss factor is the coefficient x 0.02517 / d^4 with d in feet, and d is 1 here.
        EXPECT_DOUBLE_EQ(valve->lossFactor, 2.0 * 0.02517) << c.word;
        EXPECT_NEAR(valve->initialSetting, c.setting, 1e-9) << c.word;
        EXPECT_DOUBLE_EQ(valve->controlledElevation, c.controlledElevation) << c.word;
        EXPECT_EQ(valve->typeStr(), c.word);

        // The setting reads back in user units.
        valve->setting = valve->initialSetting;
        EXPECT_NEAR(valve->getSetting(&net), c.userSetting, 1e-9) << c.word;
    }
}

TEST_F(ValveTest, ValveWithoutLossCoefficientLosesAsK01) {
    valve->diameter = 12.0;
    // A coefficient of 0 is replaced by 0.1, which leaves the open valve a small resistance
    // instead of none.
    valve->lossCoeff = 0.0;
    valve->convertUnits(&net);
    EXPECT_DOUBLE_EQ(valve->lossFactor, 0.1 * 0.02517);
}

TEST_F(ValveTest, ValveWithoutBoreOrEndNodesConvertsSafely) {
    valve->valveType = Valve::PRV;
    // A PRV takes its controlled elevation from the end node. With no such node the value already
    // there, 7, has to remain.
    valve->toNode = nullptr;
    valve->diameter = 0.0;
    valve->controlledElevation = 7.0;
    valve->initialSetting = 43.33;
    valve->convertUnits(&net);
    EXPECT_TRUE(std::isfinite(valve->lossFactor));
    EXPECT_NEAR(valve->initialSetting, 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(valve->controlledElevation, 7.0);

    valve->valveType = Valve::PSV;
    valve->fromNode = nullptr;
    // A PSV looks to its start node instead, so this covers the other missing end; the pressure
    // still converts by its factor alone.
    EXPECT_NEAR(valve->convertSetting(&net, 43.33), 100.0, 1e-9);

    // A throttle of no bore falls back on its loss factor, and its velocity is 0.
    valve->valveType = Valve::TCV;
    valve->status = Link::LINK_OPEN;
    valve->setting = 10.0;
    valve->findHeadLoss(&net, 1e-3);
    EXPECT_TRUE(std::isfinite(valve->headLoss));
    EXPECT_TRUE(std::isfinite(valve->headLossGradient));
    valve->flow = 1.0;
    EXPECT_DOUBLE_EQ(valve->getVelocity(), 0.0);
    EXPECT_DOUBLE_EQ(valve->getReynolds(1.0, 1e-5), 0.0);
}

TEST_F(ValveTest, HeadLossByTypeAndStatus) {
    struct Case {
        const char* what;
        int type;
        int status;
        bool fixed;
        double setting;
        double flow;
        double headLoss;
        double gradient;
    };
    const int CLOSED = Link::LINK_CLOSED, OPEN = Link::LINK_OPEN, ACTIVE = Link::VALVE_ACTIVE;
    // At a flow of 1e-8 the gradient 2 x 0.5 x 1e-8 falls below the floor of 1e-6, so the loss
    // becomes 1e-6 x 1e-8 = 1e-14. A closed valve is a line of slope 1e8, giving 2e8 at flow 2.
    // The FCV at flow 3 adds the loss at its limit, 0.5 x 2^2 = 2, to 1e8 x (3 - 2). The TCV at
    // setting 100 has r = 2.5173, hence 2.5173 x 4 = 10.0692. The PBV loses 0.5 x 4 = 2 at flow 2,
    // short of 5, so 5 is imposed; at flow 4 it loses 8 by itself.
    const Case cases[] = {
        // Open valve: r q |q| with r = 0.5, gradient 2 r |q|.
        {"PRV open", Valve::PRV, OPEN, false, 50.0, 2.0, 2.0, 2.0},
        {"PRV closed", Valve::PRV, CLOSED, false, 50.0, 2.0, 2e8, 1e8},
        {"PRV active is left to the solver", Valve::PRV, ACTIVE, false, 50.0, 2.0, 0.0, 0.0},
        {"PSV open, reverse", Valve::PSV, OPEN, false, 50.0, -2.0, -2.0, 2.0},
        {"open valve at almost no flow", Valve::PSV, OPEN, false, 50.0, 1e-8, 1e-14, 1e-6},
        // FCV limit 2: above it a steep line from the limit.
        {"FCV above its limit", Valve::FCV, ACTIVE, false, 2.0, 3.0, 1e8 + 2.0, 1e8},
        {"FCV reverse", Valve::FCV, ACTIVE, false, 2.0, -1.0, -1e8, 1e8},
        {"FCV below its limit", Valve::FCV, ACTIVE, false, 2.0, 1.0, 0.5, 1.0},
        // TCV: r = max(0.5, setting x 0.025173 / d^4).
        {"TCV setting above its loss", Valve::TCV, ACTIVE, false, 100.0, 2.0, 10.0692, 10.0692},
        {"TCV setting below its loss", Valve::TCV, ACTIVE, false, 10.0, 2.0, 2.0, 2.0},
        // PBV 5 ft: the open loss r q^2 must reach it.
        {"PBV below its setting", Valve::PBV, ACTIVE, false, 5.0, 2.0, 5.0, 1e-6},
        {"PBV above its setting", Valve::PBV, ACTIVE, false, 5.0, 4.0, 8.0, 4.0},
        // A fixed status overrides the valve's own behaviour.
        {"TCV fixed open", Valve::TCV, OPEN, true, 100.0, 2.0, 2.0, 2.0},
        {"FCV fixed closed", Valve::FCV, CLOSED, true, 2.0, 1.0, 1e8, 1e8},
        {"FCV fixed active", Valve::FCV, ACTIVE, true, 2.0, 3.0, 0.0, 0.0},
        {"FCV temporarily closed", Valve::FCV, Link::TEMP_CLOSED, false, 2.0, 3.0, 3e8, 1e8},
    };
    for (const Case& c : cases) {
        prepare(c.type, c.status, c.setting);
        valve->fixedStatus = c.fixed;
        valve->findHeadLoss(&net, c.flow);
        // The tolerance is relative for results above 1 and absolute below, since the expected
        // values range from 1e-14 to 3e8.
        EXPECT_NEAR(valve->headLoss, c.headLoss, 1e-9 * std::max(1.0, std::fabs(c.headLoss)))
            << c.what;
        EXPECT_NEAR(valve->headLossGradient, c.gradient, 1e-9 * std::max(1.0, c.gradient))
            << c.what;
    }
}

TEST_F(ValveTest, GeneralPurposeValveFollowsItsCurveInBothDirections) {
    // Head loss (ft) against flow (gpm): at 150 gpm the segment 0.3 q - 20 gives 25 ft.
    addCurve("HL", {0, 100, 200}, {0, 10, 40});
    prepare(Valve::GPV, Link::VALVE_ACTIVE, 0.0);
    // The valve takes its flow in cubic feet per second and converts to gpm to read the curve.
    const double q = 150.0 / 448.831;

    valve->findHeadLoss(&net, q);
    EXPECT_NEAR(valve->headLoss, 25.0, 1e-9);
    // The curve's slope is 0.3 ft per gpm; multiplying by 448.831 gpm per cubic foot per second
    // makes it a gradient in internal units.
    EXPECT_NEAR(valve->headLossGradient, 0.3 * 448.831, 1e-9);

    // The curve holds positive flows, so it is read at the size of the flow. The loss then takes
    // the flow's sign, while the gradient stays positive.
    valve->findHeadLoss(&net, -q);
    EXPECT_NEAR(valve->headLoss, -25.0, 1e-9);
    EXPECT_NEAR(valve->headLossGradient, 0.3 * 448.831, 1e-9);

    // Metres of loss on the curve.
    net.units.factors[Units::LENGTH] = 0.3048;
    valve->findHeadLoss(&net, q);
    EXPECT_NEAR(valve->headLoss, 25.0 / 0.3048, 1e-9);
}

TEST_F(ValveTest, GeneralPurposeValveWithoutUsableCurveActsAsOpenValve) {
    addCurve("HL", {0, 100}, {0, 10});
    // This curve sits at position 1 and has no points. Setting 1 therefore names a curve that
    // exists but cannot be read, and setting 2 lies just past the end of the list.
    addCurve("EMPTY", {}, {});
    for (double setting : {-1.0, 2.0, 1e12, 1.0}) { // none, past the list, absurd, no points
        prepare(Valve::GPV, Link::VALVE_ACTIVE, setting);
        valve->findHeadLoss(&net, 2.0);
        // The fallback is the open valve's formula: 0.5 x 2 x 2 = 2, with gradient 2 x 0.5 x 2 =
        // 2.
        EXPECT_DOUBLE_EQ(valve->headLoss, 2.0) << setting;
        EXPECT_DOUBLE_EQ(valve->headLossGradient, 2.0) << setting;
    }
}

TEST_F(ValveTest, GeneralPurposeValveHoldsAndFollowsItsCurve) {
    // The three curves take positions 0, 1 and 2, so a setting of 2 selects C2.
    Curve* c0 = addCurve("C0", {0, 100}, {0, 10});
    Curve* c1 = addCurve("C1", {0, 100}, {0, 10});
    Curve* c2 = addCurve("C2", {0, 100}, {0, 10});
    valve->valveType = Valve::GPV;
    // Both settings hold the curve's position, and both must follow when the list changes.
    valve->initialSetting = 2.0;
    valve->setting = 2.0;
    EXPECT_TRUE(valve->refersTo(c2));
    EXPECT_FALSE(valve->refersTo(c1));
    EXPECT_TRUE(valve->refersTo(from)); // end nodes as any link

    // Its curve cannot go; an earlier one can, and the valve follows the renumbering.
    EXPECT_FALSE(net.removeCurve(c2));
    // Taking out position 0 moves C2 from 2 to 1.
    EXPECT_TRUE(net.removeCurve(c0));
    EXPECT_DOUBLE_EQ(valve->initialSetting, 1.0);
    EXPECT_DOUBLE_EQ(valve->setting, 1.0);
    EXPECT_TRUE(valve->refersTo(c2));

    // Told that its own curve went, it has none.
    valve->onCurveRemoved(1);
    EXPECT_DOUBLE_EQ(valve->setting, -1.0);
    EXPECT_DOUBLE_EQ(valve->initialSetting, -1.0);
    valve->onCurveRemoved(0);
    EXPECT_DOUBLE_EQ(valve->setting, -1.0);

    // Other valve types hold numbers, not curve indexes.
    valve->valveType = Valve::TCV;
    valve->setting = 2.0;
    valve->onCurveRemoved(0);
    EXPECT_DOUBLE_EQ(valve->setting, 2.0);
    EXPECT_FALSE(valve->refersTo(c2));
}

TEST_F(ValveTest, PressureValveStatusRules) {
    // Setting 50 ft above a controlled elevation of 100 ft: hs = 150.
    struct Case {
        // The heads h1 and h2 belong to the start and the end of the valve.
        int type;
        int status;
        double flow, h1, h2;
        int newStatus;
    };
    const int CLOSED = Link::LINK_CLOSED, OPEN = Link::LINK_OPEN, ACTIVE = Link::VALVE_ACTIVE;
    const int PRV = Valve::PRV, PSV = Valve::PSV;
    // A PRV watches the end head: active when h1 is above 150 and h2 below, open when h1 itself is
    // under 150 but still above h2. It stays active at h2 = 150 exactly. A PSV watches the start
    // head: an open one turns active when h1 drops to 140, and an active one opens once h2 reaches
    // 155. For both, a flow of -2e-6 closes an open or active valve. A temporarily closed PRV and
    // the FCV keep their status.
    const Case cases[] = {
        {PRV, CLOSED, 0.0, 160, 140, ACTIVE},
        {PRV, CLOSED, 0.0, 140, 130, OPEN},
        {PRV, CLOSED, 0.0, 140, 145, CLOSED},
        {PRV, CLOSED, 0.0, 160, 155, CLOSED},
        {PRV, OPEN, -2e-6, 160, 140, CLOSED},
        {PRV, OPEN, 1.0, 160, 155, ACTIVE},
        {PRV, OPEN, 1.0, 160, 140, OPEN},
        {PRV, ACTIVE, -2e-6, 160, 140, CLOSED},
        {PRV, ACTIVE, 1.0, 140, 130, OPEN},
        {PRV, ACTIVE, 1.0, 160, 150, ACTIVE},
        {PRV, Link::TEMP_CLOSED, 1.0, 160, 140, Link::TEMP_CLOSED},
        {PSV, CLOSED, 0.0, 160, 140, ACTIVE},
        {PSV, CLOSED, 0.0, 160, 155, OPEN},
        {PSV, CLOSED, 0.0, 145, 140, CLOSED},
        {PSV, OPEN, -2e-6, 160, 155, CLOSED},
        {PSV, OPEN, 1.0, 140, 130, ACTIVE},
        {PSV, OPEN, 1.0, 160, 155, OPEN},
        {PSV, ACTIVE, -2e-6, 160, 140, CLOSED},
        {PSV, ACTIVE, 1.0, 160, 155, OPEN},
        {PSV, ACTIVE, 1.0, 160, 140, ACTIVE},
        {Valve::FCV, ACTIVE, -5.0, 100, 200, ACTIVE},
    };
    for (const Case& c : cases) {
        prepare(c.type, c.status, 50.0);
        valve->controlledElevation = 100.0;
        valve->flow = c.flow;
        valve->updateStatus(c.flow, c.h1, c.h2);
        const std::string label = std::string(valve->typeStr()) + " " +
                                  Link::statusWords[c.status] + " q=" + std::to_string(c.flow) +
                                  " h1=" + std::to_string(c.h1) + " h2=" + std::to_string(c.h2);
        EXPECT_EQ(valve->status, c.newStatus) << label;
        // A valve that closes in this call has its flow set to 1e-6; one that was closed before
        // keeps the flow it had.
        const bool closedNow = c.newStatus == CLOSED && c.status != CLOSED;
        EXPECT_DOUBLE_EQ(valve->flow, closedNow ? 1e-6 : c.flow) << label;
    }
}

TEST_F(ValveTest, FixedStatusTurnsTheStatusRulesOff) {
    prepare(Valve::PRV, Link::LINK_OPEN, 50.0);
    valve->controlledElevation = 100.0;
    valve->fixedStatus = true;
    // Reverse flow would close this open PRV if the rules applied, as in the table above.
    valve->updateStatus(-1.0, 160, 155);
    EXPECT_EQ(valve->status, Link::LINK_OPEN);
}

TEST_F(ValveTest, ChangeStatus) {
    // With makeChange false the method only answers whether a change would happen: it returns true
    // but leaves status, flow and log alone.
    struct Case {
        bool fixed;
        int status;
        int newStatus;
        bool makeChange;
        bool changed;
        int statusAfter;
        bool fixedAfter;
    };
    const int CLOSED = Link::LINK_CLOSED, OPEN = Link::LINK_OPEN, ACTIVE = Link::VALVE_ACTIVE;
    const Case cases[] = {
        {true, OPEN, OPEN, true, false, OPEN, true},
        // A valve under its own control is taken over even with the status it has.
        {false, ACTIVE, ACTIVE, true, true, ACTIVE, true},
        {false, OPEN, OPEN, true, true, OPEN, true},
        {true, OPEN, CLOSED, true, true, CLOSED, true},
        {false, ACTIVE, CLOSED, false, true, ACTIVE, false},
    };
    for (const Case& c : cases) {
        prepare(Valve::PRV, c.status, 50.0);
        valve->fixedStatus = c.fixed;
        valve->flow = 3.0;
        // The log belongs to the fixture and gathers text over all rows, so it is emptied before
        // each one.
        log.str("");
        EXPECT_EQ(valve->changeStatus(c.newStatus, c.makeChange, "why", log), c.changed);
        EXPECT_EQ(valve->status, c.statusAfter);
        EXPECT_EQ(valve->fixedStatus, c.fixedAfter);
        // The reason is logged, and the flow cut to 1e-6 on closing, only when a change was due
        // and was also carried out.
        const bool made = c.changed && c.makeChange;
        EXPECT_EQ(log.str(), made ? "\n    why" : "");
        EXPECT_DOUBLE_EQ(valve->flow, made && c.newStatus == CLOSED ? 1e-6 : 3.0);
    }
}

TEST_F(ValveTest, ChangeSettingHandsTheValveBackToItsOwnLogic) {
    prepare(Valve::PRV, Link::LINK_CLOSED, 50.0);
    valve->fixedStatus = true;
    // An equal setting counts as no change, even though the valve is fixed and closed, so it is
    // not handed back to its own logic by this call.
    EXPECT_FALSE(valve->changeSetting(50.0, true, "same", log));
    EXPECT_TRUE(valve->changeSetting(60.0, false, "ask", log));
    EXPECT_DOUBLE_EQ(valve->setting, 50.0);
    EXPECT_TRUE(valve->fixedStatus);

    EXPECT_TRUE(valve->changeSetting(60.0, true, "set", log));
    EXPECT_DOUBLE_EQ(valve->setting, 60.0);
    // The valve restarts as open, not active; updateStatus can then move it on from the heads it
    // finds.
    EXPECT_EQ(valve->status, Link::LINK_OPEN);
    EXPECT_FALSE(valve->fixedStatus);
    // One entry shows that neither the refused call nor the mere question wrote to the log.
    EXPECT_EQ(log.str(), "\n    set");
}

TEST_F(ValveTest, InitializeStartsFromTheInitialState) {
    valve->valveType = Valve::FCV;
    valve->diameter = 2.0;
    valve->leakage = 0.25;
    valve->setInitSetting(1.5);
    EXPECT_EQ(valve->initialStatus, Link::VALVE_ACTIVE);
    // The argument true asks for a fresh starting flow as well as the initial status and setting.
    valve->initialize(true);
    EXPECT_EQ(valve->status, Link::VALVE_ACTIVE);
    EXPECT_FALSE(valve->fixedStatus);
    EXPECT_DOUBLE_EQ(valve->setting, 1.5);
    EXPECT_DOUBLE_EQ(valve->flow, 1.5); // an FCV starts at its limit
    EXPECT_DOUBLE_EQ(valve->leakage, 0.25);

    valve->valveType = Valve::TCV;
    valve->setInitStatus(Link::LINK_CLOSED);
    EXPECT_TRUE(valve->fixedStatus);
    // setInitStatus has already fixed the valve. The flag is cleared so that the next check proves
    // that initialize sets it again from the initial status.
    valve->fixedStatus = false;
    valve->initialize(true);
    EXPECT_EQ(valve->status, Link::LINK_CLOSED);
    EXPECT_TRUE(valve->fixedStatus);
    // The area of a 2 ft bore is PI x 2^2 / 4 = PI square feet.
    EXPECT_DOUBLE_EQ(valve->flow, PI); // one foot per second through 2 ft; closed flow untouched

    // With false the present flow is kept, so a run can continue from the last solution.
    valve->flow = 9.0;
    valve->initialize(false);
    EXPECT_DOUBLE_EQ(valve->flow, 9.0);
}

TEST_F(ValveTest, InitializeTakesTheControlledElevationAsItIsNow) {
    struct Case {
        int type;
        double expected; // ft: a PRV holds its end node B, a PSV its start node A
    };
    const Case cases[] = {{Valve::PRV, 130.0}, {Valve::PSV, 50.0}};
    for (const Case& c : cases) {
        valve->valveType = c.type;
        // Zero stands for a stale value and matches neither node, so the check passes only if
        // initialize reads the elevation again.
        valve->controlledElevation = 0.0;
        from->elevation = 50.0; // edited since the load
        to->elevation = 130.0;
        valve->initialize(false);
        EXPECT_DOUBLE_EQ(valve->controlledElevation, c.expected) << valve->typeStr();
    }
}

TEST_F(ValveTest, VelocityKeepsTheFlowDirection) {
    valve->diameter = 2.0;
    // A 2 ft bore has an area of PI, so this flow means -1 ft/s. The Reynolds number uses the size
    // of the velocity: 1 x 2 / 1e-5 = 2e5.
    valve->flow = -PI;
    EXPECT_DOUBLE_EQ(valve->getVelocity(), -1.0);
    EXPECT_NEAR(valve->getReynolds(-PI, 1e-5), 2e5, 1e-6);
}

TEST_F(ValveTest, ReversedFlowIsReportedForPressureValvesOnly) {
    valve->flow = -0.1;
    // The same reversed flow is given to four types and the messages pile up in one log, so its
    // two entries come from the PRV and the PSV. The flow is reported in user units: -0.1 x
    // 448.831 = -44.8831.
    for (int type : {Valve::TCV, Valve::FCV, Valve::PRV, Valve::PSV}) {
        valve->valveType = type;
        valve->warnReversedFlow(&net, 0.01);
    }
    EXPECT_EQ(net.msgLog.str(), "\nValve V1 flow = -44.8831\nValve V1 flow = -44.8831");
}

} // namespace
