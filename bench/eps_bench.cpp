// Where the time of an extended-period hydraulic simulation goes: every time point of each
// benchmark network solved by the gradient method (demands, controls, status checks, tank levels
// and pump energy included), with the linear solves of the trials timed on their own; then
// steady-state solves of synthetic square grids of 1,000 to 100,000 junctions fed by one
// reservoir, with random demands and pipe diameters.
//
// Usage: eps_bench [networks folder [network file]]   (default ../shared/networks, all; the
// week-long tanks-week.inp is read from the repro folder beside the networks folder)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Errors.h"
#include "HydSolver.h"
#include "HydraulicSimulator.h"
#include "Junction.h"
#include "Network.h"
#include "Pipe.h"
#include "Project.h"
#include "Reservoir.h"
#include "SparspakSolver.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Bulk fill and repeated substitution, where the solver has them (an older engine built with
// this benchmark for comparison may not); the found overload wins over the fallback.
template <class S>
auto fillAll(S* s, int n, int m, const double* d, const double* o, const double* b, int)
    -> decltype(s->S::setCoefficients(n, m, d, o, b)) {
    return s->S::setCoefficients(n, m, d, o, b);
}
template <class S>
void fillAll(S* s, int n, int m, const double* d, const double* o, const double* b, long) {
    s->S::reset();
    for (int k = 0; k < m; ++k) s->S::addToOffDiag(k, o[k]);
    for (int r = 0; r < n; ++r) {
        s->S::setDiag(r, d[r]);
        s->S::setRhs(r, b[r]);
    }
}
template <class S>
auto solveAgain(S* s, const double* b, double* x, int) -> decltype(s->S::resolve(b, x)) {
    return s->S::resolve(b, x);
}
template <class S> int solveAgain(S*, const double*, double*, long) { return 0; }

// Passes every call on to the simulator's own sparse solver and times its solves (factorisation
// and substitution); each trial solves once, so the solves also count the trials. The calls
// name the solver's class, so they are not virtual and cost what they cost without the wrapper.
class TimedSolver : public MatrixSolver {
public:
    explicit TimedSolver(SparspakSolver* inner) : inner(inner) {}
    ~TimedSolver() override { delete inner; }

    int init(int n, int nOff, const int* row, const int* col) override {
        return inner->SparspakSolver::init(n, nOff, row, col);
    }
    void reset() override { inner->SparspakSolver::reset(); }
    double getDiag(int row) const override { return inner->SparspakSolver::getDiag(row); }
    double getOffDiag(int k) const override { return inner->SparspakSolver::getOffDiag(k); }
    double getRhs(int row) const override { return inner->SparspakSolver::getRhs(row); }
    void setDiag(int row, double v) override { inner->SparspakSolver::setDiag(row, v); }
    void setRhs(int row, double v) override { inner->SparspakSolver::setRhs(row, v); }
    void addToDiag(int row, double v) override { inner->SparspakSolver::addToDiag(row, v); }
    void addToOffDiag(int k, double v) override { inner->SparspakSolver::addToOffDiag(k, v); }
    void addToRhs(int row, double v) override { inner->SparspakSolver::addToRhs(row, v); }
    // Not marked override: an older engine has neither.
    void setCoefficients(int n, int m, const double* d, const double* o, const double* b) {
        fillAll(inner, n, m, d, o, b, 0);
    }
    int resolve(const double* b, double* x) {
        const Clock::time_point start = Clock::now();
        const int done = solveAgain(inner, b, x, 0);
        solveMs += msSince(start);
        return done;
    }
    int solve(int n, double* x) override {
        const Clock::time_point start = Clock::now();
        const int result = inner->SparspakSolver::solve(n, x);
        solveMs += msSince(start);
        ++solves;
        return result;
    }

    SparspakSolver* inner; // owned
    double solveMs = 0.0;
    long solves = 0;
};

// Puts the timing wrapper between the opened simulator and its matrix solver.
TimedSolver* timeSolves(HydraulicSimulator& sim) {
    auto* sparse = dynamic_cast<SparspakSolver*>(sim.matrixSolver);
    if (!sparse) throw SystemError(SystemError::MATRIX_SOLVER_NOT_CREATED);
    auto* timed = new TimedSolver(sparse);
    sim.matrixSolver = timed;
    sim.hydSolver->matrixSolver = timed;
    return timed;
}

struct RunFigures {
    int nodes = 0;
    int links = 0;
    int steps = 0;      // time points solved
    long trials = 0;    // over the run
    double openMs = 0;  // models, ordering, symbolic factorisation
    double runMs = 0;   // the whole run, median of the repeats
    double solveMs = 0; // of which in the linear solves, same repeat
    int oneSecondSteps = 0; // steps of one second, the sign of a stalled clock
};

void print(const char* name, const RunFigures& f) {
    const double steps = std::max(f.steps, 1);
    std::printf("| %s | %d | %d | %d | %.2f | %.2f | %.1f | %.1f | %.0f%% | %.0f%% | %.1f |\n",
                name, f.nodes, f.links, f.steps, f.trials / steps, f.openMs,
                f.runMs * 1000.0 / steps, f.runMs * 1000.0 / std::max(f.trials, 1L),
                100.0 * f.solveMs / f.runMs, 100.0 * (1.0 - f.solveMs / f.runMs), f.runMs);
    std::fflush(stdout);
}

