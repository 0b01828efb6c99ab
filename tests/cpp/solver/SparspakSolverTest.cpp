// The sparse solver is checked against a dense Cholesky solve of the same system, on matrices
// with the sparsity of water networks: grids, trees, loops, parallel links, self-loops and
// nodes without links.
#include "SparspakSolver.h"
#include "Errors.h"
#include "MatrixSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef NETWORKS_DIR
#define NETWORKS_DIR "../shared/networks"
#endif

namespace {

// A network's matrix structure: link k joins nodes from[k] and to[k].
struct Graph {
    int nodes = 0;
    std::vector<int> from;
    std::vector<int> to;
    void link(int a, int b) {
        from.push_back(a);
        to.push_back(b);
    }
    int links() const { return static_cast<int>(from.size()); }
};

Graph grid(int rows, int cols) {
    Graph g;
    g.nodes = rows * cols;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (c + 1 < cols) g.link(r * cols + c, r * cols + c + 1);
            if (r + 1 < rows) g.link(r * cols + c, (r + 1) * cols + c);
        }
    return g;
}

Graph randomTree(int n, unsigned seed) {
    std::mt19937 rng(seed);
    Graph g;
    g.nodes = n;
    for (int v = 1; v < n; ++v) g.link(std::uniform_int_distribution<int>(0, v - 1)(rng), v);
    return g;
}

Graph cycle(int n) {
    Graph g;
    g.nodes = n;
    for (int v = 0; v < n; ++v) g.link(v, (v + 1) % n);
    return g;
}

// A looped network: a tree with chords between random nodes.
Graph loopedNetwork(int n, int chords, unsigned seed) {
    Graph g = randomTree(n, seed);
    std::mt19937 rng(seed + 1);
    std::uniform_int_distribution<int> node(0, n - 1);
    for (int i = 0; i < chords; ++i) {
        const int a = node(rng);
        const int b = node(rng);
        if (a != b) g.link(a, b);
    }
    return g;
}

// Parallel links in both directions (pumps beside a pipe) and links from a node to itself.
Graph withParallelAndSelfLinks(Graph g, unsigned seed) {
    std::mt19937 rng(seed);
    const int base = g.links();
    std::uniform_int_distribution<int> pick(0, base - 1);
    for (int i = 0; i < base / 5 + 1; ++i) {
        const int k = pick(rng);
        if (i % 2)
            g.link(g.to[k], g.from[k]);
        else
            g.link(g.from[k], g.to[k]);
    }
    std::uniform_int_distribution<int> node(0, g.nodes - 1);
    for (int i = 0; i < base / 10 + 1; ++i) {
        const int v = node(rng);
        g.link(v, v);
    }
    return g;
}

Graph withIsolatedNodes(Graph g, int extra) {
    const int oldNodes = g.nodes;
    g.nodes += extra;
    // Spread the new nodes through the numbering instead of leaving them at the end.
    for (int k = 0; k < g.links(); ++k) {
        g.from[k] = g.from[k] + g.from[k] * extra / oldNodes;
        g.to[k] = g.to[k] + g.to[k] * extra / oldNodes;
    }
    return g;
}

// The same system in dense form.
struct DenseSystem {
    int n;
    std::vector<double> a; // row-major n x n
    std::vector<double> b;
    explicit DenseSystem(int n_) : n(n_), a(static_cast<size_t>(n_) * n_, 0.0), b(n_, 0.0) {}
    double& at(int i, int j) { return a[static_cast<size_t>(i) * n + j]; }
};

// Dense Cholesky solve A x = b. Returns false when a pivot is not positive.
bool denseSolve(DenseSystem s, std::vector<double>& x) {
    const int n = s.n;
    for (int k = 0; k < n; ++k) {
        double d = s.at(k, k);
        for (int j = 0; j < k; ++j) d -= s.at(k, j) * s.at(k, j);
        if (!(d > 0.0)) return false;
        d = std::sqrt(d);
        s.at(k, k) = d;
        for (int i = k + 1; i < n; ++i) {
            double v = s.at(i, k);
            for (int j = 0; j < k; ++j) v -= s.at(i, j) * s.at(k, j);
            s.at(i, k) = v / d;
        }
    }
    x = s.b;
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < k; ++j) x[k] -= s.at(k, j) * x[j];
        x[k] /= s.at(k, k);
    }
    for (int k = n - 1; k >= 0; --k) {
        for (int i = k + 1; i < n; ++i) x[k] -= s.at(i, k) * x[i];
        x[k] /= s.at(k, k);
    }
    return true;
}

