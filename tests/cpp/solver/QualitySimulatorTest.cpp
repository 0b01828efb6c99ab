#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "LTDSolver.h"
#include "Project.h"
#include "QualModel.h"
#include "QualSolver.h"
#include "QualSource.h"
#include "QualitySimulator.h"
#include "TinyNetwork.h"

namespace {

namespace fs = std::filesystem;

constexpr double MGL = 0.0353145;       // user mg/L per internal concentration unit
constexpr double FULL_TRACE = 2831.7;   // 100 percent, internal
constexpr double HOUR_OF_AGE = 28.317;  // one hour, internal
constexpr double PIPE_VOLUME = 785.398; // ft^3 in 1000 ft of 12-inch pipe

// ---------------------------------------------------------------------------------------------
// The simulator's step control, seen through a solver that only records what it is asked.

struct RecordingSolver : QualSolver {
    explicit RecordingSolver(Network* nw) : QualSolver(nw) {}
    int solve(int* order, int tstep) override {
        steps.push_back(tstep);
        orders.assign(order, order + network->links().size());
        return 0;
    }
    void reverseSegments(int link) override { reversed.push_back(link); }
    std::vector<int> steps;
    std::vector<int> orders;
    std::vector<int> reversed;
};

struct SimulatorFixture : ::testing::Test {
    void SetUp() override {
        Reservoir* r = tiny.reservoir("R1", 100.0);
        Junction* j1 = tiny.junction("J1", 0.0, 100.0);
        Junction* j2 = tiny.junction("J2", 0.0, 50.0);
        tiny.pipe("P1", r, j1, 1000.0, 12.0, 100.0);
        tiny.pipe("P2", j1, j2, 1000.0, 8.0, 100.0);
        tiny.finish();
    }
    RecordingSolver* openWithRecorder(const std::string& model) {
        tiny.options().setStringOption(Options::QUAL_MODEL, model);
        sim.open(&tiny.net);
        delete sim.qualSolver;
        auto* recorder = new RecordingSolver(&tiny.net);
        sim.qualSolver = recorder;
        return recorder;
    }
    TinyNetwork tiny;
    QualitySimulator sim;
};

TEST_F(SimulatorFixture, NoQualityModelLeavesTheSimulatorClosed) {
    tiny.options().setStringOption(Options::QUAL_MODEL, "NONE");
    sim.open(&tiny.net);
    EXPECT_EQ(sim.state, QualitySimulator::CLOSED);
    EXPECT_EQ(sim.qualSolver, nullptr);
    sim.init();
    sim.solve(3600);
    EXPECT_EQ(sim.state, QualitySimulator::CLOSED);
}

TEST_F(SimulatorFixture, OpenBuildsTheModelAndTheTransportSolver) {
    struct Case {
        const char* model;
        int type;
    };
    const Case cases[] = {
        {"AGE", QualModel::AGE}, {"TRACE", QualModel::TRACE}, {"CHEMICAL", QualModel::CHEM}};
    for (const auto& c : cases) {
        tiny.options().setStringOption(Options::QUAL_MODEL, c.model);
        sim.open(&tiny.net);
        EXPECT_EQ(sim.state, QualitySimulator::OPENED) << c.model;
        ASSERT_NE(tiny.net.qualModel, nullptr) << c.model;
        EXPECT_EQ(tiny.net.qualModel->type, c.type) << c.model;
        EXPECT_NE(dynamic_cast<LTDSolver*>(sim.qualSolver), nullptr) << c.model;
        EXPECT_EQ(sim.linkOrder.size(), 2u) << c.model;
        sim.init();
        EXPECT_EQ(sim.state, QualitySimulator::INITIALIZED) << c.model;
    }
    sim.close();
    EXPECT_EQ(sim.state, QualitySimulator::CLOSED);
    EXPECT_EQ(sim.qualSolver, nullptr);
    EXPECT_TRUE(sim.linkOrder.empty());
}

TEST(QualSolverTest, OnlyTheLagrangianSolverIsKnown) {
    Network net;
    std::unique_ptr<QualSolver> ltd(QualSolver::create("LTD", &net));
    EXPECT_NE(dynamic_cast<LTDSolver*>(ltd.get()), nullptr);
    for (const char* name : {"ltd", "LTD ", "", "EULER"})
        EXPECT_EQ(std::unique_ptr<QualSolver>(QualSolver::create(name, &net)), nullptr) << name;
}

TEST_F(SimulatorFixture, HydraulicStepIsSplitIntoQualitySteps) {
    struct Case {
        int qualStep, hydStep;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {900, 3600, {900, 900, 900, 900}},
        {0, 3600, std::vector<int>(12, 300)},
        {300, 1000, {300, 300, 300, 100}},
        {600, 0, {}},
    };
    for (const auto& c : cases) {
        RecordingSolver* recorder = openWithRecorder("AGE");
        tiny.options().setTimeOption(Options::QUAL_STEP, c.qualStep);
        sim.init();
        sim.solve(c.hydStep);
        EXPECT_EQ(recorder->steps, c.steps) << c.qualStep << " " << c.hydStep;
        EXPECT_EQ(sim.elapsed, c.hydStep);
    }
}

TEST_F(SimulatorFixture, ReversedFlowReversesTheLinksChainBeforeTheStep) {
    RecordingSolver* recorder = openWithRecorder("AGE");
    sim.init();
    tiny.net.link(0)->flow = 1.0;
    tiny.net.link(1)->flow = -0.5;
    sim.solve(300);
    EXPECT_TRUE(recorder->reversed.empty()) << "the first step only takes the directions";
    EXPECT_EQ(sim.flowDirection, (std::vector<int8_t>{1, -1}));
    EXPECT_EQ(recorder->orders, (std::vector<int>{0, 1}));

    sim.solve(300);
    EXPECT_TRUE(recorder->reversed.empty()) << "unchanged directions reverse nothing";
    tiny.net.link(1)->flow = 0.5;
    sim.solve(300);
    EXPECT_EQ(recorder->reversed, (std::vector<int>{1}));
    EXPECT_EQ(sim.flowDirection, (std::vector<int8_t>{1, 1}));
}

TEST_F(SimulatorFixture, LinkWithoutFlowKeepsItsDirectionUntilItsFlowResumes) {
    RecordingSolver* recorder = openWithRecorder("AGE");
    sim.init();
    tiny.net.link(0)->flow = 1.0;
    tiny.net.link(1)->flow = -0.5;
    sim.solve(300);
    // P2 stops while P1 reverses: the directions are taken again, and P2's chain still has
    // its first segment at J1.
    tiny.net.link(0)->flow = -1.0;
    tiny.net.link(1)->flow = 0.0;
    sim.solve(300);
    EXPECT_EQ(recorder->reversed, (std::vector<int>{0}));
    EXPECT_EQ(sim.flowDirection, (std::vector<int8_t>{-1, -1}));
    tiny.net.link(1)->flow = 0.5;
    sim.solve(300);
    EXPECT_EQ(recorder->reversed, (std::vector<int>{0, 1}));
}

TEST(LTDSolverTest, ReversingAChainPutsItsOtherEndFirst) {
    TinyNetwork tiny;
    Reservoir* r = tiny.reservoir("R1", 100.0);
    Junction* j = tiny.junction("J1", 0.0);
    tiny.pipe("P1", r, j, 1000.0, 12.0, 100.0);
    tiny.finish();
    LTDSolver solver(&tiny.net);
    Segment* a = solver.segPool.getSegment(1.0, 10.0);
    Segment* b = solver.segPool.getSegment(2.0, 20.0);
    Segment* c = solver.segPool.getSegment(3.0, 30.0);
    a->next = b;
    b->next = c;
    solver.firstSegment[0] = a;
    solver.lastSegment[0] = c;
    solver.reverseSegments(0);
    EXPECT_EQ(solver.firstSegment[0], c);
    EXPECT_EQ(solver.lastSegment[0], a);
    EXPECT_EQ(c->next, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->next, nullptr);
}

TEST(LTDSolverTest, ReleaseMergesCloseQualitiesWithoutLosingMass) {
    TinyNetwork tiny;
    Reservoir* r = tiny.reservoir("R1", 100.0);
    Junction* j = tiny.junction("J1", 0.0);
    Link* p = tiny.pipe("P1", r, j, 1000.0, 12.0, 100.0);
    tiny.finish();
    tiny.options().setStringOption(Options::QUAL_MODEL, "CHEMICAL");
    tiny.net.createQualModel();
    tiny.net.qualModel->init(&tiny.net);
    LTDSolver solver(&tiny.net);
    r->quality = 10.0;
    solver.init();
    ASSERT_NEAR(solver.firstSegment[0]->volume, PIPE_VOLUME, 1e-3);

    p->flow = 0.25;
    int order[] = {0};
    solver.solve(order, 300); // 75 ft^3 at 10 in, 75 ft^3 of the starting water out
    r->quality = 10.001;      // within the 0.01 mg/L tolerance of the water before it
    solver.solve(order, 300);
    const Segment* last = solver.lastSegment[0];
    EXPECT_NEAR(last->volume, 150.0, 1e-9);
    EXPECT_NEAR(last->quality, (750.0 + 750.075) / 150.0, 1e-12);
    EXPECT_NEAR(tiny.net.qualBalance.massIn, 750.0 + 750.075, 1e-9);
    EXPECT_NEAR(tiny.net.qualBalance.finalMass, 750.0 + 750.075, 1e-6);
    EXPECT_NEAR(p->quality, 1500.075 / PIPE_VOLUME, 1e-9);
}

TEST(LTDSolverTest, LinkWithoutFlowKeepsItsWater) {
    TinyNetwork tiny;
    Reservoir* r = tiny.reservoir("R1", 100.0);
    Junction* j = tiny.junction("J1", 0.0);
    tiny.pipe("P1", r, j, 1000.0, 12.0, 100.0);
    tiny.finish();
    tiny.options().setStringOption(Options::QUAL_MODEL, "CHEMICAL");
    tiny.net.createQualModel();
    tiny.net.qualModel->init(&tiny.net);
    LTDSolver solver(&tiny.net);
    j->quality = 5.0;
    solver.init();
    r->quality = 50.0;
    int order[] = {0};
    solver.solve(order, 3600);
    EXPECT_EQ(solver.firstSegment[0], solver.lastSegment[0]);
    EXPECT_NEAR(solver.firstSegment[0]->quality, 5.0, 1e-12);
    EXPECT_NEAR(j->quality, 5.0, 1e-12) << "nothing reached the junction";
    EXPECT_EQ(tiny.net.qualBalance.massIn, 0.0);
}

TEST(LTDSolverTest, WaterGoingRoundAFlowLoopIsNeitherLostNorMade) {
    // R1 feeds J1; J1 -> J2 -> J3 -> J1 carries 2 cfs round a loop (as a pump could drive it),
    // and J3 passes 1 cfs on to J4, which draws it off.
    TinyNetwork tiny;
    Reservoir* r = tiny.reservoir("R1", 100.0);
    Junction* j1 = tiny.junction("J1", 0.0);
    Junction* j2 = tiny.junction("J2", 0.0);
    Junction* j3 = tiny.junction("J3", 0.0);
    Junction* j4 = tiny.junction("J4", 0.0);
    const struct {
        Node* from;
        Node* to;
        double flow;
    } pipes[] = {{j3, j1, 1.0}, {r, j1, 1.0}, {j1, j2, 2.0}, {j2, j3, 2.0}, {j3, j4, 1.0}};
    int n = 0;
    for (const auto& p : pipes) tiny.pipe("P" + std::to_string(++n), p.from, p.to, 1000, 12, 100);
    tiny.finish();
    tiny.options().setStringOption(Options::QUAL_MODEL, "CHEMICAL");
    tiny.options().setTimeOption(Options::QUAL_STEP, 300);
    QualitySimulator sim;
    sim.open(&tiny.net);
    sim.init();
    n = 0;
    for (const auto& p : pipes) tiny.net.link(n++)->flow = p.flow;
    j4->outflow = 1.0;
    r->quality = 10.0;

    const QualityMassBalance& b = tiny.net.qualBalance;
    for (int hour = 1; hour <= 24; ++hour) {
        sim.solve(3600);
        // Water reaching J1 from the loop after J1 passed on its step's water is kept for the
        // next step and counted as stored.
        EXPECT_NEAR(b.initialMass + b.massIn, b.massOut + b.massReacted + b.finalMass,
                    1e-9 * b.massIn)
            << hour;
    }
    EXPECT_NEAR(b.massIn, 10.0 * 24 * 3600, 1e-6);
    EXPECT_NEAR(j4->quality, 10.0, 1e-3) << "the loop is flushed with the reservoir's water";
}

// ---------------------------------------------------------------------------------------------
// Whole runs through the project, on small networks with hand-computed answers. Flows are in
// cfs; 1000 ft of 12-inch pipe holds 785.398 ft^3, so 0.25 cfs crosses it in 3141.59 s.

class QualityRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("quality_run_" + std::to_string(::getpid()) + "_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void load(const std::string& text) {
        const fs::path path = folder / "net.inp";
        std::ofstream(path) << text;
        ASSERT_EQ(project.load(path.string()), 0) << log();
    }
    // Runs the whole simulation; `after` sees the network at the end of every step (time in s).
    void run(const std::function<void(int)>& after = {}) {
        ASSERT_EQ(project.initSolver(true), 0) << log();
        int t = 0;
        int tstep = 0;
        do {
            ASSERT_EQ(project.runSolver(t), 0) << log();
            ASSERT_EQ(project.advanceSolver(tstep), 0) << log();
            if (after && tstep > 0) after(t + tstep);
        } while (tstep > 0);
    }
    Network& net() { return *project.getNetwork(); }
    Node& node(const char* name) { return *net().findNode(name); }
    Link& link(const char* name) { return *net().findLink(name); }
    std::string log() { return net().msgLog.str(); }
    double imbalance() {
        const QualityMassBalance& b = net().qualBalance;
        return (b.initialMass + b.massIn) - (b.massOut + b.massReacted + b.finalMass);
    }

