// Whole runs through the project: runs that end, times that are balanced only when every link
// follows its law, unbalanced times that say so, and failures whose reasons reach the report.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Control.h"
#include "GGASolver.h"
#include "HydraulicSimulator.h"
#include "Link.h"
#include "OutputFixture.h"
#include "Pattern.h"
#include "Tank.h"

namespace {

namespace fs = std::filesystem;

constexpr double FT_PER_M = 1.0 / 0.3048;

class HydraulicRunTest : public OutputFixture {
protected:
    std::string log() { return network().msgLog.str(); }
    std::string report() {
        std::ifstream in(path("run.rpt"));
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Runs to the end as a caller does; returns the code of each time solved.
    std::vector<int> runAll(int& t) {
        std::vector<int> codes;
        int tstep = 0;
        do {
            codes.push_back(project.runSolver(t));
            EXPECT_EQ(project.advanceSolver(tstep), 0);
        } while (tstep > 0);
        return codes;
    }
};

// ---------------------------------------------------------------------------------------------
// Tanks at their limits

// A week-long network whose full tanks closed and reopened in turn every second or two from
// 1:32 on; three hours of it.
TEST_F(HydraulicRunTest, FullTanksDoNotBringTheClockDownToOneSecond) {
    const fs::path file = fs::path(NETWORKS_DIR) / ".." / "repro" / "tanks-week.inp";
    if (!fs::exists(file)) GTEST_SKIP() << "no repro network " << file;
    ASSERT_EQ(project.load(file.string()), 0);
    Network& net = network();
    const int duration = 3 * 3600;
    net.options.setTimeOption(Options::TOTAL_DURATION, duration);
    net.options.setIndexOption(Options::QUAL_TYPE, Options::NOQUAL);
    ASSERT_EQ(project.initSolver(true), 0);

    std::vector<Tank*> tanks;
    for (Node* node : net.nodes())
        if (node->type() == Node::TANK) tanks.push_back(static_cast<Tank*>(node));
    ASSERT_EQ(tanks.size(), 17u);
    std::vector<double> expected; // ft^3, initial volume plus net inflow x step so far
    for (const Tank* tank : tanks) expected.push_back(tank->volume);

    int t = 0, tstep = 0, points = 0;
    do {
        ASSERT_EQ(project.runSolver(t), 0) << log();
        ++points;
        std::vector<double> inflow;
        for (const Tank* tank : tanks) inflow.push_back(tank->outflow);
        ASSERT_EQ(project.advanceSolver(tstep), 0);
        for (std::size_t i = 0; i < tanks.size(); ++i) {
            const Tank* tank = tanks[i];
            expected[i] += inflow[i] * tstep;
            if ((t + tstep) % net.option(Options::REPORT_STEP) != 0) continue;
            EXPECT_NEAR(tank->volume, expected[i], 1e-6) << tank->name << " at " << t + tstep;
            EXPECT_GE(tank->volume, tank->minimumVolume - 1e-6) << tank->name;
            EXPECT_LE(tank->volume, tank->maximumVolume + 1e-6) << tank->name;
        }
    } while (tstep > 0);
    EXPECT_EQ(t, duration);

    const int hydSteps = duration / net.option(Options::HYD_STEP);
    const int reportTimes = duration / net.option(Options::REPORT_STEP) + 1;
    const int patternChanges = duration / net.option(Options::PATTERN_STEP);
    const int controlTimes = net.count(Element::CONTROL);
    const int bound =
        hydSteps + reportTimes + patternChanges + controlTimes + 2 * static_cast<int>(tanks.size());
    EXPECT_LE(points, bound);
}

// A tank that fills through a pipe stops the step at the second it gets full, keeps every
// cubic foot that flowed in, and then stands full behind its closed pipe.
TEST_F(HydraulicRunTest, TankFillsToTheSecondAndStandsFull) {
    load(R"(
[RESERVOIRS]
R1  100
[TANKS]
T1  0  10  0  20  10  0
[PIPES]
P1  R1  T1  100  6  100
[TIMES]
Duration 10:00
Hydraulic Timestep 1:00
)");
    ASSERT_EQ(project.initSolver(true), 0);
    Tank* tank = static_cast<Tank*>(network().findNode("T1"));
    double expected = tank->volume;
    int t = 0, tstep = 0, points = 0, fullAt = -1;
    do {
        ASSERT_EQ(project.runSolver(t), 0) << log();
        ++points;
        const double inflow = tank->outflow;
        ASSERT_EQ(project.advanceSolver(tstep), 0);
        expected += inflow * tstep;
        EXPECT_NEAR(tank->volume, expected, 1e-6) << "at " << t + tstep;
        EXPECT_LE(tank->volume, tank->maximumVolume + 1e-6);
        if (fullAt < 0 && tank->onLimit) {
            fullAt = t + tstep;
            // Less than one second of inflow short of full: the step ended to the second.
            EXPECT_LT(tank->maximumVolume - tank->volume, inflow);
            EXPECT_NE(fullAt % 3600, 0);
        }
    } while (tstep > 0);
    ASSERT_GT(fullAt, 0) << "the tank fills within the run";
    EXPECT_EQ(points, 10 + 1 + 1) << "every hour, the start, and the second it got full";
    EXPECT_DOUBLE_EQ(tank->head, tank->maximumHead);
}

// examples/tiny_range_tank.inp: a tank whose volume curve gives 0.008 ft^3 between its levels of
// 5 and 45 ft, less than a second of the flows its pipe would carry. Once it drained 14,586 ft^3
// it did not hold, in steps of 1 s and of an hour, its head on the maximum while its volume was
// below the minimum. Here it starts at the level the file gives, and on either limit.
std::string tinyRangeTank(const std::string& initialLevel) {
    std::ifstream in(std::string(EXAMPLES_DIR) + "/tiny_range_tank.inp");
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    const std::string line = "T1  100  25  5  45";
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        text.replace(at, line.size(), "T1  100  " + initialLevel + "  5  45");
    return text;
}

TEST_F(HydraulicRunTest, TankWithLessRangeThanASecondOfFlowNeitherGivesNorTakesWhatItCannot) {
    for (const char* level : {"25", "5", "45"}) {
        SCOPED_TRACE(std::string("initial level ") + level);
        load(tinyRangeTank(level));
        ASSERT_EQ(project.initSolver(true), 0);
        const Tank* tank = static_cast<const Tank*>(network().findNode("T1"));
        const double minVolume = tank->minimumVolume;
        const double maxVolume = tank->maximumVolume;
        ASSERT_NEAR(maxVolume - minVolume, 0.008, 1e-9);
        int t = 0, tstep = 0, points = 0;
        int32_t lastLimit = Tank::NO_LIMIT;
        do {
            ASSERT_EQ(project.runSolver(t), 0) << log();
            ++points;
            const double v = tank->volume;
            const double q = tank->outflow; // net inflow over the step to come
            EXPECT_FALSE((v < minVolume && q < 0.0) || (v > maxVolume && q > 0.0))
                << "beyond a limit and moving further at " << t;
            ASSERT_EQ(project.advanceSolver(tstep), 0);
            const double oneSecond = std::fabs(q);
            // It gives no more than it holds above its minimum, and takes no more than it has
            // room for, give or take a second of its flow.
            EXPECT_LE(-q * tstep, v - minVolume + oneSecond) << "gave at " << t;
            EXPECT_LE(q * tstep, maxVolume - v + oneSecond) << "took at " << t;
            EXPECT_GE(tank->volume, minVolume - oneSecond) << t + tstep;
            EXPECT_LE(tank->volume, maxVolume + oneSecond) << t + tstep;
            // The head is on the limit that the volume is at.
            if (tank->volume <= minVolume) {
                EXPECT_DOUBLE_EQ(tank->head, tank->minimumHead) << t + tstep;
            }
            if (tank->volume >= maxVolume) {
                EXPECT_DOUBLE_EQ(tank->head, tank->maximumHead) << t + tstep;
            }
            EXPECT_NE(tstep, 1) << "a step of one second at " << t;
            if (tank->onLimit) {
                EXPECT_TRUE(lastLimit == Tank::NO_LIMIT || lastLimit == tank->limitReached)
                    << "flipped between its limits at " << t + tstep;
                lastLimit = tank->limitReached;
            }
        } while (tstep > 0);
        EXPECT_EQ(t, 6 * 3600);
        EXPECT_EQ(points, 7) << "the hours only";
    }
}

// ---------------------------------------------------------------------------------------------
// Convergence

// The pump opens at 1:00 after an hour closed; its first trial hardly changes the flows, yet
// the pump is nowhere near its curve. The head test must hold it back.
const char* const PUMP_OPENING = R"(
[JUNCTIONS]
J1  0   0
J2  0   10
J3  0   3000
[RESERVOIRS]
R1  0
R2  100
[TANKS]
T1  50  3  0  10  30  0
[PIPES]
P1  J1  T1  100  300  130  0
P2  T1  J2  100  300  130
P3  R2  J3  100  2000 130
[PUMPS]
PU1  R1  J1  HEAD C1
[CURVES]
C1  0   90
C1  30  70
C1  50  30
[STATUS]
PU1  Closed
[CONTROLS]
LINK PU1 OPEN AT TIME 1
[TIMES]
Duration 3:00
Hydraulic Timestep 0:05
Report Timestep 0:05
[OPTIONS]
Units LPS
Headloss H-W
Accuracy 0.001
)";

// The three-point curve as a power function: h = a - b q^c through its points (m, L/s).
double curveHead(double q) {
    const double c = std::log((90.0 - 70.0) / (90.0 - 30.0)) / std::log(30.0 / 50.0);
    const double b = (90.0 - 70.0) / std::pow(30.0, c);
    return 90.0 - b * std::pow(q, c);
}

TEST_F(HydraulicRunTest, OpeningPumpIsSolvedOntoItsCurve) {
    load(PUMP_OPENING);
    ASSERT_EQ(project.initSolver(true), 0);
    Network& net = network();
    const Link* pump = net.findLink("PU1");
    int t = 0, tstep = 0;
    do {
        ASSERT_EQ(project.runSolver(t), 0) << log();
        if (t == 3600) {
            const double flow = pump->flow * net.ucf(Units::FLOW);                      // L/s
            const double gain = (pump->toNode->head - pump->fromNode->head) / FT_PER_M; // m
            EXPECT_NEAR(flow, 39.9, 0.05);
            EXPECT_NEAR(gain, curveHead(flow), 0.005 / FT_PER_M);
        }
        ASSERT_EQ(project.advanceSolver(tstep), 0);
    } while (tstep > 0);
    EXPECT_EQ(t, 3 * 3600);
}

// Every time of c-town's day that the solver calls balanced meets the head tolerance, by the
// solver's own figures.
TEST_F(HydraulicRunTest, NoBalancedTimeLeavesAHeadErrorAboveTheTolerance) {
    const fs::path file = fs::path(NETWORKS_DIR) / "c-town.inp";
    if (!fs::exists(file)) GTEST_SKIP() << "no shared network " << file;
    ASSERT_EQ(project.load(file.string()), 0);
    Network& net = network();
    net.validate();
    HydraulicSimulator sim;
    sim.open(&net);
    sim.init(true);
    const auto* gga = static_cast<const GGASolver*>(sim.hydSolver);
    int t = 0, tstep = 0, times = 0, overTolerance = 0;
    do {
        if (sim.solve(&t) == HydSolver::SUCCESSFUL && !(gga->maxHeadError < gga->headTolerance))
            ++overTolerance;
        ++times;
        sim.advance(&tstep);
    } while (tstep > 0);
    EXPECT_EQ(t, 86400);
    EXPECT_DOUBLE_EQ(gga->headTolerance, 0.005);
    EXPECT_EQ(overTolerance, 0) << "of " << times << " times";
}

// ---------------------------------------------------------------------------------------------
// Unbalanced times

// A tank at its minimum as the only source of a junction's demand, and a pump feeding a loop
// allowed two trials; both go on unbalanced (CONTINUE).
const std::string EMPTY_TANK = std::string(EXAMPLES_DIR) + "/empty_tank.inp";
const std::string TWO_TRIALS = std::string(EXAMPLES_DIR) + "/pump_loop_two_trials.inp";

const char* const UNBALANCED_LINES =
    "\n  Hour 0:00:00\n  WARNING - network is unbalanced. Flows and pressures may not be "
    "correct.\n";

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(HydraulicRunTest, ClosedLinkCarryingTheDemandIsUnbalanced) {
    ASSERT_EQ(project.load(EMPTY_TANK), 0);
    network().options.setIndexOption(Options::IF_UNBALANCED, Options::STOP);
    ASSERT_EQ(project.initSolver(true), 0);
    int t = -1;
    const std::vector<int> codes = runAll(t);
    EXPECT_EQ(codes.front(), 110) << "stopped at its first time";
    EXPECT_EQ(t, 0);
    EXPECT_NE(log().find("\n  Closed link P1 carries "), std::string::npos) << log();
    EXPECT_FALSE(project.lastTimeUnbalanced());

    network().options.setIndexOption(Options::IF_UNBALANCED, Options::CONTINUE);
    network().msgLog.str("");
    ASSERT_EQ(project.initSolver(false), 0);
    for (int code : runAll(t)) EXPECT_EQ(code, 0);
    EXPECT_EQ(t, 7200) << "the run goes on to its end";
    EXPECT_EQ(occurrences(log(), UNBALANCED_LINES), 1u) << log();
}

// Under the constrained demand model the same junction is cut back to what reaches it, which
// is nothing: the closed link carries nothing in the final answer and every time balances. The
// fixed model still has only the closed link to carry the demand.
TEST_F(HydraulicRunTest, ClosedLinkIsJudgedOnTheAnswerAfterTheDemandCuts) {
    std::ifstream in(EMPTY_TANK);
    std::stringstream text;
    text << in.rdbuf();
    const std::string base = text.str();
    const std::string word = "Unbalanced Continue";
    const std::size_t at = base.find(word);
    ASSERT_NE(at, std::string::npos);
    struct Case {
        const char* model;
        int firstCode;
    };
    for (const Case& c : {Case{"CONSTRAINED", 0}, Case{"FIXED", 110}}) {
        SCOPED_TRACE(c.model);
        std::string file = base;
        file.replace(at, word.size(),
                     std::string("Unbalanced Stop\nDemand_Model ") + c.model +
                         "\nMinimum_Pressure 0\nService_Pressure 10");
        std::ofstream(path("empty.inp")) << file;
        ASSERT_EQ(project.load(path("empty.inp")), 0);
        ASSERT_EQ(network().option(Options::DEMAND_MODEL), c.model);
        ASSERT_EQ(project.initSolver(true), 0);
        int t = -1;
        const std::vector<int> codes = runAll(t);
        EXPECT_EQ(codes.front(), c.firstCode);
        const Link* pipe = network().link(0);
        const Node* junction = network().node(0);
        if (c.firstCode == 0) {
            for (int code : codes) EXPECT_EQ(code, 0);
            EXPECT_EQ(t, 7200) << "the run reaches its end";
            // Nothing but the closed pipe's trickle reaches it, out of a full 10 L/s (0.35 cfs).
            EXPECT_GE(junction->actualDemand, 0.0);
            EXPECT_LE(junction->actualDemand, 1e-5) << "cfs";
            EXPECT_NEAR(junction->actualDemand, std::fabs(pipe->flow), 1e-9);
            EXPECT_LE(std::fabs(pipe->flow), 1e-4);
            EXPECT_EQ(log().find("Closed link"), std::string::npos) << log();
        } else {
            EXPECT_EQ(t, 0);
            EXPECT_NE(log().find("\n  Closed link P1 carries "), std::string::npos) << log();
        }
    }
}

TEST_F(HydraulicRunTest, UnbalancedTimeIsLoggedWithOrWithoutStatusLines) {
    for (int status : {0, 1}) {
        SCOPED_TRACE(status);
        ASSERT_EQ(project.load(TWO_TRIALS), 0);
        network().msgLog.str("");
        network().options.setIndexOption(Options::REPORT_STATUS, status);
        ASSERT_EQ(project.initSolver(true), 0);
        int t = 0;
        ASSERT_EQ(project.runSolver(t), 0);
        EXPECT_TRUE(project.lastTimeUnbalanced());
        // Once for the time, whether status lines were asked for or not.
        const std::string lines =
            status ? "\n  Hour 0:00:00\n  WARNING - network is unbalanced." : UNBALANCED_LINES;
        EXPECT_EQ(occurrences(log(), lines), 1u) << log();
        EXPECT_EQ(occurrences(log(), "WARNING - network is unbalanced"), 1u);
        for (int code : runAll(t)) EXPECT_EQ(code, 0);
        EXPECT_EQ(t, 7200);
    }
}

// ---------------------------------------------------------------------------------------------
// Reasons of a failure in the report

TEST_F(HydraulicRunTest, ReportOpenedBeforeLoadHoldsEveryInputFault) {
    ASSERT_EQ(project.openReport(path("run.rpt")), 0);
    std::ofstream(path("bad.inp")) << R"([JUNCTIONS]
J1  0  10
J2  abc  10
[RESERVOIRS]
R1  100
[PIPES]
P1  R1  J1  100  300  130
P2  J1  Jx  100  300  130
)";
    EXPECT_EQ(project.load(path("bad.inp")), 200);
    EXPECT_EQ(project.writeReport(), 310);
    EXPECT_EQ(log(), "") << "the failed report took the reasons, before it was closed";
    EXPECT_NE(report().find("FILE ERROR 310"), std::string::npos) << report();
    project.closeReport();
    const std::string text = report();
    EXPECT_NE(text.find("INVALID NUMBER abc at following line of [JUNCTION] section:\nJ2  abc  10"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("UNDEFINED OBJECT Jx at following line of [PIPE] section:\nP2  J1  Jx"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("FILE ERROR 310"), std::string::npos);
    EXPECT_EQ(log(), "") << "the log is emptied into the report";
}

TEST_F(HydraulicRunTest, ReportNamesTheNodeOfAHaltedRun) {
    // J2 and J3 hang together with no source: their equations cannot be solved.
    load(R"(
[JUNCTIONS]
J1  0  1
J2  0  1
J3  0  0
[RESERVOIRS]
R1  100
[PIPES]
P1  R1  J1  100  300  130
P2  J2  J3  100  300  130
)");
    ASSERT_EQ(project.openReport(path("run.rpt")), 0);
    ASSERT_EQ(project.initSolver(true), 0);
    int t = -1;
    EXPECT_EQ(runAll(t).front(), 110);
    // Closing the report writes what is still pending.
    project.closeReport();
    const std::string text = report();
    EXPECT_NE(text.find("Hydraulic matrix ill-conditioned at node J"), std::string::npos) << text;
    EXPECT_NE(text.find("SYSTEM ERROR 110: HYDRAULIC SOLVER FAILURE"), std::string::npos);
}

} // namespace