// Fills the solver the way the hydraulic assembly does (each link adds its conductance to both
// diagonals and subtracts it from its coefficient; nodes add their own gradients; some rows are
// then replaced outright) and records the same matrix densely. The result is positive definite.
DenseSystem fillNetworkSystem(MatrixSolver& solver, const Graph& g, std::mt19937& rng) {
    std::uniform_real_distribution<double> conductance(0.1, 10.0);
    std::uniform_real_distribution<double> gradient(0.01, 1.0);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    DenseSystem s(g.nodes);
    solver.reset();
    for (int k = 0; k < g.links(); ++k) {
        const int i = g.from[k];
        const int j = g.to[k];
        const double a = conductance(rng);
        solver.addToOffDiag(k, -a);
        if (i == j) continue; // no coefficient of its own: the matrix must not see it
        s.at(i, j) -= a;
        s.at(j, i) -= a;
        solver.addToDiag(i, a);
        solver.addToDiag(j, a);
        s.at(i, i) += a;
        s.at(j, j) += a;
    }
    for (int r = 0; r < g.nodes; ++r) {
        const double d = gradient(rng);
        solver.addToDiag(r, d);
        s.at(r, r) += d;
        const double b1 = value(rng);
        const double b2 = value(rng);
        solver.addToRhs(r, b1);
        solver.addToRhs(r, b2);
        s.b[r] = b1 + b2;
        if (r % 7 == 3) { // a replaced row, as for a fixed-grade node
            s.at(r, r) += 1.0;
            solver.setDiag(r, s.at(r, r));
            s.b[r] = value(rng);
            solver.setRhs(r, s.b[r]);
        }
    }
    return s;
}

void expectSameSolution(const std::vector<double>& x, const std::vector<double>& expected,
                        const std::string& what) {
    ASSERT_EQ(x.size(), expected.size()) << what;
    double scale = 1.0;
    for (double v : expected) scale = std::max(scale, std::fabs(v));
    for (size_t r = 0; r < x.size(); ++r)
        ASSERT_NEAR(x[r], expected[r], 1e-9 * scale) << what << ", row " << r;
}

std::unique_ptr<SparspakSolver> initialised(const Graph& g) {
    auto solver = std::make_unique<SparspakSolver>();
    EXPECT_EQ(solver->init(g.nodes, g.links(), g.from.data(), g.to.data()), 1);
    return solver;
}

struct StructureCase {
    const char* name;
    Graph graph;
};

std::vector<StructureCase> structureCases() {
    Graph twoNodes;
    twoNodes.nodes = 2;
    twoNodes.link(0, 1);
    twoNodes.link(1, 0);
    twoNodes.link(0, 1);
    Graph single;
    single.nodes = 1;
    single.link(0, 0);
    Graph noLinks;
    noLinks.nodes = 5;
    return {
        {"grid 12x9", grid(12, 9)},
        {"random tree", randomTree(300, 7)},
        {"looped network", loopedNetwork(400, 60, 11)},
        {"grid with parallel and self links", withParallelAndSelfLinks(grid(10, 10), 3)},
        {"tree with isolated nodes and self links",
         withParallelAndSelfLinks(withIsolatedNodes(randomTree(120, 5), 15), 9)},
        {"cycle", cycle(40)},
        {"two nodes, three parallel links", twoNodes},
        {"one node with a self link", single},
        {"nodes without links", noLinks},
    };
}

} // namespace

