// What the engine holds over district regenerations, and the time of a deep chain of district
// parents, without the Python layer (bench/region_memory_bench.py gives the same from Python).
//
// Regenerations: a 100 x 100 grid of junctions (10,001 nodes with its reservoir) cut into 64
// districts by recursive bisection, the districts of the last round removed before each new
// one, as the Python generator does; the process's resident memory after the first and after
// each later milestone. Chain: a file of districts each the parent of the next; the time to
// load it and to remove the deepest district, the one halfway down and the top one.
//
// Usage: region_memory_bench [regenerations] [depth]   (default 1000 and 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "DistrictMeteringArea.h"
#include "Network.h"
#include "Project.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double rssMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1.0;
}

void writeGrid(const fs::path& path, int side) {
    std::ofstream out(path);
    auto at = [](int r, int c) { return "J" + std::to_string(r) + "_" + std::to_string(c); };
    out << "[JUNCTIONS]\n";
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) out << at(r, c) << " 0 1\n";
    out << "[RESERVOIRS]\nR 100\n[PIPES]\nPR R J0_0 10 12 100\n";
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            if (c + 1 < side)
                out << "H" << at(r, c) << " " << at(r, c) << " " << at(r, c + 1) << " 100 12 100\n";
            if (r + 1 < side)
                out << "V" << at(r, c) << " " << at(r, c) << " " << at(r + 1, c) << " 100 12 100\n";
        }
    out << "[COORDINATES]\n";
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) out << at(r, c) << " " << 100 * c << " " << 100 * r << "\n";
    out << "R -100 0\n";
}

void writeChain(const fs::path& path, int depth) {
    std::ofstream out(path);
    out << "[JUNCTIONS]\nJ1 0 1\n[RESERVOIRS]\nR 100\n[PIPES]\nP R J1 10 12 100\n[REGION]\n";
    for (int i = 0; i < depth; ++i) out << "D" << i << " DMA\n";
    out << "[DMA]\n";
    for (int i = 1; i < depth; ++i) out << "D" << i << " D" << i - 1 << "\n";
}

void regenerations(const fs::path& folder, int count) {
    Project project;
    writeGrid(folder / "grid.inp", 100);
    if (project.load((folder / "grid.inp").string()) != 0) std::exit(1);
    Network& net = *project.getNetwork();
    PartitionOptions partition;
    partition.count = 64;
    const std::set<int> milestones = {1, 10, 100, 250, 500, 750, count};
    std::vector<DistrictMeteringArea*> last;
    std::vector<Region*> removed;
    double first = -1.0;
    std::printf("| regenerations | RSS MB | over the first MB |\n|---|---|---|\n");
    const auto start = Clock::now();
    for (int k = 1; k <= count; ++k) {
        for (DistrictMeteringArea* d : last) net.removeRegion(d, removed);
        last = DistrictMeteringArea::generateFromNetwork(net, CSROptions(), partition);
        if (last.size() != 64) std::exit(1);
        if (milestones.count(k)) {
            const double now = rssMb();
            if (first < 0) first = now;
            std::printf("| %d | %.1f | %+.1f |\n", k, now, now - first);
        }
    }
    std::printf("\n%d regenerations of 64 districts: %.1f s\n\n", count, seconds(start));
}

void deepChain(const fs::path& folder, int depth) {
    Project project;
    writeChain(folder / "chain.inp", depth);
    auto start = Clock::now();
    if (project.load((folder / "chain.inp").string()) != 0) std::exit(1);
    std::printf("| %d-deep chain | s |\n|---|---|\n| load | %.3f |\n", depth, seconds(start));
    Network& net = *project.getNetwork();
    std::vector<Region*> removed;
    for (const std::string& name :
         {"D" + std::to_string(depth - 1), "D" + std::to_string(depth / 2), std::string("D0")}) {
        Region* region = net.findRegion(name);
        start = Clock::now();
        net.removeRegion(region, removed);
        std::printf("| remove %s (%zu districts) | %.3f |\n", name.c_str(), removed.size(),
                    seconds(start));
    }
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int depth = argc > 2 ? std::atoi(argv[2]) : 100000;
    const fs::path folder =
        fs::temp_directory_path() / ("region_memory_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    regenerations(folder, count);
    deepChain(folder, depth);
    fs::remove_all(folder);
    return 0;
}
