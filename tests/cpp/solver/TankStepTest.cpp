// Tanks through whole runs: the time points a run stops at and the water a tank holds, for tanks
// standing on what their closed links carry, tanks near a limit, tank-level controls, the time
// weight of the tank equation, and a closed link that would have to carry a demand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Network.h"
#include "OutputFixture.h"
#include "Tank.h"

namespace {

class TankStepTest : public OutputFixture {
protected:
    Tank* tank() { return static_cast<Tank*>(network().findNode("T1")); }

    // Runs to the end; the time points solved. Every time must balance, and at every time the
    // tank must hold no more than its top and no less than its bottom allow.
    std::vector<int> timePoints() {
        std::vector<int> times;
        EXPECT_EQ(project.initSolver(true), 0);
        int t = 0, tstep = 0;
        do {
            EXPECT_EQ(project.runSolver(t), 0) << "at " << t << network().msgLog.str();
            times.push_back(t);
            EXPECT_EQ(project.advanceSolver(tstep), 0);
            EXPECT_LE(tank()->volume, tank()->maximumVolume) << "after " << t;
            EXPECT_GE(tank()->volume, tank()->minimumVolume) << "after " << t;
        } while (tstep > 0 && times.size() < 100);
        return times;
    }
};

// A junction that puts a trickle of water into a tank of 1 ft diameter (0.7854 ft2) with its
// top at level 10 ft, one hour long, and a second pipe from the tank to an idle junction for a
// control to close. The trickle, 5e-7 cfs (2.244e-4 gpm), is below what moves a tank.
std::string trickleInto(double level, const std::string& control = "") {
    return "[JUNCTIONS]\nJ1 0 -0.0002244\nJ2 0 0\n[TANKS]\nT1 0 " + std::to_string(level) +
           " 0 10 1 0\n[PIPES]\nP1 J1 T1 100 12 100\nP2 T1 J2 100 12 100\n[CONTROLS]\n" + control +
           "\n[TIMES]\nDuration 1:00\nHydraulic Timestep 1:00\n";
}

TEST_F(TankStepTest, TanksStandingOnATrickleNeitherStopTheClockNorPassTheirTop) {
    struct Case {
        const char* what;
        double level;        // ft
        const char* control; // "" for none
    };
    // At 5e-7 cfs the 9e-4 ft3 below the top (1.146e-3 ft of level) would fill in 1800 s, and
    // the 3.9e-4 ft3 up to level 5.0005 in 785 s.
    const Case cases[] = {
        {"full tank", 10.0, ""},
        {"tank just below its top", 10.0 - 9e-4 / 0.7854, ""},
        {"level control on a standing tank", 5.0, "LINK P2 CLOSED IF NODE T1 ABOVE 5.0005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(trickleInto(c.level, c.control));
        EXPECT_EQ(timePoints(), (std::vector<int>{0, 3600}));
    }
}

// A reservoir at 100 ft fills a tank of 50 ft diameter from level 5 to its top at 10 ft. 9817 ft3
// go in at about 12 cfs (95 ft lost over 1000 ft of 12 in pipe of Hazen-Williams C 100): the
// tank is full after about 800 s. Solved with a time weight, the full tank has no closed links
// and goes on taking in water, which spills; a control waiting for a level above its top is
// never due, and the run stops at no time but the hours and that one.
TEST_F(TankStepTest, LevelControlAboveTheTopCutsNoStep) {
    std::vector<int> first;
    for (const char* control : {"", "LINK P2 CLOSED IF NODE T1 ABOVE 15"}) {
        SCOPED_TRACE(control);
        load(std::string("[RESERVOIRS]\nR1 100\n[JUNCTIONS]\nJ2 0 0\n[TANKS]\nT1 0 5 0 10 50 0\n") +
             "[PIPES]\nP1 R1 T1 1000 12 100\nP2 T1 J2 100 12 100\n[CONTROLS]\n" + control +
             "\n[TIMES]\nDuration 4:00\nHydraulic Timestep 1:00\n[OPTIONS]\nTime_Weight 1\n");
        const std::vector<int> times = timePoints();
        if (first.empty()) {
            first = times;
            ASSERT_EQ(times.size(), 6u) << "the hours and the time the tank fills";
            EXPECT_GT(times[1], 600);
            EXPECT_LT(times[1], 1000);
        }
        EXPECT_EQ(times, first);
    }
}

// The tank of the empty-tank example, at its bottom, is the only source of a junction drawing
// 0.05 L/s (0.0018 cfs): only the closed pipe could carry it, which no balanced time allows, so
// the first time halts the run.
TEST_F(TankStepTest, ClosedLinkCarryingASmallDemandIsUnbalanced) {
    load("[JUNCTIONS]\nJ1 0 0.05\n[TANKS]\nT1 50 0 0 10 30 0\n[PIPES]\nP1 T1 J1 100 300 130\n"
         "[TIMES]\nDuration 2:00\nHydraulic Timestep 1:00\n[OPTIONS]\nUnits LPS\n"
         "Unbalanced Stop\n");
    ASSERT_EQ(project.initSolver(true), 0);
    int t = -1;
    EXPECT_EQ(project.runSolver(t), 110);
    EXPECT_EQ(t, 0);
}

// A time weight above 0 and below one half is taken as one half: the same tank heads at every
// time. A fully implicit weight (1) gives other heads, so the comparison is not one of runs
// that the weight leaves alike.
TEST_F(TankStepTest, TimeWeightBelowOneHalfActsAsOneHalf) {
    auto heads = [&](const std::string& weight) {
        load("[RESERVOIRS]\nR1 100\n[TANKS]\nT1 0 5 0 90 50 0\n[PIPES]\n"
             "P1 R1 T1 1000 12 100\n[TIMES]\nDuration 3:00\nHydraulic Timestep 1:00\n"
             "[OPTIONS]\nTime_Weight " +
             weight + "\n");
        std::vector<double> list;
        EXPECT_EQ(project.initSolver(true), 0);
        int t = 0, tstep = 0;
        do {
            EXPECT_EQ(project.runSolver(t), 0);
            list.push_back(tank()->head);
            EXPECT_EQ(project.advanceSolver(tstep), 0);
        } while (tstep > 0);
        return list;
    };
    const std::vector<double> half = heads("0.5");
    ASSERT_EQ(half.size(), 4u);
    EXPECT_EQ(heads("0.2"), half);
    EXPECT_NE(heads("1"), half);
}

} // namespace