TEST(SparspakSolver, SolvesLikeDenseCholeskyOverRepeatedFills) {
    for (const auto& c : structureCases()) {
        auto solver = initialised(c.graph);
        std::mt19937 rng(42);
        // The structure is fixed once; each trial refills and refactorises in it.
        for (int trial = 0; trial < 3; ++trial) {
            const DenseSystem dense = fillNetworkSystem(*solver, c.graph, rng);
            std::vector<double> expected;
            ASSERT_TRUE(denseSolve(dense, expected)) << c.name;
            std::vector<double> x(c.graph.nodes, 0.0);
            ASSERT_EQ(solver->solve(c.graph.nodes, x.data()), -1) << c.name;
            expectSameSolution(x, expected,
                               std::string(c.name) + ", trial " + std::to_string(trial));
        }
    }
}

TEST(SparspakSolver, ParallelLinksShareOneCoefficientAndSelfLinksHaveNone) {
    Graph g;
    g.nodes = 3;
    g.link(0, 1); // 0
    g.link(1, 0); // 1: same pair, other direction
    g.link(1, 2); // 2
    g.link(0, 1); // 3: same pair again
    g.link(2, 2); // 4: self link
    auto solver = initialised(g);
    solver->reset();
    solver->addToOffDiag(0, -1.0);
    solver->addToOffDiag(1, -2.0);
    solver->addToOffDiag(2, -0.5);
    solver->addToOffDiag(3, -4.0);
    solver->addToOffDiag(4, -8.0);
    for (int k : {0, 1, 3}) EXPECT_DOUBLE_EQ(solver->getOffDiag(k), -7.0) << "link " << k;
    EXPECT_DOUBLE_EQ(solver->getOffDiag(2), -0.5);
    EXPECT_DOUBLE_EQ(solver->getOffDiag(4), 0.0);

    solver->setDiag(0, 10.0);
    solver->addToDiag(1, 9.0);
    solver->addToDiag(1, 1.0);
    solver->setDiag(2, 3.0);
    solver->setRhs(0, 1.0);
    solver->addToRhs(1, 2.0);
    solver->setRhs(2, 3.0);
    EXPECT_DOUBLE_EQ(solver->getDiag(1), 10.0);
    EXPECT_DOUBLE_EQ(solver->getRhs(1), 2.0);

    DenseSystem dense(3);
    dense.at(0, 0) = 10.0;
    dense.at(1, 1) = 10.0;
    dense.at(2, 2) = 3.0;
    dense.at(0, 1) = dense.at(1, 0) = -7.0;
    dense.at(1, 2) = dense.at(2, 1) = -0.5;
    dense.b = {1.0, 2.0, 3.0};
    std::vector<double> expected;
    ASSERT_TRUE(denseSolve(dense, expected));
    std::vector<double> x(3);
    ASSERT_EQ(solver->solve(3, x.data()), -1);
    expectSameSolution(x, expected, "three nodes");

    solver->reset();
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(solver->getDiag(r), 0.0);
        EXPECT_EQ(solver->getRhs(r), 0.0);
    }
    for (int k = 0; k < g.links(); ++k) EXPECT_EQ(solver->getOffDiag(k), 0.0);
}

// A failing pivot names the node eliminated at that position. The other rows are strongly
// diagonally dominant, so whatever the order, the bad node is the first to fail.
// A pivot that is not positive, not finite, or too small for its inverse to be finite.
TEST(SparspakSolver, UnusablePivotReportsItsNodeAndTheNextFillRecovers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int node;
        double diagonal;
    };
    const Case cases[] = {{0, -1.0}, {17, 0.0},  {35, nan}, {22, -50.0},
                          {40, 0.0}, {41, -2.0}, {23, inf}, {38, 3e-309}};
    // Rows 36 to 41 have no links.
    Graph g = grid(6, 6);
    g.nodes = 42;
    auto solver = initialised(g);
    std::mt19937 rng(5);
    for (const auto& c : cases) {
        solver->reset();
        for (int k = 0; k < g.links(); ++k) {
            solver->addToOffDiag(k, -1.0);
            if (g.from[k] != c.node) solver->addToDiag(g.from[k], 1.0);
            if (g.to[k] != c.node) solver->addToDiag(g.to[k], 1.0);
        }
        for (int r = 0; r < g.nodes; ++r) {
            solver->addToDiag(r, r == c.node ? c.diagonal : 1.0);
            solver->setRhs(r, 1.0);
        }
        std::vector<double> x(g.nodes, 0.0);
        EXPECT_EQ(solver->solve(g.nodes, x.data()), c.node) << "node " << c.node;

        // Nothing of the failed factorisation may leak into the next one.
        const DenseSystem dense = fillNetworkSystem(*solver, g, rng);
        std::vector<double> expected;
        ASSERT_TRUE(denseSolve(dense, expected));
        ASSERT_EQ(solver->solve(g.nodes, x.data()), -1);
        expectSameSolution(x, expected, "after failure at node " + std::to_string(c.node));
    }
}