    fs::path folder;
    Project project;
};

std::string network(const std::string& body, const std::string& times, const std::string& quality) {
    return body + "\n[TIMES]\n" + times + "\n[OPTIONS]\nUnits CFS\nHeadloss H-W\nQuality " +
           quality + "\n[REPORT]\nStatus YES\n[END]\n";
}

const char* const SINGLE_PIPE = R"(
[JUNCTIONS]
J1  0  0.25
[RESERVOIRS]
R1  100
[PIPES]
P1  R1  J1  1000  12  100
)";

TEST_F(QualityRunTest, TracerReachesTheJunctionAfterThePipesTravelTime) {
    load(network(SINGLE_PIPE,
                 "Duration 1:30\nHydraulic Timestep 0:01\nQuality Timestep 0:01\n"
                 "Report Timestep 0:01",
                 "TRACE R1"));
    const double travel = PIPE_VOLUME / 0.25; // s
    int steps = 0;
    run([&](int t) {
        ++steps;
        EXPECT_NEAR(node("R1").quality, FULL_TRACE, 1e-9) << t;
        // The plug front has gone 0.25 t of the pipe's volume.
        const double share = std::min(0.25 * t / PIPE_VOLUME, 1.0);
        EXPECT_NEAR(link("P1").quality, FULL_TRACE * share, 0.05) << t;
        double expected = 0.0;
        if (t >= travel + 60.0)
            expected = FULL_TRACE;
        else if (t > travel)
            expected = FULL_TRACE * (t - travel) / 60.0; // the front arrives within this minute
        EXPECT_NEAR(node("J1").quality, expected, 0.05) << t;
    });
    EXPECT_EQ(steps, 90);
    EXPECT_NEAR(imbalance(), 0.0, 1e-6 * net().qualBalance.massIn);
}

