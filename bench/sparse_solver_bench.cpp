// Speed and fill of the sparse node-equation solver: the one-off structure set-up and the
// per-trial refill, factorisation and substitution, on the benchmark networks and on larger
// synthetic grids and looped networks. The fill is set beside that of a plain minimum degree
// elimination (explicit elimination graph, no supernodes) as a yardstick for the ordering.
//
// Usage: sparse_solver_bench [networks folder]   (default ../shared/networks)
#include "SparspakSolver.h"

#include "NetworkGraph.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bench::Graph;
using bench::grid;
using bench::readNetworkGraph;

// A tree of mostly short branches with chords between nearby nodes, like a looped network.
Graph loopedNetwork(int n, unsigned seed) {
    std::mt19937 rng(seed);
    Graph g;
    g.name = "looped " + std::to_string(n);
    g.nodes = n;
    for (int v = 1; v < n; ++v)
        g.link(std::uniform_int_distribution<int>(std::max(0, v - 30), v - 1)(rng), v);
    for (int i = 0; i < n / 5; ++i) {
        const int a = std::uniform_int_distribution<int>(0, n - 1)(rng);
        const int b = std::min(n - 1, a + std::uniform_int_distribution<int>(1, 60)(rng));
        if (a != b) g.link(a, b);
    }
    return g;
}

// Fill of plain minimum degree on the explicit elimination graph, smallest index on ties.
long plainMinimumDegreeFill(const Graph& g) {
    std::vector<std::set<int>> adj(g.nodes);
    for (int k = 0; k < g.links(); ++k)
        if (g.from[k] != g.to[k]) {
            adj[g.from[k]].insert(g.to[k]);
            adj[g.to[k]].insert(g.from[k]);
        }
    std::set<std::pair<int, int>> byDegree;
    for (int v = 0; v < g.nodes; ++v) byDegree.emplace(static_cast<int>(adj[v].size()), v);
    long nnz = 0;
    while (!byDegree.empty()) {
        const int p = byDegree.begin()->second;
        byDegree.erase(byDegree.begin());
        nnz += static_cast<long>(adj[p].size());
        std::vector<int> nb(adj[p].begin(), adj[p].end());
        for (int a : nb) {
            byDegree.erase({static_cast<int>(adj[a].size()), a});
            adj[a].erase(p);
        }
        for (size_t i = 0; i < nb.size(); ++i)
            for (size_t j = i + 1; j < nb.size(); ++j) {
                adj[nb[i]].insert(nb[j]);
                adj[nb[j]].insert(nb[i]);
            }
        for (int a : nb) byDegree.emplace(static_cast<int>(adj[a].size()), a);
        adj[p].clear();
    }
    return nnz;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Seconds per call of f: the median of 15 rounds of at least 20 ms (and 3 calls) each, so that
// a round slowed by other jobs on a shared machine does not move the figure.
template <class F> double medianCallTime(F f) {
    using clock = std::chrono::steady_clock;
    std::vector<double> rounds;
    for (int round = 0; round < 15; ++round) {
        int calls = 0;
        const auto start = clock::now();
        double elapsed = 0.0;
        while (elapsed < 0.02 || calls < 3) {
            f();
            ++calls;
            elapsed = seconds(clock::now() - start);
        }
        rounds.push_back(elapsed / calls);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

void run(const Graph& g, bool withYardstick) {
    using clock = std::chrono::steady_clock;

    SparspakSolver solver;
    const auto t0 = clock::now();
    const int ok = solver.init(g.nodes, g.links(), g.from.data(), g.to.data());
    const double initTime = seconds(clock::now() - t0);
    if (!ok) {
        std::printf("%-14s init failed\n", g.name.c_str());
        return;
    }

    // One trial filled coefficient by coefficient: reset, add every link and node, solve.
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> value(0.1, 10.0);
    std::vector<double> conductance(g.links());
    for (double& c : conductance) c = value(rng);
    std::vector<double> x(g.nodes);
    auto trial = [&]() {
        solver.reset();
        for (int k = 0; k < g.links(); ++k) {
            const double a = conductance[k];
            solver.addToOffDiag(k, -a);
            if (g.from[k] != g.to[k]) {
                solver.addToDiag(g.from[k], a);
                solver.addToDiag(g.to[k], a);
            }
        }
        for (int r = 0; r < g.nodes; ++r) {
            solver.addToDiag(r, 0.01);
            solver.addToRhs(r, 1.0);
        }
        return solver.solve(g.nodes, x.data());
    };
    if (trial() != -1) {
        std::printf("%-14s factorisation failed\n", g.name.c_str());
        return;
    }
    // The same trial as the hydraulic solver fills it, all coefficients in one call, and a
    // second right-hand side solved on the factor.
    std::vector<double> diagonal(g.nodes, 0.01), offDiagonal(g.links()), rhs(g.nodes, 1.0);
    for (int k = 0; k < g.links(); ++k) {
        offDiagonal[k] = -conductance[k];
        if (g.from[k] != g.to[k]) {
            diagonal[g.from[k]] += conductance[k];
            diagonal[g.to[k]] += conductance[k];
        }
    }
    std::vector<double> rhs2(g.nodes);
    for (double& b : rhs2) b = value(rng);
    auto bulkTrial = [&]() {
        solver.setCoefficients(g.nodes, g.links(), diagonal.data(), offDiagonal.data(), rhs.data());
        return solver.solve(g.nodes, x.data());
    };
    const double trialTime = medianCallTime(trial);
    const double bulkTime = medianCallTime(bulkTrial);
    const double resolveTime =
        medianCallTime([&]() { return solver.resolve(rhs2.data(), x.data()); });

    const long yardstick = withYardstick ? plainMinimumDegreeFill(g) : -1;
    std::printf("%-14s %8d %8d %10d %8.2f %10ld %10.2f %12.1f %12.1f %12.1f\n", g.name.c_str(),
                g.nodes, g.links(), solver.factorNonzeros(),
                static_cast<double>(solver.factorNonzeros()) / std::max(1, g.links()), yardstick,
                initTime * 1e3, trialTime * 1e6, bulkTime * 1e6, resolveTime * 1e6);
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "../shared/networks";
    std::printf("%-14s %8s %8s %10s %8s %10s %10s %12s %12s %12s\n", "network", "nodes", "links",
                "nnz(L)", "L/links", "plain MD", "init ms", "trial us", "bulk us", "resolve us");
    for (const char* file : {"hanoi.inp", "anytown.inp", "bwsn1.inp", "modena.inp", "c-town.inp",
                             "l-town.inp", "richmond.inp", "ky4.inp"}) {
        Graph g;
        g.name = file;
        if (readNetworkGraph(dir + "/" + file, g))
            run(g, true);
        else
            std::printf("%-14s not found in %s\n", file, dir.c_str());
    }
    run(grid(100), true);
    run(grid(300), false);
    run(loopedNetwork(10000, 7), true);
    run(loopedNetwork(200000, 7), false);
    return 0;
}