// Where usable pivots end: a pivot must be positive and finite, and so must its inverse. A row
// without links is its own pivot, so each value is met exactly as given; a usable one gives
// x = b / pivot, computed as b times the inverse, and is kept as D.
TEST(SparspakSolver, PivotIsUsableExactlyWhenItAndItsInverseArePositiveAndFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double largest = std::numeric_limits<double>::max();
    struct Case {
        double pivot;
        bool usable;
    };
    const Case cases[] = {
        {1.0, true},
        {largest, true},
        {1e-300, true},
        {5.6e-309, true},  // 1 / 5.6e-309 = 1.786e308, still finite
        {5.5e-309, false}, // 1 / 5.5e-309 = 1.818e308 overflows
        {std::numeric_limits<double>::denorm_min(), false},
        {0.0, false},
        {-0.0, false},
        {-1e-300, false},
        {-largest, false},
        {inf, false},
        {-inf, false},
        {nan, false},
    };
    Graph g;
    g.nodes = 3;
    g.link(0, 1); // row 2 stands alone
    auto solver = initialised(g);
    for (const auto& c : cases) {
        solver->reset();
        solver->addToOffDiag(0, -1.0);
        solver->setDiag(0, 2.0);
        solver->setDiag(1, 2.0);
        solver->setDiag(2, c.pivot);
        for (int r = 0; r < 3; ++r) solver->setRhs(r, 3.0);
        std::vector<double> x(3, 0.0);
        EXPECT_EQ(solver->solve(3, x.data()), c.usable ? -1 : 2) << c.pivot;
        if (!c.usable) continue;
        EXPECT_EQ(x[2], 3.0 * (1.0 / c.pivot)) << c.pivot;
        EXPECT_EQ(solver->getDiag(2), c.pivot) << c.pivot;
        EXPECT_DOUBLE_EQ(x[0], 3.0) << c.pivot; // 2 x0 - x1 = 3 and 2 x1 - x0 = 3
    }
}

// A second right-hand side is solved on the factor of the last solve that succeeded, and only on
// that: a failed factorisation or a new fill leaves nothing to solve again with.
TEST(SparspakSolver, ResolveUsesTheFactorOfTheLastSuccessfulSolveOnly) {
    for (const auto& c : structureCases()) {
        const int n = c.graph.nodes;
        auto solver = initialised(c.graph);
        std::mt19937 rng(17);
        std::uniform_real_distribution<double> value(-100.0, 100.0);
        std::vector<double> x(n, 0.0);
        DenseSystem dense = fillNetworkSystem(*solver, c.graph, rng);
        ASSERT_EQ(solver->solve(n, x.data()), -1) << c.name;
        for (int round = 0; round < 2; ++round) {
            for (double& b : dense.b) b = value(rng);
            std::vector<double> expected;
            ASSERT_TRUE(denseSolve(dense, expected)) << c.name;
            ASSERT_EQ(solver->resolve(dense.b.data(), x.data()), 1) << c.name;
            expectSameSolution(x, expected,
                               std::string(c.name) + ", resolve " + std::to_string(round));
        }

        fillNetworkSystem(*solver, c.graph, rng);
        solver->setDiag(n / 2, -1.0);
        ASSERT_GE(solver->solve(n, x.data()), 0) << c.name;
        EXPECT_EQ(solver->resolve(dense.b.data(), x.data()), 0) << c.name << ": after a failure";

        dense = fillNetworkSystem(*solver, c.graph, rng);
        EXPECT_EQ(solver->resolve(dense.b.data(), x.data()), 0) << c.name << ": before a solve";
        ASSERT_EQ(solver->solve(n, x.data()), -1) << c.name;
        for (double& b : dense.b) b = value(rng);
        std::vector<double> expected;
        ASSERT_TRUE(denseSolve(dense, expected)) << c.name;
        ASSERT_EQ(solver->resolve(dense.b.data(), x.data()), 1) << c.name;
        expectSameSolution(x, expected, std::string(c.name) + ", after the recovery");
    }
}

