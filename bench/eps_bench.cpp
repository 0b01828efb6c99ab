// Where the time of an extended-period hydraulic simulation goes: every time point of each
// benchmark network solved by the gradient method (demands, controls, status checks, tank levels
// and pump energy included), with the linear solves of the trials timed on their own; then
// steady-state solves of synthetic square grids of 1,000 to 100,000 junctions fed by one
// reservoir, with random demands and pipe diameters.
//
// Usage: eps_bench [networks folder [network file [hours]]]   (default ../shared/networks, all;
// the week-long tanks-week.inp is read from the repro folder beside the networks folder; with
// hours, only the first hours of the network's period are run)
//        eps_bench --compare OTHER folder [network]   this engine against another build of this
//                                                     same program (an older engine), alternating
//        eps_bench --dump FILE folder network         one run's answers, for --compare
//        eps_bench --answers FILE FILE                two dumped answers side by side (say an
//                                                     answer against one converged much further)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <unistd.h>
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
#include "Valve.h"

// Every allocation of the program is counted, so that a run can show what its time points ask for.
long allocations = 0;

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size > 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    int steps = 0;          // time points solved
    long trials = 0;        // over the run
    double openMs = 0;      // models, ordering, symbolic factorisation
    double runMs = 0;       // the whole run, median of the repeats
    double solveMs = 0;     // of which in the linear solves, same repeat
    int oneSecondSteps = 0; // steps of one second, the sign of a stalled clock
    long allocations = 0;   // made by one run (its start and time points), the message log shut
};

void print(const char* name, const RunFigures& f) {
    const double steps = std::max(f.steps, 1);
    std::printf(
        "| %s | %d | %d | %d | %.2f | %.2f | %.1f | %.1f | %.0f%% | %.0f%% | %.1f | %ld |\n", name,
        f.nodes, f.links, f.steps, f.trials / steps, f.openMs, f.runMs * 1000.0 / steps,
        f.runMs * 1000.0 / std::max(f.trials, 1L), 100.0 * f.solveMs / f.runMs,
        100.0 * (1.0 - f.solveMs / f.runMs), f.runMs, f.allocations);
    std::fflush(stdout);
}

// Solves every time point of the period from its start; returns how many, and counts the steps
// of one second.
int runTimePoints(HydraulicSimulator& sim, int& oneSecondSteps) {
    sim.init(true);
    int steps = 0;
    int tstep = 0;
    oneSecondSteps = 0;
    do {
        int t = 0;
        sim.solve(&t);
        ++steps;
        sim.advance(&tstep);
        if (tstep == 1) ++oneSecondSteps;
    } while (tstep > 0);
    return steps;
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
        f.steps = runTimePoints(sim, f.oneSecondSteps);
        runs.emplace_back(msSince(start), timed->solveMs);
        f.trials = timed->solves;
    }
    std::sort(runs.begin(), runs.end());
    f.runMs = runs[runs.size() / 2].first;
    f.solveMs = runs[runs.size() / 2].second;

    // One more run, untimed, counting the allocations of its start and time points with the log
    // shut: what the simulation itself asks for, without the growth of the text it was asked for.
    net.msgLog.setstate(std::ios::badbit);
    const long before = allocations;
    int oneSecondSteps = 0;
    runTimePoints(sim, oneSecondSteps);
    f.allocations = allocations - before;
    net.msgLog.clear();
}

