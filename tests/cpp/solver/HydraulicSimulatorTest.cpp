/*
 * Drives the hydraulic simulator one time point at a time on small networks built in code, and
 * checks the clock, the node and link results, the status log and the error codes. A network is
 * built and its options set first; then it is finished, opened and initialised, and solve and
 * advance alternate until advance hands back a step of zero. Solve reports the current time and
 * computes heads and flows for it; advance picks the length of the next step, updates tank volumes
 * and moves the clock. Tests therefore read flows after solve, and tank levels or step lengths
 * after advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Control.h"
#include "Errors.h"
#include "HydraulicSimulator.h"
#include "Pattern.h"
#include "TinyNetwork.h"

namespace {

constexpr double PI = 3.141592653589793;

// Each test gets a fresh network and simulator. Elements, options and initial statuses belong
// before start(), which hands the finished network to the simulator.
class HydraulicSimulatorTest : public ::testing::Test {
protected:
    // The order matters: the network is completed and validated before open() receives it, and
    // init() does nothing useful on a simulator that is not open.
    void start() {
        tn.finish();
        tn.net.validate();
        sim.open(&tn.net);
        sim.init(true);
    }
    // Solves and advances until the run ends; the times solved and the reasons logged.
    std::vector<int> run() {
        // The return code of solve() is ignored, so this suits tests that look at times or the
        // log. Because t is reset to -1 in each pass, a solve that failed to report its time would
        // show up as -1 in the list.
        std::vector<int> times;
        int tstep = 0;
        do {
            int t = -1;
            sim.solve(&t);
            times.push_back(t);
            sim.advance(&tstep);
        } while (tstep > 0);
        return times;
    }
    // A reservoir feeding one junction, the network most of these tests step through time.
    Junction* simpleNetwork(double demandGpm = 448.831) {
        // The default demand of 448.831 gpm is 1 cubic foot per second, which keeps the head loss
        // in the pipe easy to work out by hand.
        Reservoir* r = tn.reservoir("R", 100.0);
        Junction* j = tn.junction("J", 0.0, demandGpm);
        tn.pipe("P", r, j, 1000.0, 12.0, 100.0);
        return j;
    }
    // Times are in seconds. A report start of 0 puts the reporting times on multiples of the
    // report step.
    void setTimes(int duration, int hydStep, int reportStep, int reportStart = 0) {
        tn.options().setTimeOption(Options::TOTAL_DURATION, duration);
        tn.options().setTimeOption(Options::HYD_STEP, hydStep);
        tn.options().setTimeOption(Options::REPORT_STEP, reportStep);
        tn.options().setTimeOption(Options::REPORT_START, reportStart);
    }

    TinyNetwork tn;
    // Declared after the network so that it is destroyed before it: open() is given a pointer to
    // tn.net, which must outlive the simulator.
    HydraulicSimulator sim;
};

// ---------------------------------------------------------------------------------------------
// Opening and state

TEST_F(HydraulicSimulatorTest, NothingHappensBeforeInitialisation) {
    simpleNetwork();
    tn.finish();
    // The -1 values tell an untouched output from a written one: solve() leaves t alone, while
    // advance() writes 0, which would end a caller's loop. The later init() without an open()
    // leaves the state at CLOSED.
    int t = -1, tstep = -1;
    EXPECT_EQ(sim.solve(&t), 0);
    EXPECT_EQ(t, -1);
    sim.advance(&tstep);
    EXPECT_EQ(tstep, 0);
    sim.init(true);
    EXPECT_EQ(sim.state, HydraulicSimulator::CLOSED);
}

// One option, the text to put in it, and the error code that open() must throw for it.
struct OpenCase {
    Options::StringOption option;
    const char* value;
    int code;
};

TEST_F(HydraulicSimulatorTest, UnknownSolverKeywordsLeaveItClosed) {
    // Near misses on purpose: the wrong letter case, and a correct word with a trailing blank.
    // Keywords have to match exactly.
    const OpenCase cases[] = {
        {Options::MATRIX_SOLVER, "sparspak", 107},
        {Options::MATRIX_SOLVER, "SPARSPAK ", 107},
        {Options::HYD_SOLVER, "gga", 108},
        {Options::HEADLOSS_MODEL, "h-w", 103},
    };
    for (const OpenCase& c : cases) {
        TinyNetwork net;
        Reservoir* r = net.reservoir("R", 100.0);
        Junction* j = net.junction("J", 0.0, 1.0);
        net.pipe("P", r, j, 1000.0, 12.0, 100.0);
        net.finish();
        // Written straight into the option array, so the text reaches open() exactly as given
        // here.
        net.options().stringOptions[c.option] = c.value;
        HydraulicSimulator simulator;
        try {
            simulator.open(&net.net);
            // ADD_FAILURE records the failure without leaving the test, so the remaining keywords
            // are still tried.
            ADD_FAILURE() << c.value << " opened";
        } catch (const SystemError& error) {
            EXPECT_EQ(error.code, c.code) << c.value;
        }
        EXPECT_EQ(simulator.state, HydraulicSimulator::CLOSED) << c.value;
        // Whichever keyword is refused, neither solver may remain, or a failed open would leave
        // the simulator half built.
        EXPECT_EQ(simulator.matrixSolver, nullptr) << c.value;
        EXPECT_EQ(simulator.hydSolver, nullptr) << c.value;
    }
}

TEST_F(HydraulicSimulatorTest, MatrixThatCannotBeSetUpIsOutOfMemory) {
    simpleNetwork();
    tn.finish();
    // A link without an end node gives the matrix solver a structure it cannot hold.
    Link* p = tn.net.findLink("P");
    p->toNode = nullptr;
    try {
        sim.open(&tn.net);
        FAIL() << "opened on an unusable structure";
    } catch (const SystemError& error) {
        EXPECT_EQ(error.code, 101);
    }
    EXPECT_EQ(sim.state, HydraulicSimulator::CLOSED);
    EXPECT_EQ(tn.net.otherErrors.size(), 1u) << "the error reaches the network's observer";
}

TEST_F(HydraulicSimulatorTest, ReopeningAndReinitialisingStartAgain) {
    Junction* j = simpleNetwork();
    setTimes(7200, 3600, 3600);
    start();
    run();
    EXPECT_EQ(sim.currentTime, 7200);
    // Opened again with no close in between, and after a finished run. The clock and the step must
    // both return to 0, not carry on from 7200.
    sim.open(&tn.net);
    sim.init(false);
    EXPECT_EQ(sim.currentTime, 0);
    EXPECT_EQ(sim.timeStep, 0);
    int t = -1;
    EXPECT_EQ(sim.solve(&t), 0);
    EXPECT_EQ(t, 0);
    // By Hazen-Williams, 1 cfs through 1000 ft of 12 inch pipe with C = 100 loses 4.727 x 1000 /
    // 100^1.852 = 0.9345 ft, so the head is 100 - 0.9345 = 99.0655.
    EXPECT_NEAR(j->head, 99.0655, 0.0005);
}

// ---------------------------------------------------------------------------------------------
// Time steps

struct StepCase {
    // Settings in seconds, followed by the exact list of times that must be solved.
    int duration, hydStep, reportStep, reportStart;
    std::vector<int> times;
};

TEST_F(HydraulicSimulatorTest, StepsStopAtEveryReportingTime) {
    // In turn: a 2 h step is cut to the hourly report; reports starting at 1800 fall between the
    // whole hours, so both sets of times are solved; a report step of 0 adds no stops; a duration
    // of 5400 cuts the last step to 1800; and a duration of 0 still solves time 0 once.
    const StepCase cases[] = {
        {4 * 3600, 7200, 3600, 0, {0, 3600, 7200, 10800, 14400}},
        {3 * 3600, 3600, 3600, 1800, {0, 1800, 3600, 5400, 7200, 9000, 10800}},
        {7200, 3600, 0, 0, {0, 3600, 7200}},
        {5400, 3600, 3600, 0, {0, 3600, 5400}},
        {0, 3600, 3600, 0, {0}},
    };
    for (const StepCase& c : cases) {
        TinyNetwork net;
        Reservoir* r = net.reservoir("R", 100.0);
        Junction* j = net.junction("J", 0.0, 1.0);
        net.pipe("P", r, j, 1000.0, 12.0, 100.0);
        net.options().setTimeOption(Options::TOTAL_DURATION, c.duration);
        net.options().setTimeOption(Options::HYD_STEP, c.hydStep);
        net.options().setTimeOption(Options::REPORT_STEP, c.reportStep);
        net.options().setTimeOption(Options::REPORT_START, c.reportStart);
        net.finish();
        net.net.validate();
        HydraulicSimulator simulator;
        simulator.open(&net.net);
        simulator.init(true);
        std::vector<int> times;
        int tstep = 0;
        do {
            int t = -1;
            simulator.solve(&t);
            times.push_back(t);
            simulator.advance(&tstep);
        } while (tstep > 0);
        EXPECT_EQ(times, c.times) << "duration " << c.duration << " start " << c.reportStart;
    }
}

TEST_F(HydraulicSimulatorTest, PatternChangeShortensTheStepAndDrivesDemand) {
    Junction* j = simpleNetwork(100.0);
    ASSERT_TRUE(tn.net.addElement(Element::PATTERN, Pattern::FIXED, "PAT"));
    Pattern* pattern = tn.net.findPattern("PAT");
    pattern->factors = {1.0, 2.0};
    pattern->interval = 1800;
    // The option holds a pattern's index, and PAT, the only pattern, has index 0.
    tn.options().setIndexOption(Options::DEMAND_PATTERN, 0);
    tn.options().setIndexOption(Options::REPORT_STATUS, 1);
    setTimes(3600, 3600, 3600);
    start();
    int t = -1, tstep = -1;
    sim.solve(&t);
    EXPECT_NEAR(j->actualDemand * GPM_PER_CFS, 100.0, 1e-9);
    sim.advance(&tstep);
    // The hydraulic and report steps would both allow 3600 s; the pattern's change at 1800 comes
    // first. The factor then goes from 1 to 2, taking the demand from 100 to 200 gpm.
    EXPECT_EQ(tstep, 1800);
    sim.solve(&t);
    EXPECT_EQ(t, 1800);
    EXPECT_NEAR(j->actualDemand * GPM_PER_CFS, 200.0, 1e-9);
    EXPECT_NE(tn.log().find("\n  Hour 0:30:00  (change in Pattern PAT)"), std::string::npos)
        << tn.log();
}

TEST_F(HydraulicSimulatorTest, StatusLineNamesWhatEndedTheStepAndNothingElse) {
    // A pattern changing every 30 min and a control closing a parallel pipe at 0:45; each
    // status line carries the reason of its own step alone, none at a plain hydraulic step.
    Junction* j = simpleNetwork(100.0);
    Pipe* parallel = tn.pipe("P2", tn.net.findNode("R"), j, 1000.0, 12.0, 100.0);
    ASSERT_TRUE(tn.net.addElement(Element::PATTERN, Pattern::FIXED, "PAT"));
    Pattern* pattern = tn.net.findPattern("PAT");
    pattern->factors = {1.0, 2.0, 1.0, 2.0};
    pattern->interval = 1800;
    ASSERT_TRUE(tn.net.addElement(Element::CONTROL, Control::ELAPSED_TIME, "C"));
    ASSERT_TRUE(tn.net.findControl("C")->setProperties(Control::ELAPSED_TIME, parallel,
                                                       Control::CLOSED_STATUS, 0.0, nullptr, 0.0,
                                                       Control::NO_LEVEL_TYPE, 2700));
    tn.options().setIndexOption(Options::DEMAND_PATTERN, 0);
    tn.options().setIndexOption(Options::REPORT_STATUS, 1);
    setTimes(7200, 3600, 3600);
    start();
    // The pattern gives 1800 and 5400, and the control gives 2700. The pattern also changes at
    // 3600, but that time is a regular hydraulic step too, so its status line names no reason.
    EXPECT_EQ(run(), (std::vector<int>{0, 1800, 2700, 3600, 5400, 7200}));
    // The newline that ends each string is part of the check: a leftover reason after the time
    // would break the match.
    const char* lines[] = {
        "\n  Hour 0:00:00\n",
        "\n  Hour 0:30:00  (change in Pattern PAT)\n",
        "\n  Hour 0:45:00  (control activated)\n",
        "\n  Hour 1:00:00\n",
        "\n  Hour 1:30:00  (change in Pattern PAT)\n",
        "\n  Hour 2:00:00\n",
    };
    const std::string log = tn.log();
    for (const char* line : lines) EXPECT_NE(log.find(line), std::string::npos) << line << log;
}

TEST_F(HydraulicSimulatorTest, DemandPatternIndexThatNamesNoPatternMeansNone) {
    Junction* j = simpleNetwork(100.0);
    // No pattern exists, so index 7 is out of range; the demand must stay at its base value
    // instead of failing.
    tn.options().setIndexOption(Options::DEMAND_PATTERN, 7);
    start();
    int t = -1;
    EXPECT_EQ(sim.solve(&t), 0);
    EXPECT_NEAR(j->actualDemand * GPM_PER_CFS, 100.0, 1e-9);
}

TEST_F(HydraulicSimulatorTest, EveryKindTakesTheConditionsOfEachTime) {
    // One element of each kind that a time point changes, each on a pattern of its own: the
    // default demand pattern, a junction's own demand pattern, a reservoir's head pattern and a
    // pump's speed pattern, all changing at 1 h.
    auto addPattern = [&](const char* name, std::vector<double> factors) {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a lambda that returns a pointer.
        EXPECT_TRUE(tn.net.addElement(Element::PATTERN, Pattern::FIXED, name));
        Pattern* pattern = tn.net.findPattern(name);
        pattern->factors = std::move(factors);
        pattern->interval = 3600;
        return pattern;
    };
    Pattern* byDefault = addPattern("DEFAULT", {1.0, 3.0});
    Pattern* own = addPattern("OWN", {1.0, 0.5});
    Pattern* level = addPattern("LEVEL", {1.0, 1.1});
    Pattern* speed = addPattern("SPEED", {1.0, 0.8});
    // Index 0 is DEFAULT because it was added first. J2 has no pattern of its own and follows it,
    // while J1's own pattern takes its place.
    tn.options().setIndexOption(Options::DEMAND_PATTERN, 0);

    Reservoir* r = tn.reservoir("R", 100.0);
    r->headPattern = level;
    Junction* j1 = tn.junction("J1", 0.0, 100.0);
    j1->primaryDemand.timePattern = own;
    Junction* j2 = tn.junction("J2", 0.0, 50.0);
    Tank* tank = tn.tank("T", 50.0, 30.0, 0.0, 60.0, 80.0);
    tn.pipe("P1", r, j1, 1000.0, 12.0, 100.0);
    Pump* pump = tn.pump("PU", j1, j2, 20.0);
    pump->speedPattern = speed;
    tn.pipe("P2", j2, tank, 1000.0, 12.0, 100.0);
    setTimes(3600, 3600, 3600);
    start();

    // From the first period to the second the reservoir head goes from 100 to 110, J1's demand
    // from 100 to 50 gpm, J2's from 50 to 150 gpm and the pump speed from 1 to 0.8.
    for (int period = 0; period < 2; ++period) {
        int t = -1, tstep = -1;
        sim.solve(&t);
        EXPECT_EQ(t, 3600 * period);
        EXPECT_DOUBLE_EQ(r->head, 100.0 * level->factors[period]) << t;
        EXPECT_NEAR(j1->fullDemand * GPM_PER_CFS, 100.0 * own->factors[period], 1e-9) << t;
        EXPECT_NEAR(j2->fullDemand * GPM_PER_CFS, 50.0 * byDefault->factors[period], 1e-9) << t;
        EXPECT_EQ(pump->speed, speed->factors[period]) << t;
        EXPECT_FALSE(j1->fixedGrade) << t;
        EXPECT_TRUE(tank->fixedGrade) << t;
        EXPECT_TRUE(r->fixedGrade) << t;
        sim.advance(&tstep);
    }
    EXPECT_NE(tn.log().find("\n    speed pattern"), std::string::npos) << tn.log();
}

TEST_F(HydraulicSimulatorTest, TankFillsByItsInflowThenClosesItsPipe) {
    Reservoir* r = tn.reservoir("R", 100.0);
    // The tank starts at a level of 50 ft, with limits of 0 and 60 ft and a diameter of 60 ft, so
    // 10 ft of rise are left before it is full.
    Tank* tank = tn.tank("T", 0.0, 50.0, 0.0, 60.0, 60.0);
    Pipe* p = tn.pipe("P", r, tank, 1000.0, 12.0, 100.0);
    tn.options().setIndexOption(Options::REPORT_TRIALS, 1);
    setTimes(7200, 600, 3600);
    start();
    const double area = PI * 60.0 * 60.0 / 4.0;

    int t = -1, tstep = -1;
    sim.solve(&t);
    const double inflow = p->flow;
    EXPECT_NEAR(tank->outflow, inflow, 1e-9) << "a tank's outflow is its net inflow";
    sim.advance(&tstep);
    EXPECT_EQ(tstep, 600);
    // The inflow found at the start of the step is held for all 600 s, so the rise is simply
    // inflow x 600 / area.
    EXPECT_NEAR(tank->head, 50.0 + inflow * 600.0 / area, 1e-9);

    // Step on until the tank is full: the step that fills it is cut short and named.
    while (tstep > 0 && tank->head < tank->maximumHead) {
        sim.solve(&t);
        sim.advance(&tstep);
    }
    ASSERT_GE(tank->head, tank->maximumHead);
    // The full tank shows its effect on the pipe only when the next time is solved, so one more
    // solve is needed before the status and the log are checked.
    sim.solve(&t);
    EXPECT_NE(tn.log().find("  (Tank T closed)"), std::string::npos);
    EXPECT_EQ(p->status, Link::TEMP_CLOSED);
    // A closed pipe still carries a tiny computed flow, hence a tolerance and not an exact zero.
    EXPECT_NEAR(p->flow, 0.0, 1e-5);
    EXPECT_NE(tn.log().find("\n    Pipe P status changed from OPEN to TEMP_CLOSED"),
              std::string::npos);
}

TEST_F(HydraulicSimulatorTest, TankCountsWhatItsClosedLinksCarry) {
    // Two tanks with closed links at either end, one of them joining the two; the open links
    // carry the water and count for nothing.
    Reservoir* r = tn.reservoir("R", 100.0);
    Junction* j = tn.junction("J", 0.0, 200.0);
    Tank* t1 = tn.tank("T1", 0.0, 50.0, 0.0, 90.0, 40.0);
    Tank* t2 = tn.tank("T2", 0.0, 20.0, 0.0, 90.0, 40.0);
    tn.pipe("P1", r, j, 1000.0, 12.0, 100.0);
    Pipe* open1 = tn.pipe("P2", j, t1, 1000.0, 12.0, 100.0);
    Pipe* open2 = tn.pipe("P3", j, t2, 1000.0, 12.0, 100.0);
    Pipe* intoT1 = tn.pipe("P4", r, t1, 1000.0, 12.0, 100.0);
    Pipe* between = tn.pipe("P5", t2, t1, 1000.0, 12.0, 100.0);
    // Set before start() so that the run begins with both links closed.
    intoT1->initialStatus = Link::LINK_CLOSED;
    between->initialStatus = Link::LINK_CLOSED;
    setTimes(7200, 3600, 3600);
    start();
    int t = -1, tstep = -1;
    sim.solve(&t);
    sim.advance(&tstep);
    // Without these checks the sums below could pass as 0 = 0, or the open links could be too
    // small to be noticed if they were wrongly counted.
    ASSERT_GT(std::fabs(intoT1->flow), 0.0);
    ASSERT_GT(std::fabs(between->flow), 0.0);
    ASSERT_GT(std::fabs(open1->flow), 1e-3);
    ASSERT_GT(std::fabs(open2->flow), 1e-3);
    // Magnitudes are added, so flows in opposite directions cannot cancel, and the link between
    // the tanks counts in full for both of them.
    EXPECT_EQ(t1->closedLinkFlow, std::fabs(intoT1->flow) + std::fabs(between->flow));
    EXPECT_EQ(t2->closedLinkFlow, std::fabs(between->flow));

    // Opened, the link no longer counts at the next time.
    between->status = Link::LINK_OPEN;
    sim.solve(&t);
    sim.advance(&tstep);
    EXPECT_EQ(t1->closedLinkFlow, std::fabs(intoT1->flow));
    EXPECT_EQ(t2->closedLinkFlow, 0.0);
}

TEST_F(HydraulicSimulatorTest, TimeWeightedTankSharesTheStep) {
    // With a time weight the tank's head is solved together with its inflow over the step:
    // the volume change over the step equals the weighted mean of the old and new inflow.
    Reservoir* r = tn.reservoir("R", 100.0);
    Tank* tank = tn.tank("T", 0.0, 50.0, 0.0, 90.0, 40.0);
    Pipe* p = tn.pipe("P", r, tank, 1000.0, 12.0, 100.0);
    // A weight of 1 puts the whole weight on the new inflow and none on the old one.
    tn.options().setValueOption(Options::TIME_WEIGHT, 1.0);
    setTimes(3600, 3600, 3600);
    start();
    const double area = PI * 40.0 * 40.0 / 4.0;
    int t = -1, tstep = -1;
    sim.solve(&t);
    const double firstHead = tank->head;
    sim.advance(&tstep);
    // advance() keeps the head just solved as the past head, the starting point from which the
    // next solve works out the tank's new head.
    const double pastHead = tank->pastHead;
    EXPECT_EQ(pastHead, firstHead);
    sim.solve(&t);
    // Fully implicit: new head = past head + new inflow * step / area.
    EXPECT_NEAR(tank->head, firstHead + p->flow * 3600.0 / area, 1e-6);
}

TEST_F(HydraulicSimulatorTest, TimeWeightedTankStaysWithinItsLimits) {
    // A tank solved with a time weight has no links closed at its limits, so it goes on taking
    // in water once full; what it cannot hold is not stored. Fed from above its top, it fills
    // in about 4.5 h and then stands full for the rest of the day.
    Reservoir* r = tn.reservoir("R", 100.0);
    Tank* tank = tn.tank("T", 0.0, 50.0, 0.0, 90.0, 40.0);
    tn.pipe("P", r, tank, 1000.0, 12.0, 100.0);
    tn.options().setValueOption(Options::TIME_WEIGHT, 1.0);
    setTimes(24 * 3600, 3600, 3600);
    start();
    int t = -1, tstep = -1;
    do {
        sim.solve(&t);
        sim.advance(&tstep);
        // Checked after advance(), which is what changes the volume; t is still the time at which
        // the step began.
        EXPECT_LE(tank->volume, tank->maximumVolume + 1e-6) << "at " << t;
        EXPECT_GE(tank->volume, tank->minimumVolume - 1e-6) << "at " << t;
    } while (tstep > 0);
    // With a diameter of 40 ft the area is about 1257 square feet, so 1 cubic foot is less than
    // 0.001 ft of level.
    EXPECT_NEAR(tank->volume, tank->maximumVolume, 1.0) << "full at the end";
}

TEST_F(HydraulicSimulatorTest, StatusLinesOfEachTime) {
    simpleNetwork();
    tn.options().setIndexOption(Options::REPORT_STATUS, 1);
    setTimes(3600, 3600, 3600);
    start();
    run();
    const std::string log = tn.log();
    // The balance line must follow the hour directly, so these strings also show that no reason is
    // given at a regular step. The second one shows that the final time, 3600, is solved as well.
    EXPECT_NE(log.find("\n  Hour 0:00:00\n  Network balanced in "), std::string::npos) << log;
    EXPECT_NE(log.find("\n  Hour 1:00:00\n  Network balanced in "), std::string::npos) << log;
}

} // namespace
