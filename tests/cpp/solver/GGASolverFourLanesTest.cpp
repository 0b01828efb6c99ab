// The solver's passes four links or nodes at a time against its passes one at a time: every
// shared network's run, and the first hours of the week-long network with many tanks, solved both
// ways side by side, give the same heads, flows and trial counts at every time point, to the bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Errors.h"
#include "GGASolver.h"
#include "HydraulicSimulator.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "Project.h"

namespace {

namespace fs = std::filesystem;

// A solver that keeps to the passes one link or node at a time.
class OneAtATimeSolver : public GGASolver {
public:
    OneAtATimeSolver(Network* network, MatrixSolver* matrixSolver)
        : GGASolver(network, matrixSolver, false) {}
};

uint64_t bitsOf(double x) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Stands in front of a simulator's solver and keeps, for each solve of a time point (there are
// more than one when demands are cut), the trial count and the figures of the last trial's error
// evaluation.
class TrialCounter : public HydSolver {
public:
    explicit TrialCounter(GGASolver* solver)
        : HydSolver(solver->network, solver->matrixSolver), solver(solver) {}
    int solve(double tstep, int& trials) override {
        const int result = solver->solve(tstep, trials);
        solves.push_back(static_cast<uint64_t>(trials));
        for (double figure : {solver->errorNorm, solver->maxHeadError, solver->maxFlowError,
                              solver->maxFlowChange, solver->flowChangeRatio})
            solves.push_back(bitsOf(figure));
        return result;
    }
    std::unique_ptr<GGASolver> solver;
    std::vector<uint64_t> solves;
};

// Changes made to a network after loading it, before its simulator is opened.
using Edit = std::function<void(Network&)>;

// One run of a network through its hydraulic simulator, the four-lane passes in use or not, up to
// hours (the whole run when 0).
struct Run {
    Run(const fs::path& file, bool fourLanes, int hours, const Edit& edit) {
        // A file with lines the reader refuses still runs on what it read.
        loadCode = project.forceLoad(file.string());
        loaded = loadCode == 0 || loadCode == 200;
        if (!loaded) return;
        Network& net = *project.getNetwork();
        if (hours > 0) net.options.setTimeOption(Options::TOTAL_DURATION, hours * 3600);
        if (edit) edit(net);
        try {
            // What a forced load kept may still fail the network's checks.
            net.validate();
            sim.open(&net);
        } catch (HXerror& e) {
            error = e.code;
            return;
        }
        auto* solver = static_cast<GGASolver*>(sim.hydSolver);
        if (!fourLanes) {
            delete solver;
            solver = new OneAtATimeSolver(&net, sim.matrixSolver);
        }
        counter = new TrialCounter(solver);
        sim.hydSolver = counter;
        sim.init(true);
    }
    // The solver's result, or the code of the error that halted the run.
    int solve(int& t) {
        try {
            return sim.solve(&t);
        } catch (HXerror& e) {
            error = e.code;
            return -e.code;
        }
    }
    Network& network() { return *project.getNetwork(); }