TEST_F(QualityRunTest, TraceWithoutATraceNodeTracesNothing) {
    load(network(SINGLE_PIPE, "Duration 2:00\nHydraulic Timestep 1:00", "TRACE"));
    ASSERT_EQ(net().option(Options::TRACE_NODE), -1);
    run([&](int t) {
        for (Node* n : net().nodes()) EXPECT_EQ(n->quality, 0.0) << n->name << " " << t;
    });
    EXPECT_EQ(net().qualBalance.massIn, 0.0);
}

TEST_F(QualityRunTest, WaterAgeGrowsWithTravelAndWithStanding) {
    load(network(std::string(SINGLE_PIPE) +
                     "[JUNCTIONS]\nJ2  0  0\n[PIPES]\nP2  J1  J2  500  6  100\n",
                 "Duration 3:00\nHydraulic Timestep 0:15\nQuality Timestep 0:01", "AGE"));
    const double travel = PIPE_VOLUME / 0.25;
    run([&](int t) {
        EXPECT_EQ(node("R1").quality, 0.0);
        // The dead-end pipe holds the water it started with, ageing by the clock.
        EXPECT_NEAR(link("P2").quality, t / 3600.0 * HOUR_OF_AGE, 1e-3) << t;
        // Once the water that started in P1 has left it, J1 sees water as old as the travel
        // time: each minute's parcel ages only while it stands in the pipe.
        if (t > travel + 60.0) {
            EXPECT_NEAR(node("J1").quality, travel / 3600.0 * HOUR_OF_AGE, 1e-6) << t;
        }
    });
}

