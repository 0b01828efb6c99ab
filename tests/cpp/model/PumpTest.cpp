/*
 * Checks a pump on its own, without running a solver: validation, units, starting state, head
 * loss, changes of status and speed, and references to other elements. The fixture puts one pump
 * between a junction and a reservoir in a real network, and the tests set its public fields, call
 * a method and read the fields back. Where a curve or constant power has to take effect, validate
 * is called before initialize or findHeadLoss. Methods that change the pump during a run write
 * their reason to a log stream, which the tests compare as well.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Curve.h"
#include "Errors.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pattern.h"
#include "Pump.h"

namespace {

// A pump PU from junction J to reservoir R, in a network whose flow and length factors are 1.
struct PumpTest : ::testing::Test {
    Network net;
    Pump* pump = nullptr;
    Node* from = nullptr;
    Node* to = nullptr;
    // Text is appended to it, so loops that compare it whole must empty it before each case.
    std::ostringstream log;

    void SetUp() override {
        // With factors of 1, flows and lengths in the tests are the same in user and internal
        // units. A test that needs another factor sets it itself.
        net.units.factors[Units::FLOW] = 1.0;
        net.units.factors[Units::LENGTH] = 1.0;
        // A failed ASSERT in SetUp keeps the test body from running, so the pointers set below are
        // not used while null.
        ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "J"));
        ASSERT_TRUE(net.addElement(Element::NODE, Node::RESERVOIR, "R"));
        ASSERT_TRUE(net.addElement(Element::LINK, Link::PUMP, "PU"));
        from = net.findNode("J");
        to = net.findNode("R");
        pump = static_cast<Pump*>(net.findLink("PU"));
        pump->fromNode = from;
        pump->toNode = to;
    }

    // The curve is fetched back by its name, so each curve in a test needs a name of its own. The
    // given points replace the curve's lists whole.
    Curve* addCurve(const std::string& name, std::vector<double> x, std::vector<double> y) {
        EXPECT_TRUE(net.addElement(Element::CURVE, Curve::PUMP, name));
        Curve* curve = net.findCurve(name);
        curve->x = std::move(x);
        curve->y = std::move(y);
        return curve;
    }

    Pattern* addPattern(const std::string& name, std::vector<double> factors) {
        EXPECT_TRUE(net.addElement(Element::PATTERN, 0, name));
        Pattern* pattern = net.findPattern(name);
        pattern->factors = std::move(factors);
        return pattern;
    }
};

TEST_F(PumpTest, ValidationRaisesTheCurveFaultWithThePumpName) {
    struct Case {
        const char* what;
        bool hasCurve;
        std::vector<double> x, y;
        double horsePower;
        int code; // 0: no error
    };
    // A pump needs a curve or a positive power, and having neither gives 226. A curve that is
    // there but cannot serve gives 227: heads that rise with flow, here 50 to 60, or no points at
    // all. A single point is enough.
    const Case cases[] = {
        {"good curve", true, {100}, {50}, 0.0, 0},
        {"power only", false, {}, {}, 5.0, 0},
        {"no curve, no power", false, {}, {}, 0.0, 226},
        {"negative power", false, {}, {}, -5.0, 226},
        {"rising heads", true, {0, 100}, {50, 60}, 0.0, 227},
        {"empty curve", true, {}, {}, 0.0, 227},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh PumpCurve drops the curve and whatever an earlier validate left in it, so no
        // case depends on the one before.
        pump->pumpCurve = PumpCurve();
        pump->pumpCurve.horsePower = c.horsePower;
        // Curves of earlier cases stay in the network, hence the numbered names.
        if (c.hasCurve) pump->pumpCurve.curve = addCurve("C" + std::to_string(n++), c.x, c.y);
        if (c.code == 0) {
            EXPECT_NO_THROW(pump->validate(&net)) << c.what;
            continue;
        }
        try {
            pump->validate(&net);
            ADD_FAILURE() << c.what << ": no error";
        } catch (NetworkError& error) {
            EXPECT_EQ(error.code, c.code) << c.what;
            EXPECT_EQ(error.id, "PU") << c.what;
        }
    }
}

TEST_F(PumpTest, PumpWithoutEndNodesIsLeftToTheNetworkChecks) {
    // The pump has been given neither curve nor power, yet with one end missing validate returns
    // without an error.
    pump->toNode = nullptr;
    EXPECT_NO_THROW(pump->validate(&net));
}

TEST_F(PumpTest, ConvertUnitsTakesOnlyThePower) {
    net.units.factors[Units::POWER] = 0.7457; // kW
    pump->pumpCurve.horsePower = 7.457;
    pump->speed = 0.9;
    // User power is divided by the factor: 7.457 / 0.7457 = 10. The speed is a ratio and has no
    // unit to convert.
    pump->convertUnits(&net);
    EXPECT_DOUBLE_EQ(pump->pumpCurve.horsePower, 10.0);
    EXPECT_DOUBLE_EQ(pump->speed, 0.9);
}

TEST_F(PumpTest, InitialStatusAndSetting) {
    struct Case {
        bool bySetting; // setInitSetting, else setInitStatus
        double value;
        int initialStatus;
        double initialSetting;
    };
    // Opening keeps the speed the pump starts at.
    const Case cases[] = {
        {false, Link::LINK_OPEN, Link::LINK_OPEN, 0.5},
        {false, Link::LINK_CLOSED, Link::LINK_CLOSED, 0.0},
        {true, 0.8, Link::LINK_OPEN, 0.8},
        {true, 0.0, Link::LINK_CLOSED, 0.0},
        {true, -1.0, Link::LINK_CLOSED, -1.0},
    };
    for (const Case& c : cases) {
        // A value that no setter argument uses, so a kept speed can be told from a written one.
        pump->initialSetting = 0.5;
        if (c.bySetting)
            pump->setInitSetting(c.value);
        else
            pump->setInitStatus(static_cast<int>(c.value));
        EXPECT_EQ(pump->initialStatus, c.initialStatus) << c.value;
        EXPECT_DOUBLE_EQ(pump->initialSetting, c.initialSetting) << c.value;
        // setInitSetting also changes the current speed at once, before any initialize.
        if (c.bySetting) {
            EXPECT_DOUBLE_EQ(pump->speed, c.value);
        }
    }
}

TEST_F(PumpTest, EveryRunStartsFromTheInitialSpeed) {
    pump->pumpCurve.curve = addCurve("C", {100}, {50});
    pump->validate(&net);
    pump->setInitSetting(0.8);
    pump->initialize(true);
    EXPECT_DOUBLE_EQ(pump->speed, 0.8);
    EXPECT_EQ(pump->status, Link::LINK_OPEN);
    EXPECT_DOUBLE_EQ(pump->flow, 100.0 * 0.8); // the curve's initial flow at that speed

    // A control during the run stops the pump; the next run starts as the first did.
    pump->changeSetting(0.0, true, "stop", log);
    EXPECT_EQ(pump->status, Link::LINK_CLOSED);
    // The control changed only the current speed and status; the initial ones still hold 0.8 and
    // open, and initialize copies from them.
    pump->initialize(true);
    EXPECT_DOUBLE_EQ(pump->speed, 0.8);
    EXPECT_EQ(pump->status, Link::LINK_OPEN);
    EXPECT_DOUBLE_EQ(pump->getSetting(&net), 0.8);
}

TEST_F(PumpTest, ClosedAtStartCarriesNoFlow) {
    pump->setInitStatus(Link::LINK_CLOSED);
    // Leftovers of an earlier run, which initialize must overwrite.
    pump->flow = 5.0;
    pump->leakage = 1.0;
    pump->initialize(true);
    // A closed pump is given this tiny flow, not exactly zero.
    EXPECT_DOUBLE_EQ(pump->flow, 1e-6);
    EXPECT_DOUBLE_EQ(pump->leakage, 0.0);
    EXPECT_DOUBLE_EQ(pump->speed, 0.0);
}

TEST_F(PumpTest, HeadLossOfRunningAndStoppedPumps) {
    // Custom curve h = 100 - 0.5 q.
    pump->pumpCurve.curve = addCurve("C", {0, 100}, {100, 50});
    pump->validate(&net);
    pump->status = Link::LINK_OPEN;
    pump->speed = 1.0;

    // The curve gives 100 - 0.5 x 50 = 75 of head. A pump adds head, so its loss is -75, and the
    // loss grows by 0.5 per unit of flow.
    pump->findHeadLoss(&net, 50.0);
    // The check-valve penalty is negligible for forward flow.
    EXPECT_NEAR(pump->headLoss, -75.0, 1e-6);
    EXPECT_NEAR(pump->headLossGradient, 0.5, 1e-6);

    // Reverse flow meets the check-valve penalty, about 1e8 x flow.
    pump->findHeadLoss(&net, -1.0);
    EXPECT_LT(pump->headLoss, -1e7);
    EXPECT_GT(pump->headLossGradient, 1e7);

    struct Case {
        int status;
        double speed;
    };
    // A pump is stopped by either closed status, or by a speed of zero or less even while its
    // status is open. The loss is then 1e8 x flow, here 2e8 for a flow of 2, and the curve plays
    // no part.
    const Case stopped[] = {{Link::LINK_CLOSED, 1.0},
                            {Link::TEMP_CLOSED, 1.0},
                            {Link::LINK_OPEN, 0.0},
                            {Link::LINK_OPEN, -0.5}};
    for (const Case& c : stopped) {
        pump->status = c.status;
        pump->speed = c.speed;
        pump->findHeadLoss(&net, 2.0);
        EXPECT_DOUBLE_EQ(pump->headLoss, 2e8) << c.status << " " << c.speed;
        EXPECT_DOUBLE_EQ(pump->headLossGradient, 1e8) << c.status << " " << c.speed;
    }
}

TEST_F(PumpTest, ConstantPowerPumpHasNoCheckValvePenalty) {
    pump->pumpCurve.horsePower = 10.0;
    pump->validate(&net);
    EXPECT_TRUE(pump->isConstHP());
    pump->status = Link::LINK_OPEN;
    // With the penalty the loss would be near -2e8; only the power term is left.
    pump->findHeadLoss(&net, -2.0);
    EXPECT_DOUBLE_EQ(pump->headLoss, -44.07);
}

TEST_F(PumpTest, ChangeStatus) {
    struct Case {
        int status;
        double speed;
        int newStatus;
        bool makeChange;
        bool changed;
        int statusAfter;
        double speedAfter;
    };
    // The result says whether a change is called for, not whether it was made: the last case
    // returns true and leaves the pump as it was. Opening a pump with speed 0 sets it to 1.0,
    // while a speed of 0.7 is kept. Closing sets the speed to 0.
    const Case cases[] = {
        {Link::LINK_OPEN, 0.8, Link::LINK_OPEN, true, false, Link::LINK_OPEN, 0.8},
        {Link::LINK_CLOSED, 0.0, Link::LINK_OPEN, true, true, Link::LINK_OPEN, 1.0},
        {Link::LINK_CLOSED, 0.7, Link::LINK_OPEN, true, true, Link::LINK_OPEN, 0.7},
        {Link::LINK_OPEN, 0.8, Link::LINK_CLOSED, true, true, Link::LINK_CLOSED, 0.0},
        {Link::LINK_OPEN, 0.8, Link::LINK_CLOSED, false, true, Link::LINK_OPEN, 0.8},
    };
    for (const Case& c : cases) {
        pump->status = c.status;
        pump->speed = c.speed;
        pump->flow = 3.0;
        log.str("");
        EXPECT_EQ(pump->changeStatus(c.newStatus, c.makeChange, "why", log), c.changed);
        EXPECT_EQ(pump->status, c.statusAfter);
        EXPECT_DOUBLE_EQ(pump->speed, c.speedAfter);
        // The reason is logged only for a change that was really made, not for one merely
        // reported.
        const bool made = c.changed && c.makeChange;
        EXPECT_EQ(log.str(), made ? "\n    why" : "");
        if (made && c.newStatus == Link::LINK_CLOSED) {
            EXPECT_DOUBLE_EQ(pump->flow, 1e-6);
        }
    }
}

TEST_F(PumpTest, ChangeSetting) {
    struct Case {
        int status;
        double speed;
        double newSpeed;
        bool makeChange;
        bool changed;
        int statusAfter;
        double speedAfter;
        double flowAfter;
    };
    // The speed decides the status: above zero opens a closed pump, zero closes an open one. Only
    // closing resets the flow to 1e-6; the other cases leave it at 3.0. With makeChange false the
    // answer is still true, but nothing is altered.
    const Case cases[] = {
        {Link::LINK_OPEN, 1.0, 1.0, true, false, Link::LINK_OPEN, 1.0, 3.0},
        {Link::LINK_OPEN, 1.0, 0.0, true, true, Link::LINK_CLOSED, 0.0, 1e-6},
        {Link::LINK_OPEN, 1.0, 0.7, true, true, Link::LINK_OPEN, 0.7, 3.0},
        {Link::LINK_CLOSED, 0.0, 0.7, true, true, Link::LINK_OPEN, 0.7, 3.0},
        {Link::LINK_OPEN, 1.0, 0.7, false, true, Link::LINK_OPEN, 1.0, 3.0},
        // A closed pump told to stop only keeps the speed.
        {Link::LINK_CLOSED, 0.5, 0.0, true, false, Link::LINK_CLOSED, 0.0, 3.0},
    };
    for (const Case& c : cases) {
        pump->status = c.status;
        pump->speed = c.speed;
        pump->flow = 3.0;
        log.str("");
        EXPECT_EQ(pump->changeSetting(c.newSpeed, c.makeChange, "why", log), c.changed)
            << c.speed << " -> " << c.newSpeed;
        EXPECT_EQ(pump->status, c.statusAfter) << c.speed << " -> " << c.newSpeed;
        EXPECT_DOUBLE_EQ(pump->speed, c.speedAfter) << c.speed << " -> " << c.newSpeed;
        EXPECT_DOUBLE_EQ(pump->flow, c.flowAfter) << c.speed << " -> " << c.newSpeed;
        EXPECT_EQ(log.str(), c.changed && c.makeChange ? "\n    why" : "");
    }
}

TEST_F(PumpTest, SpeedPatternDrivesTheSpeed) {
    pump->status = Link::LINK_OPEN;
    pump->speed = 1.0;
    // Without a speed pattern the call changes nothing and logs nothing.
    pump->applyControlPattern(log);
    EXPECT_DOUBLE_EQ(pump->speed, 1.0);
    EXPECT_EQ(log.str(), "");

    // A new pattern stands at its first factor, so the speed becomes 0.0 and the pump closes; 1.2
    // is not reached, as nothing advances the pattern.
    pump->speedPattern = addPattern("SP", {0.0, 1.2});
    pump->applyControlPattern(log);
    EXPECT_EQ(pump->status, Link::LINK_CLOSED);
    EXPECT_EQ(log.str(), "\n    speed pattern");
}

TEST_F(PumpTest, RefersToItsNodesCurvesAndPatterns) {
    Curve* head = addCurve("H", {100}, {50});
    Curve* efficiency = addCurve("E", {100}, {70});
    // In the network like the others but never assigned to the pump, so belonging to the same
    // network is not enough to count as a reference.
    Curve* unused = addCurve("U", {100}, {70});
    Pattern* speed = addPattern("S", {1.0});
    Pattern* cost = addPattern("K", {1.0});
    pump->pumpCurve.curve = head;
    pump->efficCurve = efficiency;
    pump->speedPattern = speed;
    pump->costPattern = cost;

    for (Element* e : std::vector<Element*>{from, to, head, efficiency, speed, cost})
        EXPECT_TRUE(pump->refersTo(e)) << e->name;
    EXPECT_FALSE(pump->refersTo(unused));
    EXPECT_FALSE(pump->refersTo(nullptr));
    EXPECT_FALSE(pump->refersTo(pump));
}

TEST_F(PumpTest, ReversedFlowWarningInUserUnits) {
    net.units.factors[Units::FLOW] = 448.831;
    pump->flow = 0.001;
    pump->warnReversedFlow(&net, 0.01);
    EXPECT_EQ(net.msgLog.str(), "");
    // The message shows the flow in user units: -0.1 x 448.831 = -44.8831.
    pump->flow = -0.1;
    pump->warnReversedFlow(&net, 0.01);
    EXPECT_EQ(net.msgLog.str(), "\nPump PU flow = -44.8831");
}

TEST_F(PumpTest, HeadLossPerLengthIsTheHeadLossItself) {
    // A pump has no length to divide by, so the value comes back unchanged, sign included.
    pump->headLoss = -40.0;
    EXPECT_DOUBLE_EQ(pump->getUnitHeadLoss(), -40.0);
    EXPECT_EQ(pump->typeStr(), "Pump");
}

} // namespace
