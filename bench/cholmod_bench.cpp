// The node-equation solver against CHOLMOD as a yardstick: numeric factorisation plus forward and
// back substitution with the same elimination order given to both (the one that our minimum
// degree finds), one thread, the median of repeated runs; and the fill of our minimum degree
// ordering against CHOLMOD's own default ordering. Inputs are the benchmark networks (their node
// and link sections) and synthetic square grids of 1,000 to 100,000 nodes.
//
// Usage: cholmod_bench [networks folder]   (default ../shared/networks)
#include "SparspakSolver.h"

#include "NetworkGraph.h"

#include <cholmod.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <cstdlib>
#include <unistd.h>

namespace {

using bench::Graph;
using bench::grid;
using bench::readNetworkGraph;

using Clock = std::chrono::steady_clock;

// Coefficients like those of a hydraulic trial: a positive conductance per link, each node's
// diagonal the sum of its links' plus a small outflow gradient, so the matrix is positive
// definite; links from a node to itself carry nothing.
struct Values {
    std::vector<double> offDiag; // per link, already negative
    std::vector<double> diag;
    std::vector<double> rhs;
};

Values makeValues(const Graph& g) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> conductance(0.1, 10.0);
    Values v;
    v.offDiag.resize(g.links());
    v.diag.assign(g.nodes, 0.0);
    v.rhs.resize(g.nodes);
    for (int k = 0; k < g.links(); ++k) {
        const double a = g.from[k] == g.to[k] ? 0.0 : conductance(random);
        v.offDiag[k] = -a;
        v.diag[g.from[k]] += a;
        v.diag[g.to[k]] += a;
    }
    for (int i = 0; i < g.nodes; ++i) {
        v.diag[i] += 1e-3 * conductance(random);
        v.rhs[i] = conductance(random) - 5.0;
    }
    return v;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int repeatsFor(int nodes) { return nodes < 2000 ? 201 : nodes < 20000 ? 41 : 11; }

// Lower triangle of the matrix, column by column, as CHOLMOD reads it.
cholmod_sparse* lowerTriangle(const Graph& g, const Values& v, cholmod_common* cc) {
    std::vector<std::map<int, double>> columns(g.nodes);
    for (int i = 0; i < g.nodes; ++i) columns[i][i] = v.diag[i];
    for (int k = 0; k < g.links(); ++k) {
        const int a = std::min(g.from[k], g.to[k]);
        const int b = std::max(g.from[k], g.to[k]);
        if (a != b) columns[a][b] += v.offDiag[k];
    }
    size_t nnz = 0;
    for (const auto& c : columns) nnz += c.size();
    cholmod_sparse* A = cholmod_allocate_sparse(g.nodes, g.nodes, nnz, 1, 1, -1, CHOLMOD_REAL, cc);
    int* p = static_cast<int*>(A->p);
    int* rows = static_cast<int*>(A->i);
    double* x = static_cast<double*>(A->x);
    size_t at = 0;
    for (int c = 0; c < g.nodes; ++c) {
        p[c] = static_cast<int>(at);
        for (const auto& e : columns[c]) {
            rows[at] = e.first;
            x[at++] = e.second;
        }
    }
    p[g.nodes] = static_cast<int>(at);
    return A;
}

struct Figures {
    int nnzOurs = 0;     // below-diagonal factor nonzeros, our ordering
    long nnzDefault = 0; // the same with CHOLMOD's default ordering
    const char* defaultMethod = "";
    double oursUs = 0.0;        // factorise and substitute, median
    double simplicialUs = 0.0;  // the same in CHOLMOD with our ordering, simplicial factor
    double supernodalUs = 0.0;  // and supernodal factor
    double maxDifference = 0.0; // largest relative difference between the two solutions
};

Figures compare(const Graph& g) {
    Figures f;
    const Values v = makeValues(g);
    const int repeats = repeatsFor(g.nodes);

    // Ours: the refill before each solve is not timed, the solve (factorisation, substitution,
    // permutation back) is.
    SparspakSolver ours;
    if (!ours.init(g.nodes, g.links(), g.from.data(), g.to.data())) {
        std::printf("%s: init failed\n", g.name.c_str());
        return f;
    }
    f.nnzOurs = ours.factorNonzeros();
    std::vector<double> x(g.nodes);

    cholmod_common common;
    cholmod_common* cc = &common;
    cholmod_start(cc);
    cholmod_sparse* A = lowerTriangle(g, v, cc);

    // CHOLMOD's own choice of ordering, for the fill alone.
    {
        cholmod_factor* L = cholmod_analyze(A, cc);
        f.nnzDefault = static_cast<long>(cc->lnz) - g.nodes;
        const int method = cc->method[cc->selected].ordering;
        f.defaultMethod = method == CHOLMOD_AMD      ? "AMD"
                          : method == CHOLMOD_METIS  ? "METIS"
                          : method == CHOLMOD_NESDIS ? "NESDIS"
                          : method == CHOLMOD_COLAMD ? "COLAMD"
                                                     : "other";
        cholmod_free_factor(&L, cc);
    }

    // Our elimination order factorised both ways CHOLMOD offers: simplicial, with the order taken
    // as it is, and supernodal, where CHOLMOD may postorder it (the same elimination tree and
    // fill, but the columns of a supernode made adjacent: without it the supernodes are mostly
    // single columns). The faster of the two is the yardstick.
    std::vector<int> perm(ours.eliminationOrder().begin(), ours.eliminationOrder().end());
    cc->nmethods = 1;
    cc->method[0].ordering = CHOLMOD_GIVEN;
    cholmod_factor* factors[2] = {nullptr, nullptr};
    const int kinds[2] = {CHOLMOD_SIMPLICIAL, CHOLMOD_SUPERNODAL};
    for (int m = 0; m < 2; ++m) {
        cc->supernodal = kinds[m];
        cc->postorder = kinds[m] == CHOLMOD_SUPERNODAL;
        factors[m] = cholmod_analyze_p(A, perm.data(), nullptr, 0, cc);
    }
    cholmod_dense* B = cholmod_allocate_dense(g.nodes, 1, g.nodes, CHOLMOD_REAL, cc);
    std::copy(v.rhs.begin(), v.rhs.end(), static_cast<double*>(B->x));
    cholmod_dense* X = nullptr;
    cholmod_dense* Y = nullptr;
    cholmod_dense* E = nullptr;

    // The three take turns within each repeat, so that a busy machine slows them alike. Our
    // refill before each solve is not timed; the solve (factorisation, substitution, permutation
    // back) is.
    std::vector<double> times[3];
    for (int r = 0; r < repeats; ++r) {
        ours.reset();
        for (int k = 0; k < g.links(); ++k) ours.addToOffDiag(k, v.offDiag[k]);
        for (int i = 0; i < g.nodes; ++i) {
            ours.addToDiag(i, v.diag[i]);
            ours.addToRhs(i, v.rhs[i]);
        }
        Clock::time_point start = Clock::now();
        if (ours.solve(g.nodes, x.data()) >= 0) std::printf("%s: pivot failed\n", g.name.c_str());
        times[0].push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        for (int m = 0; m < 2; ++m) {
            start = Clock::now();
            cholmod_factorize(A, factors[m], cc);
            cholmod_solve2(CHOLMOD_A, factors[m], B, nullptr, &X, nullptr, &Y, &E, cc);
            times[m + 1].push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    if (cc->status != CHOLMOD_OK)
        std::printf("%s: CHOLMOD status %d\n", g.name.c_str(), cc->status);
    f.oursUs = median(times[0]);
    f.simplicialUs = median(times[1]);
    f.supernodalUs = median(times[2]);
    for (auto*& L : factors) cholmod_free_factor(&L, cc);

    const double* xc = static_cast<const double*>(X->x);
    double scale = 0.0;
    for (int i = 0; i < g.nodes; ++i) scale = std::max(scale, std::fabs(xc[i]));
    for (int i = 0; i < g.nodes; ++i)
        f.maxDifference = std::max(f.maxDifference, std::fabs(xc[i] - x[i]) / scale);

    cholmod_free_dense(&X, cc);
    cholmod_free_dense(&Y, cc);
    cholmod_free_dense(&E, cc);
    cholmod_free_dense(&B, cc);
    cholmod_free_sparse(&A, cc);
    cholmod_finish(cc);
    return f;
}

void report(const Graph& g) {
    const Figures f = compare(g);
    const double best = std::min(f.simplicialUs, f.supernodalUs);
    std::printf("| %s | %d | %d | %d | %ld %s | %.2f | %.1f | %.1f | %.1f | %.2f | %.0e |\n",
                g.name.c_str(), g.nodes, g.links(), f.nnzOurs, f.nnzDefault, f.defaultMethod,
                static_cast<double>(f.nnzOurs) / static_cast<double>(std::max(f.nnzDefault, 1L)),
                f.oursUs, f.simplicialUs, f.supernodalUs, f.oursUs / best, f.maxDifference);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    // CHOLMOD asks for a fixed number of threads in its loops, and the limit is read when its
    // runtime loads: the program starts itself again with the limit at one thread.
    const char* limit = std::getenv("OMP_THREAD_LIMIT");
    if (!limit || std::string(limit) != "1") {
        setenv("OMP_THREAD_LIMIT", "1", 1);
        setenv("OMP_NUM_THREADS", "1", 1);
        execv("/proc/self/exe", argv);
    }
    const std::string folder = argc > 1 ? argv[1] : "../shared/networks";
    std::printf("| matrix | nodes | links | nnz(L) | default nnz(L) | fill ratio | ours us | "
                "simplicial us | supernodal us | time ratio | difference |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    const char* names[] = {"hanoi.inp",  "anytown.inp", "bwsn1.inp",    "modena.inp",
                           "c-town.inp", "l-town.inp",  "richmond.inp", "ky4.inp"};
    for (const char* name : names) {
        Graph g;
        g.name = name;
        if (!readNetworkGraph(folder + "/" + name, g)) {
            std::printf("| %s | not read |\n", name);
            continue;
        }
        report(g);
    }
    for (int side : {32, 71, 100, 159, 224, 317}) report(grid(side));
    return 0;
}
