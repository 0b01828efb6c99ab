// Speed of the region generators. Partitioning: the whole generation of district metering
// areas (graph building, METIS, region creation, bounds) against the bare METIS call on the same
// idx_t arrays, for the shared benchmark networks and square grids, into 8 and 64 parts by
// recursive bisection and by k-way. Then supply tracing and virtual districts on grids of
// growing size, to show that they stay linear. Each figure is the median of its runs.
//
// Usage: region_bench [networks folder]   (default ../shared/networks)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "CSRGraph.h"
#include "DistrictMeteringArea.h"
#include "Link.h"
#include "MetisGraph.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "Project.h"
#include "ServiceArea.h"
#include "VirtualDistrict.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median milliseconds of `runs` calls of `work`, each preceded by an untimed `reset`.
double timeMs(int runs, const std::function<void()>& work, const std::function<void()>& reset) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        reset();
        const auto start = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    reset();
    return median(ms);
}

void removeAllRegions(Network& net) {
    std::vector<Region*> removed;
    while (net.regionCount() > 0) net.removeRegion(net.region(0), removed);
}

void connect(Network& net, const std::string& name, Node* a, Node* b, double length, double flow) {
    net.addElement(Element::LINK, Link::PIPE, name);
    Link* link = net.links().back();
    link->fromNode = a;
    link->toNode = b;
    a->addLink(link);
    b->addLink(link);
    static_cast<Pipe*>(link)->length = length;
    link->status = Link::LINK_OPEN;
    link->flow = flow;
}

// A side x side grid of junctions, 100 ft apart, fed by a reservoir at one corner; the flows run
// away from the corner (so tracing has one source and every node downstream of it).
std::unique_ptr<Network> makeGrid(int side) {
    auto net = std::make_unique<Network>();
    auto at = [&](int r, int c) { return net->nodes()[static_cast<std::size_t>(r * side + c)]; };
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            net->addElement(Element::NODE, Node::JUNCTION,
                            "J" + std::to_string(r) + "_" + std::to_string(c));
            Node* n = net->nodes().back();
            n->x = c * 100.0;
            n->y = r * 100.0;
        }
    net->addElement(Element::NODE, Node::RESERVOIR, "R");
    Node* reservoir = net->nodes().back();
    reservoir->x = -100;
    reservoir->y = 0;
    reservoir->outflow = -1.0;
    long k = 0;
    connect(*net, "P" + std::to_string(k++), reservoir, at(0, 0), 100, 1.0);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            if (c + 1 < side)
                connect(*net, "P" + std::to_string(k++), at(r, c), at(r, c + 1), 100, 0.01);
            if (r + 1 < side)
                connect(*net, "P" + std::to_string(k++), at(r, c), at(r + 1, c), 100, 0.01);
        }
    return net;
}

// The whole generation and the bare METIS call take turns within every repeat, so that a busy
// machine slows both alike.
void partitionRow(const std::string& name, Network& net, int runs) {
    for (int method : {PartitionOptions::RB, PartitionOptions::KWAY})
        for (int count : {8, 64}) {
            PartitionOptions partition;
            partition.method = method;
            partition.count = count;
            const CSROptions csr;
            MetisGraph graph;
            graph.assign(buildCSRGraph(net, csr));
            const bool fits = static_cast<std::size_t>(count) <= net.nodes().size();
            std::vector<idx_t> part;
            std::vector<double> whole, bare;
            std::size_t made = 0;
            for (int i = 0; i < runs; ++i) {
                removeAllRegions(net);
                auto start = Clock::now();
                made = DistrictMeteringArea::generateFromNetwork(net, csr, partition).size();
                whole.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (!fits) continue;
                start = Clock::now();
                graph.partition(method, count, part);
                bare.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
            removeAllRegions(net);
            if (!fits) {
                std::printf("| %s | %zu | %s | %d | %zu | %.2f | - | - |\n", name.c_str(),
                            net.nodes().size(), method == PartitionOptions::RB ? "RB" : "KWAY",
                            count, made, median(whole));
                continue;
            }
            std::printf("| %s | %zu | %s | %d | %zu | %.2f | %.2f | %.2f |\n", name.c_str(),
                        net.nodes().size(), method == PartitionOptions::RB ? "RB" : "KWAY", count,
                        made, median(whole), median(bare), median(whole) / median(bare));
        }
}

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? argv[1] : "../shared/networks";
    std::printf(
        "| network | nodes | method | parts | districts | whole ms | bare METIS ms | ratio |\n"
        "|---|---|---|---|---|---|---|---|\n");
    const char* files[] = {"anytown.inp", "bwsn1.inp",  "c-town.inp", "hanoi.inp",
                           "ky4.inp",     "l-town.inp", "modena.inp", "richmond.inp"};
    for (const char* file : files) {
        Project project;
        const fs::path p = folder / file;
        if (!fs::exists(p)) continue;
        project.forceLoad(p.string());
        partitionRow(file, *project.getNetwork(), 11);
    }
    for (int side : {100, 317}) {
        auto grid = makeGrid(side);
        partitionRow("grid " + std::to_string(side) + "x" + std::to_string(side), *grid, 5);
    }

    std::printf("\n| grid | nodes | service areas ms | us/node | virtual districts ms | us/node |\n"
                "|---|---|---|---|---|---|\n");
    for (int side : {32, 100, 224, 317, 448}) {
        auto grid = makeGrid(side);
        Network& net = *grid;
        const double n = static_cast<double>(net.nodes().size());
        const double trace = timeMs(
            5, [&] { ServiceArea::generateFromNetwork(net); }, [&] { removeAllRegions(net); });
        std::unordered_set<Node*> centres;
        for (Node* node : net.nodes())
            if (node->index % 1000 == 0) centres.insert(node);
        const double nearest = timeMs(
            5, [&] { VirtualDistrict::generateFromCenters(net, centres); },
            [&] { removeAllRegions(net); });
        std::printf("| %dx%d | %.0f | %.2f | %.3f | %.2f | %.3f |\n", side, side, n, trace,
                    trace * 1000.0 / n, nearest, nearest * 1000.0 / n);
    }
    return 0;
}