    Project project;
    HydraulicSimulator sim;
    TrialCounter* counter = nullptr; // owned by the simulator
    int loadCode = -1;
    bool loaded = false;
    int error = 0; // of the checks or of a halted run
};

// Solves both runs time point by time point up to hours (all of the run when 0) and compares
// what each time point leaves: heads, flows, trial counts and the solver's error figures. Returns
// the time points solved.
int compareRuns(const fs::path& file, int hours, const Edit& edit = nullptr) {
    Run fours(file, true, hours, edit);
    Run single(file, false, hours, edit);
    if (!fours.loaded || !single.loaded) {
        ADD_FAILURE() << file << " did not load";
        return 0;
    }
    EXPECT_EQ(fours.error, single.error);
    // What loaded whole runs.
    if (single.loadCode == 0) {
        EXPECT_EQ(single.error, 0);
    }
    if (single.error != 0) return 0;
    const std::vector<Node*>& nodes4 = fours.network().nodes();
    const std::vector<Node*>& nodes1 = single.network().nodes();
    const std::vector<Link*>& links4 = fours.network().links();
    const std::vector<Link*>& links1 = single.network().links();
    int points = 0;
    int tstep4 = 0;
    int tstep1 = 0;
    do {
        int t4 = -1;
        int t1 = -1;
        EXPECT_EQ(fours.solve(t4), single.solve(t1));
        EXPECT_EQ(t4, t1);
        EXPECT_EQ(fours.counter->solves, single.counter->solves) << "at " << t1 << " s";
        fours.counter->solves.clear();
        single.counter->solves.clear();
        int heads = 0;
        int flows = 0;
        for (std::size_t i = 0; i < nodes1.size(); ++i)
            if (bitsOf(nodes4[i]->head) != bitsOf(nodes1[i]->head)) ++heads;
        for (std::size_t i = 0; i < links1.size(); ++i)
            if (bitsOf(links4[i]->flow) != bitsOf(links1[i]->flow)) ++flows;
        EXPECT_EQ(heads, 0) << "heads differ at " << t1 << " s";
        EXPECT_EQ(flows, 0) << "flows differ at " << t1 << " s";
        ++points;
        if (heads + flows > 0 || single.error != 0 || ::testing::Test::HasFailure()) break;
        fours.sim.advance(&tstep4);
        single.sim.advance(&tstep1);
        EXPECT_EQ(tstep4, tstep1);
    } while (tstep1 > 0 && tstep4 == tstep1);
    return points;
}

bool processorHasFourLanes() {
#ifdef GGA_BY_FOURS
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

TEST(GGASolverFourLanesTest, EverySharedNetworkRunsTheSameEitherWay) {
    if (!processorHasFourLanes()) GTEST_SKIP() << "the processor has no four-lane passes";
    const fs::path folder(NETWORKS_DIR);
    if (!fs::exists(folder)) GTEST_SKIP() << "no shared networks at " << folder;
    // A network whose input fails the checks does not run either way.
    int networks = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".inp") continue;
        SCOPED_TRACE(entry.path().filename().string());
        if (compareRuns(entry.path(), 0) > 0) ++networks;
    }
    EXPECT_GT(networks, 0);
}

TEST(GGASolverFourLanesTest, FirstHoursOfTheTanksWeekRunTheSameEitherWay) {
    if (!processorHasFourLanes()) GTEST_SKIP() << "the processor has no four-lane passes";
    const fs::path file = fs::path(NETWORKS_DIR) / ".." / "repro" / "tanks-week.inp";
    if (!fs::exists(file)) GTEST_SKIP() << "no repro network " << file;
    EXPECT_GT(compareRuns(file, 6), 6);
}

// Without leakage, emitters or a demand model the junctions' outflows have no gradient; c-town's
// day with pressure-dependent demands and leaking pipes gives them one.
TEST(GGASolverFourLanesTest, PressureDependentOutflowsRunTheSameEitherWay) {
    if (!processorHasFourLanes()) GTEST_SKIP() << "the processor has no four-lane passes";
    const fs::path file = fs::path(NETWORKS_DIR) / "c-town.inp";
    if (!fs::exists(file)) GTEST_SKIP() << "no shared network " << file;
    const Edit pressureDependent = [](Network& net) {
        ASSERT_EQ(net.options.setStringOption(Options::DEMAND_MODEL, "POWER"), 0);
        ASSERT_EQ(net.options.setStringOption(Options::LEAKAGE_MODEL, "POWER"), 0);
        net.options.setValueOption(Options::MINIMUM_PRESSURE, 0.0);
        net.options.setValueOption(Options::SERVICE_PRESSURE, 60.0);
        for (Link* link : net.links()) {
            if (link->type() != Link::PIPE) continue;
            static_cast<Pipe*>(link)->leakCoeff1 = 0.5;
            static_cast<Pipe*>(link)->leakCoeff2 = 0.5;
        }
    };
    EXPECT_GT(compareRuns(file, 0, pressureDependent), 24);
}

} // namespace
