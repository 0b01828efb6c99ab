// Speed of the extended-period hydraulic simulation: whole runs of the benchmark networks (every
// time point solved by the gradient method, tanks, controls and pump energy included) and single
// steady-state solves of large synthetic grids.
//
// Usage: hydraulics_bench [networks folder [network file]]   (default ../shared/networks, all)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Errors.h"
#include "HydraulicSimulator.h"
#include "Junction.h"
#include "Network.h"
#include "Pipe.h"
#include "Project.h"
#include "Reservoir.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Counts the trials that the status lines of a run report.
long countTrials(const std::string& log) {
    long total = 0;
    const std::string key = "Network balanced in ";
    for (std::size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
        total += std::strtol(log.c_str() + at + key.size(), nullptr, 10);
    return total;
}

struct RunFigures {
    int times = 0;
    long trials = 0;
    double initMs = 0.0; // opening the simulator: models, matrix ordering, solver
    double runMs = 0.0;  // best of the repeats, all time points
};

// Drives the simulator straight on the loaded network, so that only the hydraulics are timed.
bool runNetwork(const std::string& path, int repeats, RunFigures& figures) {
    Project project;
    if (project.load(path) != 0) return false;
    Network& net = *project.getNetwork();
    try {
        net.validate();
        HydraulicSimulator sim;
        const Clock::time_point opened = Clock::now();
        sim.open(&net);
        figures.initMs = msSince(opened);
        figures.runMs = 1e300;
        for (int r = 0; r <= repeats; ++r) {
            // The first pass, untimed, counts the trials from the status lines.
            const bool counting = r == 0;
            net.options.setIndexOption(Options::REPORT_STATUS, counting ? 1 : 0);
            net.msgLog.str("");
            const Clock::time_point start = Clock::now();
            sim.init(true);
            int times = 0;
            int tstep = 0;
            do {
                int t = 0;
                sim.solve(&t);
                ++times;
                sim.advance(&tstep);
            } while (tstep > 0);
            const double ms = msSince(start);
            if (counting) {
                figures.times = times;
                figures.trials = countTrials(net.msgLog.str());
            } else {
                figures.runMs = std::min(figures.runMs, ms);
            }
        }
    } catch (HXerror& error) {
        std::printf("%s: error %d\n", path.c_str(), error.code);
        return false;
    }
    return true;
}

// A square grid of n x n junctions fed from one corner, pipes of mixed size, every junction
// drawing water; US units.
void buildGrid(Network& net, int n) {
    net.addElement(Element::NODE, Node::RESERVOIR, "R");
    static_cast<Reservoir*>(net.findNode("R"))->elevation = 300.0;
    auto name = [](int i, int j) { return "J" + std::to_string(i) + "_" + std::to_string(j); };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            net.addElement(Element::NODE, Node::JUNCTION, name(i, j));
            auto* junction = static_cast<Junction*>(net.findNode(name(i, j)));
            junction->elevation = 10.0 * ((i * 7 + j * 3) % 5);
            junction->primaryDemand.baseDemand = 2.0 + (i + j) % 3;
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
    pipe(net.findNode("R"), net.findNode(name(0, 0)), 48.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double trunk = (i % 10 == 0 || j % 10 == 0) ? 24.0 : 8.0;
            if (i + 1 < n) pipe(net.findNode(name(i, j)), net.findNode(name(i + 1, j)), trunk);
            if (j + 1 < n) pipe(net.findNode(name(i, j)), net.findNode(name(i, j + 1)), trunk);
        }
    }
    net.convertUnits();
    net.options.adjustOptions();
}

void runGrid(int n) {
    Network net;
    buildGrid(net, n);
    net.options.setIndexOption(Options::REPORT_STATUS, 1);
    HydraulicSimulator sim;
    const Clock::time_point opened = Clock::now();
    sim.open(&net);
    const double initMs = msSince(opened);
    double best = 1e300;
    long trials = 0;
    for (int r = 0; r < 3; ++r) {
        net.msgLog.str("");
        const Clock::time_point start = Clock::now();
        sim.init(true);
        int t = 0;
        sim.solve(&t);
        best = std::min(best, msSince(start));
        trials = countTrials(net.msgLog.str());
    }
    std::printf("| grid %dx%d | %d | %d | 1 | %ld | %.2f | %.2f | %.1f |\n", n, n,
                net.count(Element::NODE), net.count(Element::LINK), trials, initMs, best,
                best * 1000.0 / std::max(trials, 1L));
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "../shared/networks";
    const char* names[] = {"hanoi.inp",  "anytown.inp", "bwsn1.inp",    "modena.inp",
                           "c-town.inp", "l-town.inp",  "richmond.inp", "ky4.inp"};
    std::printf("| network | nodes | links | times | trials | open ms | run ms | us/trial |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const char* name : names) {
        if (argc > 2 && std::string(argv[2]) != name) continue;
        const std::string path = folder + "/" + name;
        RunFigures f;
        if (!runNetwork(path, 5, f)) {
            std::printf("| %s | - | - | - | - | - | not loaded | - |\n", name);
            continue;
        }
        Project project;
        project.load(path);
        const Network& net = *project.getNetwork();
        std::printf("| %s | %d | %d | %d | %ld | %.2f | %.2f | %.1f |\n", name,
                    net.count(Element::NODE), net.count(Element::LINK), f.times, f.trials, f.initMs,
                    f.runMs, f.runMs * 1000.0 / std::max(f.trials, 1L));
    }
    if (argc > 2) return 0;
    runGrid(100);
    runGrid(300);
    return 0;
}