TEST_F(QualityRunTest, FirstOrderDecayInATankFollowsTheExponential) {
    load(network(R"(
[JUNCTIONS]
J1  0  0.1
[TANKS]
T1  100  20  0  40  50  0
[PIPES]
P1  T1  J1  1000  12  100
[QUALITY]
T1  1.0
[REACTIONS]
Tank  T1  -0.5
)",
                 "Duration 24:00\nHydraulic Timestep 1:00\nQuality Timestep 0:05",
                 // Segments are merged only when their qualities are practically equal, so the
                 // mass they carry is not rounded to the tolerance.
                 "CHEMICAL\nTolerance 0.000001"));
    run([&](int t) {
        // A completely mixed tank that only drains keeps no memory of its volume.
        const double expected = std::exp(-0.5 * t / 86400.0);
        EXPECT_NEAR(node("T1").quality * MGL, expected, 1e-3 * expected) << t;
    });
    const QualityMassBalance& b = net().qualBalance;
    const double tankVolume = 0.785398163 * 50.0 * 50.0 * 20.0; // ft^3
    EXPECT_NEAR(b.initialMass, tankVolume / MGL, 1e-3 * b.initialMass);
    EXPECT_GT(b.massReacted, 0.0);
    EXPECT_GT(b.massOut, 0.0);
    EXPECT_NEAR(imbalance(), 0.0, 1e-3 * b.initialMass);
    EXPECT_NE(log().find("\n  Water Quality Mass Balance\n  --------------------------"),
              std::string::npos)
        << log();
}