// Factor nonzeros of plain minimum degree, eliminating on the explicit graph (lowest node on
// ties): the yardstick for the ordering's fill.
long plainMinimumDegreeFill(const Graph& g) {
    std::vector<std::set<int>> adj(g.nodes);
    for (int k = 0; k < g.links(); ++k)
        if (g.from[k] != g.to[k]) {
            adj[g.from[k]].insert(g.to[k]);
            adj[g.to[k]].insert(g.from[k]);
        }
    std::set<std::pair<size_t, int>> byDegree;
    for (int v = 0; v < g.nodes; ++v) byDegree.emplace(adj[v].size(), v);
    long nnz = 0;
    while (!byDegree.empty()) {
        const int p = byDegree.begin()->second;
        byDegree.erase(byDegree.begin());
        const std::vector<int> nb(adj[p].begin(), adj[p].end());
        nnz += static_cast<long>(nb.size());
        for (int a : nb) {
            byDegree.erase({adj[a].size(), a});
            adj[a].erase(p);
            adj[a].insert(nb.begin(), nb.end());
            adj[a].erase(a);
        }
        for (int a : nb) byDegree.emplace(adj[a].size(), a);
    }
    return nnz;
}

// A second right-hand side solved on the factor gives, to the bit, what a solve of the same
// matrix with that right-hand side gives: both substitutions take every term in the same order.
// The large structure (more rows than the solver keeps its register hand-over and row-wise
// forward pass for) goes through the column-wise forward pass instead.
TEST(SparspakSolver, ResolveGivesTheSolveOfItsRightHandSideToTheBit) {
    const Graph cases[] = {loopedNetwork(400, 60, 11), grid(30, 30), loopedNetwork(20000, 3000, 5)};
    for (const Graph& g : cases) {
        auto solver = initialised(g);
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> value(0.1, 10.0);
        std::vector<double> diagonal(g.nodes, 0.5), offDiagonal(g.links()), first(g.nodes),
            second(g.nodes);
        for (int k = 0; k < g.links(); ++k) {
            offDiagonal[k] = -value(rng);
            diagonal[g.from[k]] -= offDiagonal[k];
            diagonal[g.to[k]] -= offDiagonal[k];
        }
        for (int r = 0; r < g.nodes; ++r) {
            first[r] = value(rng) - 5.0;
            second[r] = value(rng) - 5.0;
        }
        std::vector<double> again(g.nodes), direct(g.nodes);
        solver->setCoefficients(g.nodes, g.links(), diagonal.data(), offDiagonal.data(),
                                first.data());
        ASSERT_EQ(solver->solve(g.nodes, again.data()), -1) << g.nodes << " nodes";
        ASSERT_EQ(solver->resolve(second.data(), again.data()), 1) << g.nodes << " nodes";
        solver->setCoefficients(g.nodes, g.links(), diagonal.data(), offDiagonal.data(),
                                second.data());
        ASSERT_EQ(solver->solve(g.nodes, direct.data()), -1) << g.nodes << " nodes";
        EXPECT_EQ(again, direct) << g.nodes << " nodes";
    }
}

