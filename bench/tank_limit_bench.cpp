// How tanks meet their limits over whole runs: for each benchmark network (and the week-long
// tanks-week.inp beside them), the time points solved, the steps of one second, the steps that
// start with a tank beyond a limit and moving further beyond it, how far the stored volumes go
// beyond their limits, and the run time. A file given by path is run too, so a small network
// written for one case can be measured the same way.
//
// Usage: tank_limit_bench [networks folder [network file ...]]   (default ../shared/networks)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Errors.h"
#include "HydraulicSimulator.h"
#include "Network.h"
#include "Node.h"
#include "Project.h"
#include "Tank.h"

namespace {

struct TankFigures {
    int points = 0;          // time points solved
    int oneSecondSteps = 0;  // steps of one second
    int beyondAndOnward = 0; // steps that start with a tank beyond a limit, moving further
    double below = 0.0;      // ft^3, the most a stored volume fell below its minimum
    double above = 0.0;      // ft^3, the most a stored volume rose above its maximum
    double ms = 0.0;         // the whole run
};

TankFigures run(Network& net) {
    std::vector<Tank*> tanks;
    for (Node* node : net.nodes())
        if (node->type() == Node::TANK) tanks.push_back(static_cast<Tank*>(node));
    net.options.setIndexOption(Options::REPORT_STATUS, 0);
    net.options.setIndexOption(Options::REPORT_TRIALS, 0);
    HydraulicSimulator sim;
    sim.open(&net);
    sim.init(true);
    TankFigures f;
    const auto start = std::chrono::steady_clock::now();
    int tstep = 0;
    do {
        int t = 0;
        net.msgLog.str("");
        sim.solve(&t);
        ++f.points;
        for (const Tank* tank : tanks) {
            const double v = tank->volume;
            const double q = tank->outflow;
            if ((v < tank->minimumVolume && q < 0.0) || (v > tank->maximumVolume && q > 0.0))
                ++f.beyondAndOnward;
        }
        sim.advance(&tstep);
        if (tstep == 1) ++f.oneSecondSteps;
        for (const Tank* tank : tanks) {
            f.below = std::max(f.below, tank->minimumVolume - tank->volume);
            f.above = std::max(f.above, tank->volume - tank->maximumVolume);
        }
    } while (tstep > 0);
    f.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return f;
}

void runFile(const std::string& path, const std::string& name) {
    Project project;
    // A file with lines the reader refuses still runs on what it read, as a forced load allows.
    const int loaded = project.forceLoad(path);
    if (loaded != 0 && loaded != 200) {
        std::printf("| %s | not loaded |\n", name.c_str());
        return;
    }
    Network& net = *project.getNetwork();
    // Water quality plays no part in the tanks' levels.
    net.options.setIndexOption(Options::QUAL_TYPE, Options::NOQUAL);
    try {
        net.validate();
        const TankFigures f = run(net);
        std::printf("| %s | %d | %d | %d | %.6g | %.6g | %.0f |\n", name.c_str(), f.points,
                    f.oneSecondSteps, f.beyondAndOnward, f.below, f.above, f.ms);
    } catch (HXerror& error) {
        std::printf("| %s | error %d |\n", name.c_str(), error.code);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "../shared/networks";
    std::printf("| network | time points | 1 s steps | steps from beyond a limit, onward | "
                "most below minimum ft3 | most above maximum ft3 | run ms |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    if (argc > 2) {
        for (int i = 2; i < argc; ++i) {
            const std::string given = argv[i];
            const bool path = given.find('/') != std::string::npos;
            runFile(path ? given : folder + "/" + given, given);
        }
        return 0;
    }
    for (const char* name : {"hanoi.inp", "anytown.inp", "bwsn1.inp", "modena.inp", "c-town.inp",
                             "l-town.inp", "richmond.inp", "ky4.inp"})
        runFile(folder + "/" + name, name);
    runFile(folder + "/../repro/tanks-week.inp", "tanks-week.inp");
    return 0;
}
