// How well a day of water quality conserves mass: every benchmark network and every quality
// fixture run for 24 h without reactions, seeded with 1 mg/L at the reservoirs and 0.5 mg/L in
// the tanks (a chemical where the file asks for no quality), once as a chemical and once as a
// trace of the first reservoir (of the file's own trace node for a file that traces one). Each
// row gives the balance's terms (millions of internal mass units) and its percent imbalance,
// against the goal of 0.001 %. Exits 1 when a run that ran misses the goal.
//
// Usage: quality_balance_bench [networks folder [fixtures folder]]
//        (default ../shared/networks and examples/quality)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Network.h"
#include "Project.h"
#include "QualityBalanceSeed.h"

namespace fs = std::filesystem;

namespace {

constexpr double GOAL = 0.001; // percent

struct Row {
    std::string name;
    std::string model;
    bool ran = false;
    double initial = 0, in = 0, out = 0, reacted = 0, final = 0, percent = 0;
};

Row runOne(const fs::path& file, bool trace) {
    Row row;
    row.name = file.filename().string();
    row.model = trace ? "TRACE" : "CHEMICAL";
    Project project;
    const int loaded = project.load(file.string());
    if (loaded != 0 && project.forceLoad(file.string()) != 200) return row;
    Network& net = *project.getNetwork();
    quality_balance::seed(net, trace);
    if (project.initSolver(true) != 0) return row;
    int t = 0;
    int tstep = 0;
    do {
        if (project.runSolver(t) != 0 || project.advanceSolver(tstep) != 0) return row;
    } while (tstep > 0);
    const QualityMassBalance& b = net.qualBalance;
    row.ran = true;
    row.initial = b.initialMass;
    row.in = b.massIn;
    row.out = b.massOut;
    row.reacted = b.massReacted;
    row.final = b.finalMass;
    const double supplied = b.initialMass + b.massIn;
    row.percent = (supplied - (b.massOut + b.massReacted + b.finalMass)) * 100.0 / supplied;
    return row;
}

std::vector<fs::path> inputFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".inp") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path networks = argc > 1 ? argv[1] : "../shared/networks";
    const fs::path fixtures = argc > 2 ? argv[2] : "examples/quality";
    std::vector<fs::path> files = inputFiles(networks);
    for (const fs::path& f : inputFiles(fixtures)) files.push_back(f);

    std::printf("| network | model | initial | in | out | final | imbalance %% | goal |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    int missed = 0;
    int refused = 0;
    for (const fs::path& file : files) {
        for (bool trace : {false, true}) {
            const Row r = runOne(file, trace);
            if (!r.ran) {
                std::printf("| %s | %s | not run: refused by the reader or the solver |||||\n",
                            r.name.c_str(), r.model.c_str());
                ++refused;
                continue;
            }
            const bool met = std::fabs(r.percent) < GOAL;
            if (!met) ++missed;
            std::printf("| %s | %s | %.6g | %.6g | %.6g | %.6g | %+.2e | %s |\n", r.name.c_str(),
                        r.model.c_str(), r.initial / 1e6, r.in / 1e6, r.out / 1e6, r.final / 1e6,
                        r.percent, met ? "met" : "MISSED");
        }
    }
    std::printf("\n%d of %zu runs miss the goal of %g %%, %d not run\n", missed,
                2 * files.size() - refused, GOAL, refused);
    return missed == 0 ? 0 : 1;
}