bool runNetwork(const std::string& path, const char* name, int repeats = 7, int hours = 0) {
    Project project;
    if (project.load(path) != 0) {
        std::printf("| %s | not loaded |\n", name);
        return false;
    }
    Network& net = *project.getNetwork();
    if (hours > 0) net.options.setTimeOption(Options::TOTAL_DURATION, hours * 3600);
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

// ---------------------------------------------------------------------------------------------
// One run's answers, for setting one engine against another

// What a run leaves at every reporting period, and its cost.
struct Answers {
    double runMs = 0.0; // solving and advancing only, the checks below not included
    long trials = 0;
    int steps = 0;
    int nodes = 0;
    int links = 0;
    std::vector<int> times;         // every time point solved, s
    std::vector<int> periods;       // the reporting times, s
    std::vector<double> heads;      // ft, nodes of each period in turn
    std::vector<double> flows;      // cfs, links of each period in turn
    std::vector<int> statuses;      // of each pump and valve, each period in turn
    std::vector<double> continuity; // cfs, the largest junction imbalance of each period
    std::vector<double> lawError;   // ft, the largest departure from a head-loss law
    std::vector<double> heldError;  // cfs, the largest imbalance at a node a valve holds
};

// Inflow minus outflow at every junction, and the largest departure of a link from its
// head-loss law (pressure valves that are active take any head; the links' own head-loss values
// are put back afterwards).
void measurePeriod(Network& net, Answers& a) {
    std::vector<double> balance(net.count(Element::NODE), 0.0);
    double law = 0.0;
    for (Link* link : net.links()) {
        balance[link->fromNode->index] -= link->flow;
        balance[link->toNode->index] += link->flow;
        const double h = link->headLoss;
        const double g = link->headLossGradient;
        link->findHeadLoss(&net, link->flow);
        if (link->headLossGradient != 0.0) {
            const double drop = link->fromNode->head - link->toNode->head;
            law = std::max(law, std::fabs(drop - link->headLoss));
        }
        link->headLoss = h;
        link->headLossGradient = g;
    }
    double worst = 0.0;
    double held = 0.0;
    for (Node* node : net.nodes()) {
        if (node->type() != Node::JUNCTION) continue;
        worst = std::max(worst, std::fabs(balance[node->index] - node->outflow));
    }
    for (Link* link : net.links()) {
        if (link->type() != Link::VALVE || link->status != Link::VALVE_ACTIVE) continue;
        const Node* node = link->isPRV() ? link->toNode : link->isPSV() ? link->fromNode : nullptr;
        if (node && node->type() == Node::JUNCTION)
            held = std::max(held, std::fabs(balance[node->index] - node->outflow));
    }
    a.continuity.push_back(worst);
    a.lawError.push_back(law);
    a.heldError.push_back(held);
    for (Node* node : net.nodes()) a.heads.push_back(node->head);
    for (Link* link : net.links()) {
        a.flows.push_back(link->flow);
        if (link->type() != Link::PIPE) a.statuses.push_back(link->status);
    }
}

bool answerRun(const std::string& path, Answers& a) {
    Project project;
    // A file with lines the reader refuses still runs on what it read, as a forced load allows.
    const int loaded = project.forceLoad(path);
    if (loaded != 0 && loaded != 200) return false;
    Network& net = *project.getNetwork();
    net.validate();
    HydraulicSimulator sim;
    sim.open(&net);
    TimedSolver* timed = timeSolves(sim);
    net.options.setIndexOption(Options::REPORT_STATUS, 0);
    a.nodes = net.count(Element::NODE);
    a.links = net.count(Element::LINK);
    const int reportStep = net.option(Options::REPORT_STEP) > 0 ? net.option(Options::REPORT_STEP)
                                                                : net.option(Options::HYD_STEP);
    double ms = 0.0;
    Clock::time_point start = Clock::now();
    sim.init(true);
    int tstep = 0;
    do {
        int t = 0;
        sim.solve(&t);
        ms += msSince(start);
        a.times.push_back(t);
        if (reportStep > 0 && t % reportStep == 0) {
            a.periods.push_back(t);
            measurePeriod(net, a);
        }
        start = Clock::now();
        sim.advance(&tstep);
    } while (tstep > 0);
    ms += msSince(start);
    a.runMs = ms;
    a.trials = timed->solves;
    a.steps = static_cast<int>(a.times.size());
    return true;
}

template <class T> void put(std::ofstream& out, const std::vector<T>& v) {
    const long n = static_cast<long>(v.size());
    out.write(reinterpret_cast<const char*>(&n), sizeof n);
    out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(n * sizeof(T)));
}
template <class T> void get(std::ifstream& in, std::vector<T>& v) {
    long n = 0;
    in.read(reinterpret_cast<char*>(&n), sizeof n);
    v.resize(static_cast<size_t>(std::max(n, 0L)));
    in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(T)));
}