TEST_F(QualityRunTest, NegativeDemandDilutesWithCleanWater) {
    load(network(R"(
[JUNCTIONS]
J1  0  -0.1
J2  0  0.35
[RESERVOIRS]
R1  100
[PIPES]
P1  R1  J1  1000  12  100
P2  J1  J2  1000  12  100
[QUALITY]
R1  1.0
)",
                 "Duration 3:00\nHydraulic Timestep 1:00\nQuality Timestep 0:05", "CHEMICAL"));
    run();
    // 0.25 cfs at 1 mg/L from the reservoir and 0.1 cfs of clean water.
    EXPECT_NEAR(node("J1").quality * MGL, 0.25 / 0.35, 1e-4);
    EXPECT_NEAR(node("J2").quality * MGL, 0.25 / 0.35, 1e-4);
    // Junctions pass on within a step all the water they receive, so links hold all the mass.
    const QualityMassBalance& b = net().qualBalance;
    EXPECT_NEAR(b.massIn, 0.25 * 3 * 3600 / MGL, 1e-6 * b.massIn);
    EXPECT_NEAR(imbalance(), 0.0, 1e-6 * b.massIn);
}

// R1 feeds J1's demand and, past it, R2.
const char* const INTO_A_RESERVOIR = R"(
[JUNCTIONS]
J1  0  0.1
[RESERVOIRS]
R1  100
R2  60
[PIPES]
P1  R1  J1  1000  12  100
P2  J1  R2  1000  12  100
)";