// Runs the whole period from the start, repeats times; the figures are those of the run of
// median length.
void runPeriod(Network& net, int repeats, RunFigures& f) {
    HydraulicSimulator sim;
    const Clock::time_point opened = Clock::now();
    sim.open(&net);
    f.openMs = msSince(opened);
    TimedSolver* timed = timeSolves(sim);
    f.nodes = net.count(Element::NODE);
    f.links = net.count(Element::LINK);
    net.options.setIndexOption(Options::REPORT_STATUS, 0);
    std::vector<std::pair<double, double>> runs; // run ms, solve ms
    for (int r = 0; r < repeats; ++r) {
        timed->solveMs = 0.0;
        timed->solves = 0;
        net.msgLog.str("");
        const Clock::time_point start = Clock::now();
        sim.init(true);
        int steps = 0;
        int tstep = 0;
        f.oneSecondSteps = 0;
        do {
            int t = 0;
            sim.solve(&t);
            ++steps;
            sim.advance(&tstep);
            if (tstep == 1) ++f.oneSecondSteps;
        } while (tstep > 0);
        runs.emplace_back(msSince(start), timed->solveMs);
        f.steps = steps;
        f.trials = timed->solves;
    }
    std::sort(runs.begin(), runs.end());
    f.runMs = runs[runs.size() / 2].first;
    f.solveMs = runs[runs.size() / 2].second;
}

bool runNetwork(const std::string& path, const char* name, int repeats = 7) {
    Project project;
    if (project.load(path) != 0) {
        std::printf("| %s | not loaded |\n", name);
        return false;
    }
    Network& net = *project.getNetwork();
    try {
        net.validate();
        RunFigures f;
        runPeriod(net, repeats, f);
        print(name, f);
        if (f.oneSecondSteps > 0)
            std::printf("(%s: %d steps of one second)\n", name, f.oneSecondSteps);
    } catch (HXerror& error) {
        std::printf("| %s | error %d |\n", name, error.code);
        return false;
    }
    return true;
}

// A square grid of n x n junctions fed from one corner by a reservoir: random demands (0 to 10
// gpm) and elevations (0 to 50 ft), pipes of random size from 6 to 16 in, with trunk mains of
// 24 in on every tenth row and column so that the far corner is still reached; US units.
void buildGrid(Network& net, int n) {
    std::mt19937 random(n);
    std::uniform_real_distribution<double> demand(0.0, 10.0);
    std::uniform_real_distribution<double> elevation(0.0, 50.0);
    const double sizes[] = {6.0, 8.0, 10.0, 12.0, 16.0};
    std::uniform_int_distribution<int> size(0, 4);

    net.addElement(Element::NODE, Node::RESERVOIR, "R");
    static_cast<Reservoir*>(net.findNode("R"))->elevation = 300.0;
    std::vector<Node*> junctions(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const std::string id = "J" + std::to_string(i) + "_" + std::to_string(j);
            net.addElement(Element::NODE, Node::JUNCTION, id);
            auto* junction = static_cast<Junction*>(net.findNode(id));
            junction->elevation = elevation(random);
            junction->primaryDemand.baseDemand = demand(random);
            junctions[static_cast<size_t>(i) * n + j] = junction;
        }
    }
    int pipes = 0;
    auto pipe = [&](Node* a, Node* b, double diameter) {
        const std::string id = "P" + std::to_string(pipes++);
        net.addElement(Element::LINK, Link::PIPE, id);
        auto* p = static_cast<Pipe*>(net.findLink(id));
        p->fromNode = a;
        p->toNode = b;
        a->addLink(p);
        b->addLink(p);
        p->length = 500.0;
        p->diameter = diameter;
        p->roughness = 120.0;
    };
    pipe(net.findNode("R"), junctions[0], 48.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            Node* here = junctions[static_cast<size_t>(i) * n + j];
            if (i + 1 < n)
                pipe(here, junctions[static_cast<size_t>(i + 1) * n + j],
                     j % 10 == 0 ? 24.0 : sizes[size(random)]);
            if (j + 1 < n)
                pipe(here, junctions[static_cast<size_t>(i) * n + j + 1],
                     i % 10 == 0 ? 24.0 : sizes[size(random)]);
        }
    }
    net.convertUnits();
    net.options.adjustOptions();
}

void runGrid(int n) {
    Network net;
    buildGrid(net, n);
    RunFigures f;
    try {
        runPeriod(net, n > 200 ? 3 : 5, f);
    } catch (HXerror& error) {
        std::printf("| grid %dx%d | error %d |\n", n, n, error.code);
        return;
    }
    const std::string name = "grid " + std::to_string(n) + "x" + std::to_string(n);
    print(name.c_str(), f);
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "../shared/networks";
    const char* names[] = {"hanoi.inp",  "anytown.inp", "bwsn1.inp",    "modena.inp",
                           "c-town.inp", "l-town.inp",  "richmond.inp", "ky4.inp"};
    std::printf("| network | nodes | links | steps | trials/step | open ms | us/step | us/trial | "
                "solve | rest | total ms |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const char* name : names) {
        if (argc > 2 && std::string(argv[2]) != name) continue;
        runNetwork(folder + "/" + name, name);
    }
    // The week-long network whose full tanks once brought the clock down to one second: one run,
    // it is large.
    const char* repro = "tanks-week.inp";
    if (argc <= 2 || std::string(argv[2]) == repro)
        runNetwork(folder + "/../repro/" + repro, repro, 1);
    if (argc > 2) return 0;
    for (int n : {32, 71, 100, 159, 224, 317}) runGrid(n);
    return 0;
}