void writeAnswers(const std::string& file, const Answers& a) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&a.runMs), sizeof a.runMs);
    out.write(reinterpret_cast<const char*>(&a.trials), sizeof a.trials);
    put(out, a.times);
    put(out, a.periods);
    put(out, a.heads);
    put(out, a.flows);
    put(out, a.statuses);
    put(out, a.continuity);
    put(out, a.lawError);
    put(out, a.heldError);
}

bool readAnswers(const std::string& file, Answers& a) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.read(reinterpret_cast<char*>(&a.runMs), sizeof a.runMs);
    in.read(reinterpret_cast<char*>(&a.trials), sizeof a.trials);
    get(in, a.times);
    get(in, a.periods);
    get(in, a.heads);
    get(in, a.flows);
    get(in, a.statuses);
    get(in, a.continuity);
    get(in, a.lawError);
    get(in, a.heldError);
    a.steps = static_cast<int>(a.times.size());
    return static_cast<bool>(in);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double largestDifference(const std::vector<double>& x, const std::vector<double>& y) {
    double d = 0.0;
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) d = std::max(d, std::fabs(x[i] - y[i]));
    return d;
}

// Each period's largest error of the new answer against the old one's: the periods where it is
// larger, and by how much at most.
void compareErrors(const std::vector<double>& oldE, const std::vector<double>& newE, int& larger,
                   double& byMost) {
    larger = 0;
    byMost = 0.0;
    for (size_t i = 0; i < oldE.size() && i < newE.size(); ++i) {
        if (newE[i] > oldE[i]) {
            ++larger;
            byMost = std::max(byMost, newE[i] - oldE[i]);
        }
    }
}

// Runs one build of this program on one network in a process of its own, so that both builds
// start alike (fresh memory, nothing cached from an earlier run).
bool runBuild(const std::string& program, const std::string& file, const std::string& folder,
              const char* name, Answers& a) {
    std::remove(file.c_str());
    const std::string command = "'" + program + "' --dump '" + file + "' '" + folder + "' " + name;
    a = Answers();
    return std::system(command.c_str()) == 0 && readAnswers(file, a);
}

std::string thisProgram() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    return path;
}

void compareNetwork(const std::string& other, const std::string& folder, const char* name,
                    int repeats) {
    const std::string file = "/tmp/eps_bench_answers_" + std::to_string(::getpid()) + ".bin";
    const std::string self = thisProgram();
    std::vector<double> oldMs, newMs;
    Answers oldA, newA;
    for (int r = 0; r < repeats; ++r) {
        if (!runBuild(other, file, folder, name, oldA)) {
            std::printf("| %s | the other build did not run |\n", name);
            return;
        }
        oldMs.push_back(oldA.runMs);
        if (!runBuild(self, file, folder, name, newA)) {
            std::printf("| %s | this build did not run |\n", name);
            return;
        }
        newMs.push_back(newA.runMs);
    }
    std::remove(file.c_str());
    const double o = median(oldMs);
    const double n = median(newMs);
    const double oldSteps = std::max(oldA.steps, 1);
    const double newSteps = std::max(newA.steps, 1);
    int contLarger = 0, lawLarger = 0;
    double contBy = 0.0, lawBy = 0.0;
    compareErrors(oldA.continuity, newA.continuity, contLarger, contBy);
    compareErrors(oldA.lawError, newA.lawError, lawLarger, lawBy);
    const bool sameTimes = oldA.times == newA.times;
    const bool sameStatuses = oldA.statuses == newA.statuses;
    const double heldOld = oldA.heldError.empty()
                               ? 0.0
                               : *std::max_element(oldA.heldError.begin(), oldA.heldError.end());
    const double heldNew = newA.heldError.empty()
                               ? 0.0
                               : *std::max_element(newA.heldError.begin(), newA.heldError.end());
    std::printf("| %s | %.1f | %.1f | %.2f | %.2f | %.2f | %.1f | %.1f | %s | %s | %.1e | %.1e | "
                "%d (%.1e) | %d (%.1e) | %.1e / %.1e |\n",
                name, o, n, o / std::max(n, 1e-9), oldA.trials / oldSteps, newA.trials / newSteps,
                o * 1000.0 / std::max(oldA.trials, 1L), n * 1000.0 / std::max(newA.trials, 1L),
                sameTimes ? "same" : "differ", sameStatuses ? "same" : "differ",
                largestDifference(oldA.heads, newA.heads),
                largestDifference(oldA.flows, newA.flows), contLarger, contBy, lawLarger, lawBy,
                heldOld, heldNew);
    std::fflush(stdout);
}