TEST_F(QualityRunTest, WaterFlowingIntoAReservoirLeavesTheNetwork) {
    load(network(std::string(INTO_A_RESERVOIR) + "[QUALITY]\nR1  1.0\n",
                 "Duration 4:00\nHydraulic Timestep 1:00\nQuality Timestep 0:05", "CHEMICAL"));
    run();
    ASSERT_GT(link("P2").flow, 0.0);
    const QualityMassBalance& b = net().qualBalance;
    EXPECT_GT(b.massOut, 0.0);
    // What R1 supplied is stored, drawn at J1 or passed into R2.
    EXPECT_NEAR(imbalance(), 0.0, 1e-6 * b.massIn);
}

// Traced water is what the trace node supplies; water that flows into a traced reservoir
// leaves the network like water flowing into any other reservoir.
TEST_F(QualityRunTest, TracedReservoirThatTakesInWaterKeepsTheBalance) {
    struct Case {
        const char* traced;
        bool traceArrives; // at J1 and in P2
    };
    for (const Case& c : {Case{"R1", true}, Case{"R2", false}}) {
        SCOPED_TRACE(c.traced);
        load(network(INTO_A_RESERVOIR,
                     "Duration 4:00\nHydraulic Timestep 1:00\nQuality Timestep 0:05",
                     std::string("TRACE ") + c.traced));
        run();
        ASSERT_GT(link("P2").flow, 0.0) << "R2 takes in water";
        const double expected = c.traceArrives ? FULL_TRACE : 0.0;
        EXPECT_NEAR(node("J1").quality, expected, 1e-6);
        EXPECT_NEAR(link("P2").quality, expected, 1e-6);
        const QualityMassBalance& b = net().qualBalance;
        EXPECT_NEAR(b.massIn, c.traceArrives ? FULL_TRACE * link("P1").flow * 4 * 3600 : 0.0,
                    1e-6 * (1.0 + b.massIn));
        EXPECT_NEAR(imbalance(), 0.0, 1e-6 * (1.0 + b.massIn));
    }
}

// Ten 1000 ft, 12-inch pipes in series carrying 0.25 cfs: 10 x 3141.6 s = 8.727 h of travel.
std::string tenPipesInSeries(const std::string& qualStep) {
    std::string text = "[JUNCTIONS]\n";
    for (int i = 1; i <= 10; ++i)
        text += "J" + std::to_string(i) + (i == 10 ? " 0 0.25\n" : " 0 0\n");
    text += "[RESERVOIRS]\nR1 100\n[PIPES]\n";
    std::string upstream = "R1";
    for (int i = 1; i <= 10; ++i) {
        const std::string j = "J" + std::to_string(i);
        text += "P" + std::to_string(i) + " " + upstream + " " + j + " 1000 12 100\n";
        upstream = j;
    }
    return network(text, "Duration 48:00\nHydraulic Timestep 1:00\nQuality Timestep " + qualStep,
                   "AGE");
}