// Known fill of any minimum degree order: none on a tree, one chord per elimination on a cycle;
// on grids and looped networks about that of plain minimum degree.
TEST(SparspakSolver, OrderingKeepsFillSmall) {
    const Graph tree = randomTree(500, 13);
    EXPECT_EQ(initialised(tree)->factorNonzeros(), 499);
    EXPECT_EQ(initialised(withParallelAndSelfLinks(tree, 2))->factorNonzeros(), 499);
    EXPECT_EQ(initialised(cycle(50))->factorNonzeros(), 2 * 50 - 3);

    for (const Graph& g : {grid(40, 40), loopedNetwork(3000, 600, 17)}) {
        const long yardstick = plainMinimumDegreeFill(g);
        EXPECT_LE(initialised(g)->factorNonzeros(), 1.05 * yardstick) << g.nodes << " nodes";
    }
}

TEST(SparspakSolver, EntryOrderAndDirectionDoNotChangeTheResult) {
    const Graph g = loopedNetwork(300, 50, 21);
    Graph shuffled = g;
    std::vector<int> order(g.links());
    for (int k = 0; k < g.links(); ++k) order[k] = k;
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (int k = 0; k < g.links(); ++k) {
        shuffled.from[k] = k % 2 ? g.to[order[k]] : g.from[order[k]];
        shuffled.to[k] = k % 2 ? g.from[order[k]] : g.to[order[k]];
    }
    auto a = initialised(g);
    auto b = initialised(shuffled);
    EXPECT_EQ(a->factorNonzeros(), b->factorNonzeros());

    // The same matrix, set entry by entry, must give bit-identical solutions.
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> conductance(0.1, 10.0);
    std::vector<double> w(g.links());
    std::vector<double> diagonal(g.nodes, 1.0);
    for (int k = 0; k < g.links(); ++k) {
        w[k] = conductance(rng);
        diagonal[g.from[k]] += w[k];
        diagonal[g.to[k]] += w[k];
    }
    a->reset();
    b->reset();
    for (int k = 0; k < g.links(); ++k) {
        a->addToOffDiag(k, -w[k]);
        b->addToOffDiag(k, -w[order[k]]);
    }
    for (int r = 0; r < g.nodes; ++r) {
        a->setDiag(r, diagonal[r]);
        b->setDiag(r, diagonal[r]);
        a->setRhs(r, r - 150.0);
        b->setRhs(r, r - 150.0);
    }
    std::vector<double> xa(g.nodes), xb(g.nodes);
    ASSERT_EQ(a->solve(g.nodes, xa.data()), -1);
    ASSERT_EQ(b->solve(g.nodes, xb.data()), -1);
    EXPECT_EQ(xa, xb);
}

