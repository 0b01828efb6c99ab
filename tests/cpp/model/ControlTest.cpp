/*
 * Exercises Control on a small network built by hand: creation, refusal of bad properties, unit
 * conversion, text form, activation with its log line, timing queries and firing. SetUp creates
 * the nodes and links, and each test adds controls that point at them and are owned by the same
 * Network. Controls from addControl keep their numbers as given, while those from loaded have also
 * been through convertUnits and hold internal units. Tests write link status, tank volume and head
 * directly, so no hydraulic solution is needed, and then look at the link, the return value and
 * the message log.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "../NetworkBuilder.h"
#include "Control.h"
#include "Junction.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "Pump.h"
#include "Tank.h"
#include "Valve.h"

namespace {

// US units with psi: LENGTH 1, PRESSURE 0.4333 psi per ft, FLOW 448.831 gpm per cfs.
constexpr double PSI_PER_FT = 0.4333;
// Expected values divide by these factors: 40 psi becomes 40 / 0.4333 = 92.31 ft, and 100 gpm
// becomes 100 / 448.831 = 0.2228 cfs.
constexpr double GPM_PER_CFS = 448.831;

// A junction J1 (elevation 50 ft), a tank T1 (elevation 100 ft, 10 ft across), a pipe P1, a
// pressure-reducing valve V4, a flow-control valve V5, a throttle valve V6 and a pump PU1, all
// in internal units as after a load.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factors must be in place before a control is converted or printed, because both go
        // through net.units.
        net.units.setUnits(net.options);
        j1 = addNode(Node::JUNCTION, "J1");
        t1 = static_cast<Tank*>(addNode(Node::TANK, "T1"));
        j1->elevation = 50.0;
        t1->elevation = 100.0;
        t1->diameter = 10.0;
        // The area is given by hand beside the diameter because tank controls turn a level into a
        // volume with it. A level of 20 ft gives about 1570.8 ft^3, inside the volume limits set
        // below.
        t1->area = 78.53981635; // pi x 10^2 / 4
        t1->minimumVolume = 0.0;
        t1->maximumVolume = 5000.0;
        p1 = addLink(Link::PIPE, "P1");
        v4 = static_cast<Valve*>(addLink(Link::VALVE, "V4"));
        v5 = static_cast<Valve*>(addLink(Link::VALVE, "V5"));
        v6 = static_cast<Valve*>(addLink(Link::VALVE, "V6"));
        pu1 = static_cast<Pump*>(addLink(Link::PUMP, "PU1"));
        // The valve type decides how a setting is converted: as a pressure for the PRV, as a flow
        // for the FCV and not at all for the TCV. It must therefore be set before loaded is called
        // on the valve.
        v4->valveType = Valve::PRV;
        v5->valveType = Valve::FCV;
        v6->valveType = Valve::TCV;
        // Only the pipe is given a known status here; a test that depends on another link being
        // open sets that itself.
        p1->status = Link::LINK_OPEN;
    }

    Node* addNode(int type, const char* name) {
        EXPECT_TRUE(net.addElement(Element::NODE, type, name));
        return net.findNode(name);
    }
    // All links run between J1 and T1, so removing either node takes every link with it. The
    // removal test at the end depends on this.
    Link* addLink(int type, const char* name) { return testnet::addLink(net, type, name, j1, t1); }
    Control* addControl(int type, Link* link, int status, double setting, Node* node, double level,
                        int levelType, int time) {
        // Several controls on one link get the same name, so the new control is fetched by its
        // index, the last one, and not by name.
        EXPECT_TRUE(net.addElement(Element::CONTROL, type, "LINK-" + link->name));
        Control* c = net.control(net.count(Element::CONTROL) - 1);
        // This overload stores the numbers without converting them. With status 2 it stores only
        // the setting, and a new control already has status 2, so the setting is what takes
        // effect.
        EXPECT_TRUE(c->setProperties(type, link, status, setting, node, level, levelType, time));
        return c;
    }
    // As the reader builds a control and the load then converts it.
    Control* loaded(int type, Link* link, int status, double setting, Node* node, double level,
                    int levelType, int time) {
        // The properties go in first, in user units; convertUnits then needs the link and node to
        // choose the factors and to add the elevation.
        Control* c = addControl(type, link, status, setting, node, level, levelType, time);
        c->convertUnits(&net);
        return c;
    }
    std::string log() { return net.msgLog.str(); }

    Network net;
    Node* j1 = nullptr;
    Tank* t1 = nullptr;
    Link* p1 = nullptr;
    Valve* v4 = nullptr;
    Valve* v5 = nullptr;
    Valve* v6 = nullptr;
    Pump* pu1 = nullptr;
};

TEST_F(ControlTest, NewControlAndFactory) {
    ASSERT_TRUE(net.addElement(Element::CONTROL, Control::TIME_OF_DAY, "C1"));
    Control* c = net.findControl("C1");
    EXPECT_EQ(c->type, Control::TIME_OF_DAY);
    EXPECT_EQ(c->link, nullptr);
    EXPECT_EQ(c->node, nullptr);
    // Status 0 closes and 1 opens; 2 stands for neither, which makes activation use the setting. A
    // level type of 2 likewise means neither low nor high.
    EXPECT_EQ(c->status, 2);
    EXPECT_EQ(c->levelType, 2);
    EXPECT_EQ(c->setting, 0.0);
    EXPECT_EQ(c->time, 0);
    EXPECT_FALSE(c->refersTo(p1));
    // Both codes lie just outside the known control types. The name C2 can be tried twice because
    // neither call creates anything.
    EXPECT_FALSE(net.addElement(Element::CONTROL, 4, "C2"));
    EXPECT_FALSE(net.addElement(Element::CONTROL, -1, "C2"));
}

TEST_F(ControlTest, LoadConversionAndTextForm) {
    struct Case {
        const char* what;
        // The controls belong to net and are all created while the table is built, so adding later
        // ones must leave pointers to earlier ones valid.
        Control* control;
        double level;   // ft of head after conversion
        double setting; // internal units after conversion
        const char* text;
    };
    // A level becomes a head by adding the node's elevation: 19.5 ft in T1 gives 100 + 19.5 =
    // 119.5, and 40 psi at J1 gives 50 + 92.31 = 142.31 ft. The text form goes back the other way,
    // to the number the user wrote. Elapsed hours are not wrapped at 24: 90061 s is 25 h, 1 min
    // and 1 s.
    const Case cases[] = {
        {"tank level", loaded(Control::TANK_LEVEL, p1, 0, 0, t1, 19.5, Control::HI_LEVEL, 0), 119.5,
         0.0, "Link P1 CLOSED IF NODE T1 ABOVE 19.5"},
        {"pressure: the pressure read, not the head",
         loaded(Control::PRESSURE_LEVEL, p1, 1, 0, j1, 40, Control::LOW_LEVEL, 0),
         50.0 + 40.0 / PSI_PER_FT, 0.0, "Link P1 OPEN IF NODE J1 BELOW 40"},
        {"PRV setting in psi", loaded(Control::ELAPSED_TIME, v4, 2, 40, nullptr, 0, 0, 7200), 0.0,
         40.0 / PSI_PER_FT, "Link V4  40  AT TIME 2:00:00"},
        {"FCV setting in gpm", loaded(Control::ELAPSED_TIME, v5, 2, 100, nullptr, 0, 0, 3600), 0.0,
         100.0 / GPM_PER_CFS, "Link V5  100  AT TIME 1:00:00"},
        {"TCV setting has no units",
         loaded(Control::ELAPSED_TIME, v6, 2, 3.5, nullptr, 0, 0, 90061), 0.0, 3.5,
         "Link V6  3.5  AT TIME 25:01:01"},
        {"clock time", loaded(Control::TIME_OF_DAY, pu1, 1, 0, nullptr, 0, 0, 21600), 0.0, 0.0,
         "Link PU1 OPEN AT CLOCKTIME 6:00:00"},
        {"level type not set reads ABOVE", loaded(Control::PRESSURE_LEVEL, p1, 0, 0, j1, 10, 2, 0),
         50.0 + 10.0 / PSI_PER_FT, 0.0, "Link P1 CLOSED IF NODE J1 ABOVE 10"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.control->level, c.level, 1e-9) << c.what;
        EXPECT_NEAR(c.control->setting, c.setting, 1e-12) << c.what;
        EXPECT_EQ(c.control->toString(net), c.text) << c.what;
    }
}

TEST_F(ControlTest, TankLevelControlConvertsToTheTankVolume) {
    Control* c = loaded(Control::TANK_LEVEL, pu1, 0, 0, t1, 20, Control::LOW_LEVEL, 0);
    EXPECT_DOUBLE_EQ(c->level, 120.0);
    // The volume belongs to the 20 ft of depth, not to the head of 120 ft. It is the figure that a
    // tank control is compared with when it is timed or applied.
    EXPECT_NEAR(c->volume, 78.53981635 * 20, 1e-6);
}

TEST_F(ControlTest, ControlsThatCannotActAreInert) {
    ASSERT_TRUE(net.addElement(Element::CONTROL, Control::ELAPSED_TIME, "C1"));
    ASSERT_TRUE(net.addElement(Element::CONTROL, Control::PRESSURE_LEVEL, "C2"));
    Control* noLink = net.findControl("C1");
    // The time equals the one passed to apply below, so the control is due and only its missing
    // link keeps it from acting.
    noLink->time = 100;
    Control* noNode = net.findControl("C2");
    // A pressure control without a node is accepted by setProperties, so the other methods have to
    // cope with the null node themselves.
    ASSERT_TRUE(noNode->setProperties(Control::PRESSURE_LEVEL, p1, 0, 0, nullptr, 10,
                                      Control::HI_LEVEL, 0));
    for (Control* c : {noLink, noNode}) {
        EXPECT_EQ(c->toString(net), "");
        EXPECT_EQ(c->timeToActive(net, 0, 0), -1);
        EXPECT_FALSE(c->activate(true, net.msgLog));
        c->apply(net, 100, 100);
        c->convertUnits(&net);
    }
    // This goes through the controls of the whole network, C2 among them, and returns false when
    // no link was changed.
    EXPECT_FALSE(Control::applyPressureControls(net));
    EXPECT_EQ(p1->status, Link::LINK_OPEN);
    EXPECT_EQ(log(), "");
}

TEST_F(ControlTest, ActivationMessages) {
    struct Case {
        const char* what;
        Control* control;
        const char* line;
    };
    // The starting values differ from what the controls will set, since an activation that changes
    // nothing returns false and writes no line.
    pu1->status = Link::LINK_OPEN;
    pu1->speed = 1.0;
    v6->setting = 0.0;
    // The order of the rows matters because they share links. P1 is closed and then opened, and V6
    // goes from 0 to 2.5, 1e-05 and 1234567, so each activation finds something to change.
    const Case cases[] = {
        {"status by tank level", addControl(Control::TANK_LEVEL, p1, 0, 0, t1, 0, 0, 0),
         "Pipe P1 status changed to closed by level control on tank T1"},
        {"status by pressure", addControl(Control::PRESSURE_LEVEL, p1, 1, 0, j1, 0, 1, 0),
         "Pipe P1 status changed to open by pressure control on node J1"},
        {"setting by elapsed time", addControl(Control::ELAPSED_TIME, v6, 2, 2.5, nullptr, 0, 0, 0),
         "TCV V6 setting changed to 2.5 by elapsed time control"},
        {"pump speed by clock", addControl(Control::TIME_OF_DAY, pu1, 2, 0.8, nullptr, 0, 0, 0),
         "Pump PU1 setting changed to 0.8 by time of day control"},
        {"small setting in exponent form",
         addControl(Control::ELAPSED_TIME, v6, 2, 1e-5, nullptr, 0, 0, 0),
         "TCV V6 setting changed to 1e-05 by elapsed time control"},
        {"six significant digits",
         addControl(Control::ELAPSED_TIME, v6, 2, 1234567, nullptr, 0, 0, 0),
         "TCV V6 setting changed to 1.23457e+06 by elapsed time control"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        EXPECT_TRUE(c.control->activate(true, out)) << c.what;
        // Each message starts its own line with an indent of four spaces and adds no line end
        // after it.
        EXPECT_EQ(out.str(), std::string("\n    ") + c.line) << c.what;
    }
}

TEST_F(ControlTest, EachChangeWritesItsOwnLineAlone) {
    // A control's line is written over its last one: a later change, with another setting or
    // from the other status, leaves nothing of the earlier line behind.
    v6->setting = 0.0;
    Control* c = addControl(Control::ELAPSED_TIME, v6, 2, 12.5, nullptr, 0, 0, 0);
    // One control is reused, and each row differs from the state left by the row before: the
    // setting goes from 0 to 12.5 to 3, then the link is closed and opened. The 3 in the last two
    // rows has no effect, as a status of 0 or 1 takes precedence.
    const struct {
        int status;
        double setting;
        const char* line;
    } changes[] = {
        {2, 12.5, "\n    TCV V6 setting changed to 12.5 by elapsed time control"},
        {2, 3, "\n    TCV V6 setting changed to 3 by elapsed time control"},
        {0, 3, "\n    TCV V6 status changed to closed by elapsed time control"},
        {1, 3, "\n    TCV V6 status changed to open by elapsed time control"},
    };
    for (const auto& change : changes) {
        // The fields are written directly because setProperties stores either the status or the
        // setting, not both.
        c->status = change.status;
        c->setting = change.setting;
        // A new stream for each change means that leftover text could come only from the control
        // itself.
        std::ostringstream out;
        EXPECT_TRUE(c->activate(true, out)) << change.line;
        EXPECT_EQ(out.str(), change.line);
    }
}

TEST_F(ControlTest, ActivationChangesOnlyWhatDiffers) {
    Control* close = addControl(Control::ELAPSED_TIME, p1, 0, 0, nullptr, 0, 0, 0);
    std::ostringstream out;
    // With false as the first argument, activate only answers whether it would change the link; it
    // touches neither the link nor the stream.
    EXPECT_TRUE(close->activate(false, out));
    EXPECT_EQ(p1->status, Link::LINK_OPEN) << "a trial activation changes nothing";
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(close->activate(true, out));
    EXPECT_EQ(p1->status, Link::LINK_CLOSED);
    // The text of the real activation is cleared so that the next check speaks for the repeated
    // call alone.
    out.str("");
    EXPECT_FALSE(close->activate(true, out)) << "already closed";
    EXPECT_EQ(out.str(), "");

    Control* pipeSetting = addControl(Control::ELAPSED_TIME, p1, 2, 5, nullptr, 0, 0, 0);
    EXPECT_FALSE(pipeSetting->activate(true, out)) << "a pipe has no setting to change";
    EXPECT_EQ(out.str(), "");
}

TEST_F(ControlTest, TimeToActive) {
    struct Case {
        const char* what;
        int type;
        int time;
        int pipeStatus;
        int t, timeOfDay;
        int expected;
    };
    // The answer is in seconds, or -1 when the control is due now, past or would change nothing. A
    // clock time already passed today is taken for tomorrow: at 82800 s a control set for 3600 s
    // is due in 86400 - 82800 + 3600 = 7200 s. For INT_MIN + 10 at time 100 a plain int
    // subtraction would overflow, and the result must still be -1.
    const Case cases[] = {
        {"one second before", Control::ELAPSED_TIME, 7200, Link::LINK_OPEN, 7199, 0, 1},
        {"due now", Control::ELAPSED_TIME, 7200, Link::LINK_OPEN, 7200, 0, -1},
        {"past", Control::ELAPSED_TIME, 7200, Link::LINK_OPEN, 8000, 0, -1},
        {"would not change the link", Control::ELAPSED_TIME, 7200, Link::LINK_CLOSED, 0, 0, -1},
        {"clock across midnight", Control::TIME_OF_DAY, 3600, Link::LINK_OPEN, 0, 82800, 7200},
        {"clock, link already closed", Control::TIME_OF_DAY, 3600, Link::LINK_CLOSED, 0, 82800, -1},
        {"clock later today", Control::TIME_OF_DAY, 3600, Link::LINK_OPEN, 0, 0, 3600},
        {"clock due now", Control::TIME_OF_DAY, 3600, Link::LINK_OPEN, 0, 3600, -1},
        {"far past time does not wrap", Control::ELAPSED_TIME, INT_MIN + 10, Link::LINK_OPEN, 100,
         0, -1},
        {"largest time", Control::ELAPSED_TIME, INT_MAX, Link::LINK_OPEN, 0, 0, INT_MAX},
    };
    for (const Case& c : cases) {
        // The status is set for each row because the control closes the pipe; with the pipe closed
        // already, the answer is -1 whatever the time.
        p1->status = c.pipeStatus;
        Control* control = addControl(c.type, p1, Control::CLOSED_STATUS, 0, nullptr, 0, 0, c.time);
        EXPECT_EQ(control->timeToActive(net, c.t, c.timeOfDay), c.expected) << c.what;
        EXPECT_EQ(p1->status, c.pipeStatus) << c.what << ": asking changes nothing";
    }
    EXPECT_EQ(log(), "");
}

TEST_F(ControlTest, TimeToActiveOfLevelControls) {
    t1->volume = 1000.0;
    t1->outflow = 2.0; // filling at 2 cfs
    Control* high = addControl(Control::TANK_LEVEL, p1, 0, 0, t1, 0, Control::HI_LEVEL, 0);
    // The volume is written directly, as addControl does no conversion and the level passed was 0.
    high->volume = 1100.0;
    EXPECT_EQ(high->timeToActive(net, 0, 0), 50); // 100 ft^3 / 2 cfs, rounded
    high->volume = 900.0;
    // The tank is filling, so (900 - 1000) / 2 is negative: the volume lies behind it and will not
    // be reached at this flow.
    EXPECT_EQ(high->timeToActive(net, 0, 0), -1) << "moving away from it";
    Control* pressure = addControl(Control::PRESSURE_LEVEL, p1, 0, 0, j1, 0, Control::LOW_LEVEL, 0);
    // The time at which a pressure will be reached cannot be told from a flow and a volume, so
    // such a control gives no time.
    EXPECT_EQ(pressure->timeToActive(net, 0, 0), -1);
}

TEST_F(ControlTest, ApplyFiresTankAndTimeControls) {
    struct Case {
        const char* what;
        int type, levelType, time;
        double tankVolume, tankOutflow; // ft^3, cfs
        int t, timeOfDay;
        bool fires;
    };
    // The trigger volume is 1000 ft^3 and the margin is one second of flow. For a low level, 1005
    // - 10 = 995 crosses it and 1005 - 2 = 1003 does not; for a high level, 995 + 10 = 1005
    // crosses it and 980 + 10 = 990 does not. In the time rows the argument that should be ignored
    // is given a misleading value, such as a clock of 3600 when only 3599 s have elapsed. A clock
    // control fires on the exact second: 3601 is too late.
    const Case cases[] = {
        {"low: above by less than the inflow", Control::TANK_LEVEL, Control::LOW_LEVEL, 0, 1005,
         -10, 0, 0, true},
        {"low: above by more than the inflow", Control::TANK_LEVEL, Control::LOW_LEVEL, 0, 1005, -2,
         0, 0, false},
        {"low: below", Control::TANK_LEVEL, Control::LOW_LEVEL, 0, 900, 0, 0, 0, true},
        {"high: below by less than the inflow", Control::TANK_LEVEL, Control::HI_LEVEL, 0, 995, 10,
         0, 0, true},
        {"high: below by more", Control::TANK_LEVEL, Control::HI_LEVEL, 0, 980, 10, 0, 0, false},
        {"level type not set", Control::TANK_LEVEL, 2, 0, 1000, 0, 0, 0, false},
        {"elapsed time reached", Control::ELAPSED_TIME, 0, 3600, 0, 0, 3600, 0, true},
        {"elapsed time not reached", Control::ELAPSED_TIME, 0, 3600, 0, 0, 3599, 3600, false},
        {"clock time reached", Control::TIME_OF_DAY, 0, 3600, 0, 0, 0, 3600, true},
        {"clock time passed", Control::TIME_OF_DAY, 0, 3600, 0, 0, 3600, 3601, false},
    };
    for (const Case& c : cases) {
        // A row that fired has closed the pipe, so it is opened again before the next one.
        p1->status = Link::LINK_OPEN;
        t1->volume = c.tankVolume;
        t1->outflow = c.tankOutflow;
        Node* node = c.type == Control::TANK_LEVEL ? t1 : nullptr;
        Control* control = addControl(c.type, p1, 0, 0, node, 0, c.levelType, c.time);
        // Set after addControl, which leaves the volume unconverted, and before apply, which reads
        // it for tank controls.
        control->volume = 1000.0;
        control->apply(net, c.t, c.timeOfDay);
        EXPECT_EQ(p1->status == Link::LINK_CLOSED, c.fires) << c.what;
    }
}

TEST_F(ControlTest, PressureControlsAreLeftToTheSolver) {
    // A head of 0 is well below the level of 100, so the condition holds; apply must still leave
    // the pipe open because pressure controls act only through applyPressureControls.
    j1->head = 0.0;
    Control* c = addControl(Control::PRESSURE_LEVEL, p1, 0, 0, j1, 0, Control::LOW_LEVEL, 0);
    c->level = 100.0;
    c->apply(net, 0, 0);
    EXPECT_EQ(p1->status, Link::LINK_OPEN);
}

TEST_F(ControlTest, ApplyPressureControlsActsOnEveryFiringControlInOrder) {
    j1->head = 80.0;
    // Creation order is evaluation order. At a head of 80, this control (below 100) closes the
    // pipe and the next (above 50) opens it again, so the pipe is changed twice and both lines are
    // logged.
    Control* closeBelow =
        addControl(Control::PRESSURE_LEVEL, p1, 0, 0, j1, 0, Control::LOW_LEVEL, 0);
    Control* openAbove = addControl(Control::PRESSURE_LEVEL, p1, 1, 0, j1, 0, Control::HI_LEVEL, 0);
    Control* atLevel = addControl(Control::PRESSURE_LEVEL, v4, 0, 0, j1, 0, Control::LOW_LEVEL, 0);
    // Level type 2 is neither below nor above, so this control must not fire even though 80 is far
    // from its level of 1000.
    Control* unset = addControl(Control::PRESSURE_LEVEL, pu1, 0, 0, j1, 0, 2, 0);
    addControl(Control::ELAPSED_TIME, v5, 0, 0, nullptr, 0, 0, 0);
    closeBelow->level = 100.0;
    openAbove->level = 50.0;
    atLevel->level = 80.0; // strict comparison: not below
    unset->level = 1000.0;
    pu1->status = Link::LINK_OPEN;
    v5->status = Link::LINK_OPEN;

    EXPECT_TRUE(Control::applyPressureControls(net));
    EXPECT_EQ(p1->status, Link::LINK_OPEN) << "the later control's change stands";
    EXPECT_EQ(pu1->status, Link::LINK_OPEN);
    EXPECT_EQ(v5->status, Link::LINK_OPEN) << "time controls are not evaluated here";
    EXPECT_EQ(log(), "\n    Pipe P1 status changed to closed by pressure control on node J1"
                     "\n    Pipe P1 status changed to open by pressure control on node J1");

    // Now nothing fires: 75 is not above 90 and not below 10. The false result lets a caller tell
    // that no link was changed.
    j1->head = 75.0;
    openAbove->level = 90.0;
    closeBelow->level = 10.0;
    atLevel->level = 10.0;
    EXPECT_FALSE(Control::applyPressureControls(net));
}

TEST_F(ControlTest, SetPropertiesStoresStatusOrSetting) {
    Control* c = addControl(Control::ELAPSED_TIME, p1, 0, 0, nullptr, 0, 0, 3600);
    // Status 2 stores the 7.5 but keeps the earlier status 0, so the control goes on closing its
    // link instead of applying the setting.
    ASSERT_TRUE(c->setProperties(Control::ELAPSED_TIME, p1, 2, 7.5, nullptr, 0, 0, 7200));
    EXPECT_EQ(c->status, 0) << "a setting leaves the status";
    EXPECT_EQ(c->setting, 7.5);
    EXPECT_EQ(c->time, 7200);
    std::ostringstream out;
    EXPECT_TRUE(c->activate(true, out));
    EXPECT_EQ(p1->status, Link::LINK_CLOSED) << "the control still closes its link";
    // With status 1 the 9.0 is ignored and the stored 7.5 remains.
    ASSERT_TRUE(c->setProperties(Control::ELAPSED_TIME, p1, 1, 9.0, nullptr, 0, 0, 7200));
    EXPECT_EQ(c->status, 1);
    EXPECT_EQ(c->setting, 7.5) << "a status leaves the setting";
}

TEST_F(ControlTest, SetPropertiesRefusesWhatCannotWork) {
    Control* c = addControl(Control::ELAPSED_TIME, p1, 0, 0, nullptr, 0, 0, 3600);
    struct Case {
        const char* what;
        int type, status;
        Node* node;
    };
    // A tank level control needs a tank, for its area and volume, so a junction is refused. The
    // other rows lie just outside the valid types and the valid statuses 0 to 2.
    const Case cases[] = {
        {"tank level on a junction", Control::TANK_LEVEL, 0, j1},
        {"unknown type", 4, 0, nullptr},
        {"negative type", -1, 0, nullptr},
        {"unknown status", Control::ELAPSED_TIME, 3, nullptr},
        {"negative status", Control::ELAPSED_TIME, -1, nullptr},
    };
    for (const Case& k : cases) {
        // The link and time passed here differ from those the control has, so a refusal that had
        // already stored part of them would show in the checks below.
        EXPECT_FALSE(c->setProperties(k.type, v4, k.status, 0, k.node, 10, 0, 60)) << k.what;
        EXPECT_FALSE(c->setProperties(net, k.type, v4, k.status, 0, k.node, 10, 0, 60)) << k.what;
        EXPECT_EQ(c->type, Control::ELAPSED_TIME) << k.what;
        EXPECT_EQ(c->link, p1) << k.what;
        EXPECT_EQ(c->time, 3600) << k.what;
    }
}

TEST_F(ControlTest, SettingPropertiesOnAConvertedNetworkConvertsAsALoadDoes) {
    // SI units: LENGTH 0.3048 m per ft, PRESSURE 0.3048 m per ft, FLOW 28.317 L/s per cfs.
    net.options.setIndexOption(Options::FLOW_UNITS, Options::LPS);
    // The factors are worked out from the options by setUnits, so it must run again after the flow
    // units change. Elevations and the tank area are already internal and stay in feet.
    net.units.setUnits(net.options);

    struct Case {
        const char* what;
        int type, status;
        Link* link;
        double setting;
        Node* node;
        double level;
    };
    const Case cases[] = {
        {"tank level", Control::TANK_LEVEL, 0, pu1, 0, t1, 6.096},
        {"pressure with a PRV setting", Control::PRESSURE_LEVEL, 2, v4, 30, j1, 15},
        {"FCV setting", Control::ELAPSED_TIME, 2, v5, 56.634, nullptr, 0},
    };
    for (const Case& c : cases) {
        Control* load = loaded(c.type, c.link, c.status, c.setting, c.node, c.level, 0, 0);
        // The second control starts with zeros, so matching values can come only from the overload
        // that takes the network, which converts by itself.
        Control* api = addControl(c.type, c.link, c.status, 0, c.node, 0, 0, 0);
        ASSERT_TRUE(
            api->setProperties(net, c.type, c.link, c.status, c.setting, c.node, c.level, 0, 0));
        EXPECT_DOUBLE_EQ(api->level, load->level) << c.what;
        EXPECT_DOUBLE_EQ(api->volume, load->volume) << c.what;
        EXPECT_DOUBLE_EQ(api->setting, load->setting) << c.what;
        EXPECT_EQ(api->toString(net), load->toString(net)) << c.what;
    }
    // Hand figures: 6.096 m = 20 ft above an elevation of 100 ft; 30 m = 98.425 ft of head;
    // 56.634 L/s = 2 cfs.
    Control* tank = net.control(1);
    // Each pass of the loop added two controls, the loaded one at an even index and this kind at
    // the odd one after it: 1 is the tank level, 3 the pressure and 5 the flow setting.
    EXPECT_NEAR(tank->level, 120.0, 1e-9);
    EXPECT_NEAR(tank->volume, 78.53981635 * 20, 1e-6);
    EXPECT_NEAR(net.control(3)->setting, 30 / 0.3048, 1e-9);
    // 15 m is 49.21 ft, so the level is a head of about 99.21 ft at J1.
    EXPECT_NEAR(net.control(3)->level, 50 + 15 / 0.3048, 1e-9);
    EXPECT_NEAR(net.control(5)->setting, 2.0, 1e-9);

    // A status given later leaves the converted setting alone.
    Control* fcv = net.control(5);
    // The 999 comes with status 0 and must be ignored; had it been stored and converted, the
    // setting would be about 35.28 cfs.
    ASSERT_TRUE(fcv->setProperties(net, Control::ELAPSED_TIME, v5, 0, 999, nullptr, 0, 0, 0));
    EXPECT_NEAR(fcv->setting, 2.0, 1e-9);
}

TEST_F(ControlTest, RemovingTheLinkOrNodeDisablesTheControl) {
    Control* onPipe = loaded(Control::ELAPSED_TIME, p1, 0, 0, nullptr, 0, 0, 3600);
    Control* onJunction = loaded(Control::PRESSURE_LEVEL, pu1, 0, 0, j1, 10, Control::LOW_LEVEL, 0);
    Control* onTank = loaded(Control::TANK_LEVEL, v6, 1, 0, t1, 5, Control::HI_LEVEL, 0);

    // Removing a link must clear the pointer in its own control and leave the other two alone.
    ASSERT_TRUE(net.removeLink(p1));
    EXPECT_EQ(onPipe->link, nullptr);
    EXPECT_EQ(onPipe->toString(net), "");
    EXPECT_EQ(onPipe->timeToActive(net, 0, 0), -1);
    EXPECT_NE(onJunction->toString(net), "") << "controls on other elements stay";

    // PU1 and V6 both end at J1 and are removed with it, so onTank loses its link although its own
    // node T1 stays in the network.
    ASSERT_TRUE(net.removeNode(j1));
    EXPECT_EQ(onJunction->node, nullptr);
    EXPECT_EQ(onJunction->link, nullptr) << "the node's links went with it";
    EXPECT_EQ(onJunction->toString(net), "");
    EXPECT_EQ(onTank->link, nullptr);

    // A null argument must be tolerated even though the control's link is itself null by now. The
    // next call reports T1 directly, without removing it from the network, and that alone must
    // clear the node.
    onTank->onElementRemoved(nullptr);
    onTank->onElementRemoved(t1);
    EXPECT_EQ(onTank->node, nullptr);
}

} // namespace