TEST_F(QualityRunTest, AgeAfterPipesInSeriesIsTheirTravelTime) {
    struct Case {
        const char* qualStep;
        double seconds;
    };
    const Case cases[] = {{"0:05", 300.0}, {"0:01", 60.0}, {"0:00:10", 10.0}};
    const double travel = 10 * PIPE_VOLUME / 0.25 / 3600.0; // h
    for (const Case& c : cases) {
        project.clear();
        load(tenPipesInSeries(c.qualStep));
        run();
        // Junctions pass water on in the step it reaches them, so no pipe adds a step.
        EXPECT_NEAR(node("J10").quality / HOUR_OF_AGE, travel, c.seconds / 3600.0) << c.qualStep;
    }
}

TEST_F(QualityRunTest, SourceStrengthJoinsTheInflowNotThePipeWater) {
    // R1 at 0.5 mg/L feeds J1 through P1 (q_p); J1 takes in q_e with a 1.0 mg/L source and passes
    // all of it to J2: (0.5 q_p + q_e) / (q_p + q_e). What J1 held at the start adds nothing.
    struct Case {
        double pipeFlow, inflow; // cfs
    };
    const Case cases[] = {{0.25, 0.25}, {0.3, 0.1}, {0.1, 0.3}, {0.0, 0.2}};
    for (const Case& c : cases) {
        project.clear();
        const std::string demand = std::to_string(c.pipeFlow + c.inflow);
        load(network(R"(
[JUNCTIONS]
J1  0  -)" + std::to_string(c.inflow) +
                         R"(
J2  0  )" + demand + R"(
[RESERVOIRS]
R1  100
[PIPES]
P1  R1  J1  100  12  100
P2  J1  J2  100  12  100
[QUALITY]
R1  0.5
J1  1.0
[SOURCES]
J1  CONCEN  1.0
)",
                     "Duration 3:00\nHydraulic Timestep 1:00\nQuality Timestep 0:05", "CHEMICAL"));
        run();
        const double expected = (0.5 * c.pipeFlow + c.inflow) / (c.pipeFlow + c.inflow);
        EXPECT_NEAR(node("J1").qualSource->quality * MGL, expected, 1e-4) << c.pipeFlow;
        EXPECT_NEAR(node("J2").quality * MGL, expected, 1e-4) << c.pipeFlow;
        const QualityMassBalance& b = net().qualBalance;
        EXPECT_NEAR(imbalance(), 0.0, 1e-6 * (b.initialMass + b.massIn)) << c.pipeFlow;
    }
}

TEST_F(QualityRunTest, MassInjectionSpreadsOverTheFlowLeavingTheSource) {
    load(network(R"(
[JUNCTIONS]
J1  0  0
J2  0  0.25
[RESERVOIRS]
R1  100
[PIPES]
P1  R1  J1  1000  12  100
P2  J1  J2  1000  12  100
[SOURCES]
J1  MASS  60
)",
                 "Duration 3:00\nHydraulic Timestep 1:00\nQuality Timestep 0:05", "CHEMICAL"));
    run();
    // 60 mg/min = 1 mg/s into 0.25 cfs: 4 mg/ft^3.
    EXPECT_NEAR(node("J2").quality, 4.0, 1e-3);
    const QualityMassBalance& b = net().qualBalance;
    EXPECT_NEAR(b.massIn, 1.0 * 3 * 3600, 1e-2);
    EXPECT_NEAR(imbalance(), 0.0, 1e-6 * b.massIn);
}