TEST(SparspakSolver, BadStructureFailsInitAndLeavesNothingToSolve) {
    const int row[] = {0, 1, 2};
    const int col[] = {1, 2, 0};
    const int outside[] = {0, 3, 2};
    const int negative[] = {0, -1, 2};
    struct Case {
        const char* what;
        int nRows;
        int nOffDiag;
        const int* rows;
        const int* cols;
    };
    const Case cases[] = {
        {"negative row count", -1, 0, nullptr, nullptr},
        {"negative entry count", 3, -2, row, col},
        {"row index past the last row", 3, 3, outside, col},
        {"negative column index", 3, 3, row, negative},
        {"missing entry arrays", 3, 3, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SparspakSolver solver;
        // A good structure first, so that a failed init is seen to drop it.
        ASSERT_EQ(solver.init(3, 3, row, col), 1);
        EXPECT_EQ(solver.init(c.nRows, c.nOffDiag, c.rows, c.cols), 0) << c.what;
        double x[3] = {};
        try {
            solver.solve(3, x);
            ADD_FAILURE() << c.what << ": solve ran on an uninitialised solver";
        } catch (const SystemError& e) {
            EXPECT_EQ(e.code, 112) << c.what;
        }
        // A fill without a structure must neither crash nor pretend to hold values.
        solver.reset();
        solver.addToDiag(2, 1.0);
        solver.setDiag(0, 1.0);
        solver.addToOffDiag(1, 1.0);
        solver.addToRhs(1, 1.0);
        solver.setRhs(2, 1.0);
        EXPECT_EQ(solver.getDiag(2), 0.0) << c.what;
        EXPECT_EQ(solver.getOffDiag(1), 0.0) << c.what;
        EXPECT_EQ(solver.getRhs(1), 0.0) << c.what;
        EXPECT_EQ(solver.init(3, 3, row, col), 1) << c.what;
    }

    SparspakSolver fresh;
    double x[1] = {};
    EXPECT_THROW(fresh.solve(1, x), SystemError);
}

TEST(SparspakSolver, EmptySystemSolves) {
    SparspakSolver solver;
    ASSERT_EQ(solver.init(0, 0, nullptr, nullptr), 1);
    solver.reset();
    EXPECT_EQ(solver.solve(0, nullptr), -1);
}

TEST(MatrixSolver, FactoryKnowsOnlyTheSparseSolverByItsExactName) {
    struct Case {
        const char* name;
        bool made;
    };
    const Case cases[] = {
        {"SPARSPAK", true}, {"sparspak", false}, {"SPARSPAK ", false},
        {"SPARS", false},   {"", false},         {"GGA", false},
    };
    std::ostringstream log;
    for (const auto& c : cases) {
        std::unique_ptr<MatrixSolver> solver(MatrixSolver::create(c.name, &log));
        EXPECT_EQ(solver != nullptr, c.made) << '"' << c.name << '"';
        if (solver) {
            EXPECT_NE(dynamic_cast<SparspakSolver*>(solver.get()), nullptr);
        }
    }
    EXPECT_TRUE(log.str().empty());
}

namespace {

// The node and link structure of an input file: nodes from the junction, reservoir and tank
// sections, links from the pipe, pump and valve sections (their first three fields).
bool readNetworkGraph(const std::string& path, Graph& g) {
    std::ifstream in(path);
    if (!in) return false;
    std::map<std::string, int> nodeIndex;
    std::vector<std::pair<std::string, std::string>> ends;
    std::string line, section;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find(';'));
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first)) continue;
        if (first[0] == '[') {
            section = first;
            std::transform(section.begin(), section.end(), section.begin(), ::toupper);
            continue;
        }
        if (section == "[JUNCTIONS]" || section == "[RESERVOIRS]" || section == "[TANKS]") {
            nodeIndex.emplace(first, static_cast<int>(nodeIndex.size()));
        } else if (section == "[PIPES]" || section == "[PUMPS]" || section == "[VALVES]") {
            std::string a, b;
            if (fields >> a >> b) ends.emplace_back(a, b);
        }
    }
    g = Graph();
    g.nodes = static_cast<int>(nodeIndex.size());
    for (const auto& e : ends) {
        const auto a = nodeIndex.find(e.first);
        const auto b = nodeIndex.find(e.second);
        if (a == nodeIndex.end() || b == nodeIndex.end()) return false;
        g.link(a->second, b->second);
    }
    return g.nodes > 0;
}

} // namespace

TEST(SparspakSolver, SolvesRealNetworksLikeDenseCholesky) {
    const std::string dir = NETWORKS_DIR;
    if (!std::ifstream(dir + "/README.md")) GTEST_SKIP() << "networks folder not found: " << dir;
    for (const char* file : {"hanoi.inp", "anytown.inp", "modena.inp", "c-town.inp", "richmond.inp",
                             "ky4.inp", "l-town.inp", "bwsn1.inp"}) {
        Graph g;
        ASSERT_TRUE(readNetworkGraph(dir + "/" + file, g)) << file;
        auto solver = initialised(g);
        std::mt19937 rng(1);
        const DenseSystem dense = fillNetworkSystem(*solver, g, rng);
        std::vector<double> expected;
        ASSERT_TRUE(denseSolve(dense, expected)) << file;
        std::vector<double> x(g.nodes);
        ASSERT_EQ(solver->solve(g.nodes, x.data()), -1) << file;
        expectSameSolution(x, expected, file);
        // Networks are nearly trees: the factor stays within a few times the link count.
        EXPECT_LT(solver->factorNonzeros(), 4 * g.links()) << file;
    }
}