int compareMain(const std::string& other, const std::string& folder, const char* only) {
    const char* names[] = {"l-town.inp", "c-town.inp", "hanoi.inp",    "modena.inp",
                           "ky4.inp",    "bwsn1.inp",  "richmond.inp", "anytown.inp"};
    std::printf("| network | old ms | new ms | speed-up | old trials/step | new trials/step | "
                "old us/trial | new us/trial | time points | pump and valve statuses | "
                "largest head difference ft | largest flow difference cfs | periods with a larger "
                "imbalance (by cfs) | periods with a larger head-loss error (by ft) | "
                "held-node imbalance old / new cfs |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const char* name : names) {
        if (only && std::string(only) != name) continue;
        compareNetwork(other, folder, name, 7);
    }
    return 0;
}

// Two answers of one network, as --dump wrote them: the same time points and statuses, and how
// far apart their heads and flows are.
int answersMain(const char* first, const char* second) {
    Answers a, b;
    if (!readAnswers(first, a) || !readAnswers(second, b)) {
        std::printf("an answer file could not be read\n");
        return 1;
    }
    std::printf(
        "| trials/step | time points | pump and valve statuses | largest head difference ft "
        "| largest flow difference cfs |\n|---|---|---|---|---|\n");
    std::printf("| %.2f / %.2f | %s | %s | %.1e | %.1e |\n", a.trials * 1.0 / std::max(a.steps, 1),
                b.trials * 1.0 / std::max(b.steps, 1), a.times == b.times ? "same" : "differ",
                a.statuses == b.statuses ? "same" : "differ", largestDifference(a.heads, b.heads),
                largestDifference(a.flows, b.flows));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--answers") return answersMain(argv[2], argv[3]);
    if (argc >= 5 && std::string(argv[1]) == "--dump") {
        Answers a;
        try {
            if (!answerRun(std::string(argv[3]) + "/" + argv[4], a)) return 1;
        } catch (HXerror& error) {
            return 2;
        }
        writeAnswers(argv[2], a);
        return 0;
    }
    if (argc >= 4 && std::string(argv[1]) == "--compare")
        return compareMain(argv[2], argv[3], argc > 4 ? argv[4] : nullptr);
    const std::string folder = argc > 1 ? argv[1] : "../shared/networks";
    const char* names[] = {"hanoi.inp",  "anytown.inp", "bwsn1.inp",    "modena.inp",
                           "c-town.inp", "l-town.inp",  "richmond.inp", "ky4.inp"};
    std::printf("| network | nodes | links | steps | trials/step | open ms | us/step | us/trial | "
                "solve | rest | total ms | allocations |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    const int hours = argc > 3 ? std::atoi(argv[3]) : 0;
    for (const char* name : names) {
        if (argc > 2 && std::string(argv[2]) != name) continue;
        runNetwork(folder + "/" + name, name, 7, hours);
    }
    // The week-long network whose full tanks once brought the clock down to one second: one run,
    // it is large.
    const char* repro = "tanks-week.inp";
    if (argc <= 2 || std::string(argv[2]) == repro)
        runNetwork(folder + "/../repro/" + repro, repro, 1, hours);
    if (argc > 2) return 0;
    for (int n : {32, 71, 100, 159, 224, 317}) runGrid(n);
    return 0;
}