TEST_F(QualityRunTest, PumpedLoopsWithATankRunToTheEndAndConserveMass) {
    // Two loops fed through a pump, a tank that fills and drains, a daily demand pattern and
    // controls that switch the pump: every part of the transport is exercised.
    load(R"(
[JUNCTIONS]
J1  210  0
J2  200  150  DAILY
J3  195  120  DAILY
J4  190  180  DAILY
J5  185  90   DAILY
[RESERVOIRS]
R1  180
[TANKS]
T1  310  12  2  25  40  0
[PIPES]
P1  J1  J2  3000  14  110
P2  J2  J3  2500  10  110
P3  J2  J4  2500  12  110
P4  J3  J5  2000  8   110
P5  J4  J5  2000  10  110
P8  J3  T1  1500  12  110
[PUMPS]
PU1  R1  J1  HEAD PC1
[CURVES]
PC1  800  150
[PATTERNS]
DAILY  0.6  0.5  0.5  0.6  0.8  1.1  1.3  1.4  1.3  1.2  1.1  1.0
DAILY  1.0  1.1  1.2  1.3  1.4  1.5  1.3  1.1  0.9  0.8  0.7  0.6
[CONTROLS]
LINK PU1 CLOSED IF NODE T1 ABOVE 23
LINK PU1 OPEN IF NODE T1 BELOW 8
[QUALITY]
R1  1.0
[REACTIONS]
Global Bulk  -1.0
Global Wall  -0.5
[MIXING]
T1  2COMP  0.3
[TIMES]
Duration 48:00
Hydraulic Timestep 1:00
Quality Timestep 0:05
Pattern Timestep 1:00
[OPTIONS]
Units GPM
Headloss H-W
Quality Chlorine mg/L
Tolerance 0.000001
[END]
)");
    run([&](int t) {
        for (Node* n : net().nodes())
            EXPECT_TRUE(n->quality >= 0.0 && n->quality <= 1.0 / MGL + 1e-9) << n->name << " " << t;
    });
    EXPECT_TRUE(project.isRunFinished());
    const QualityMassBalance& b = net().qualBalance;
    EXPECT_GT(b.massIn, 0.0);
    EXPECT_GT(b.massReacted, 0.0);
    // Junctions hold no water between steps; the tank's mixing leaves a remainder well below
    // half a percent.
    EXPECT_NEAR(imbalance() / (b.initialMass + b.massIn), 0.0, 0.005);
}

TEST_F(QualityRunTest, ChemicalMassBalanceClosesOnBwsn1) {
    const fs::path file = fs::path(NETWORKS_DIR) / "bwsn1.inp";
    if (!fs::exists(file)) GTEST_SKIP() << "shared networks not available";
    // The file holds a rules section the reader refuses, so the rest is loaded by force.
    ASSERT_EQ(project.forceLoad(file.string()), 200);
    ASSERT_EQ(net().option(Options::QUAL_TYPE), Options::CHEM);
    // Fresh water of 1 mg/L from the source, decaying in pipes and tanks.
    for (Node* n : net().nodes()) {
        if (n->type() == Node::RESERVOIR) n->initialQuality = 1.0 / MGL;
        if (n->type() == Node::TANK) static_cast<Tank*>(n)->bulkCoeff = -0.5;
    }
    for (Link* l : net().links())
        if (l->type() == Link::PIPE) static_cast<Pipe*>(l)->bulkCoeff = -0.5;

    int end = 0;
    run([&](int t) { end = t; });
    EXPECT_EQ(end, 96 * 3600);
    for (Node* n : net().nodes()) {
        EXPECT_GE(n->quality, 0.0) << n->name;
        EXPECT_LE(n->quality, 1.0 / MGL + 1e-9) << n->name;
    }
    const QualityMassBalance& b = net().qualBalance;
    EXPECT_GT(b.massOut, 0.0);
    EXPECT_GT(b.massReacted, 0.0);
    const double ratio = (b.massOut + b.massReacted + b.finalMass) / (b.initialMass + b.massIn);
    EXPECT_NEAR(ratio, 1.0, 0.005);
}

} // namespace
