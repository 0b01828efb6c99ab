// What a water-quality run costs beside its hydraulics, and whether two builds of the engine give
// the same quality answers.
//
// Usage: quality_bench table [networks folder [ROW]]    the benchmark rows: each network's run
//                                                        with quality NONE, then AGE, TRACE and
//                                                        first-order CHEMICAL, in one process;
//                                                        ROW (say c-town.inp:60) picks one
//        quality_bench time NETWORK MODEL [DAYS [STEP]]  one run, with the cost of each day
//        quality_bench dump FILE NETWORK MODEL HOURS [STEP]
//                                                        every reported node and link quality and
//                                                        the mass balance of one run, for check
//        quality_bench check FILE FILE                   two dumps compared: the largest
//                                                        differences and the mass balance figures
//
// MODEL is NONE, AGE, TRACE (the first reservoir traced), CHEM (first-order bulk and wall
// decay in pipes, first-order bulk decay in tanks, reservoirs at 1 mg/L and tanks at 0.5 mg/L at
// the start) or CHEM2 (the same at second order in the bulk water). STEP is the quality step in
// seconds (the file's own when left out or 0); HOURS or DAYS replace the file's duration (0: the
// file's own), and a steady-state file is run for a day at its hydraulic step.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LTDSolver.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "Project.h"
#include "QualModel.h"
#include "QualitySimulator.h"
#include "Tank.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct RunResult {
    double seconds = 0.0;
    std::vector<double> daySeconds; // wall time of each simulated day
    int qualitySteps = 0;
};

// Loads the network and sets it up for `model` over `duration` seconds (0: the file's own) at a
// quality step of `qualStep` seconds (0: the file's own).
bool setUp(Project& project, const std::string& path, const std::string& model, int duration,
           int qualStep) {
    // A file with faults the reader can pass over (bwsn1's rules, say) is read as far as it goes.
    if (project.load(path) != 0 && (project.forceLoad(path), project.isEmpty())) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        return false;
    }
    Network* nw = project.getNetwork();
    Options& options = nw->options;
    if (duration > 0) options.setTimeOption(Options::TOTAL_DURATION, duration);
    if (options.timeOption(Options::TOTAL_DURATION) <= 0)
        options.setTimeOption(Options::TOTAL_DURATION, 86400);
    if (options.timeOption(Options::HYD_STEP) <= 0) options.setTimeOption(Options::HYD_STEP, 3600);
    if (qualStep > 0)
        options.setTimeOption(Options::QUAL_STEP,
                              std::min(qualStep, options.timeOption(Options::HYD_STEP)));
    options.setIndexOption(Options::REPORT_STATUS, 0);

    const bool chem = model == "CHEM" || model == "CHEM2";
    if (model == "NONE") {
        options.setStringOption(Options::QUAL_MODEL, "NONE");
    } else if (chem) {
        options.setStringOption(Options::QUAL_MODEL, "CHEMICAL");
    } else {
        options.setStringOption(Options::QUAL_MODEL, model);
    }
    if (model == "TRACE") {
        for (Node* node : nw->nodes()) {
            if (node->type() != Node::RESERVOIR) continue;
            options.setIndexOptionByText(Options::TRACE_NODE, node->name, nw);
            break;
        }
    }
    if (chem) {
        options.setValueOption(Options::BULK_ORDER, model == "CHEM2" ? 2.0 : 1.0);
        options.setValueOption(Options::WALL_ORDER, 1.0);
        options.setValueOption(Options::TANK_ORDER, 1.0);
        options.setValueOption(Options::LIMITING_CONCEN, 0.0);
        for (Node* node : nw->nodes()) {
            if (node->type() == Node::RESERVOIR) node->initialQuality = QualModel::PER_USER_UNIT;
            if (node->type() == Node::TANK) {
                node->initialQuality = 0.5 * QualModel::PER_USER_UNIT;
                static_cast<Tank*>(node)->bulkCoeff = -0.3;
            }
        }
        for (Link* link : nw->links()) {
            if (link->type() != Link::PIPE) continue;
            auto* pipe = static_cast<Pipe*>(link);
            pipe->bulkCoeff = -0.5;
            pipe->wallCoeff = -0.2;
        }
    }
    if (project.initSolver(true) != 0) {
        std::fprintf(stderr, "cannot start a run of %s\n", path.c_str());
        return false;
    }
    return true;
}

RunResult run(Project& project) {
    RunResult result;
    const auto start = Clock::now();
    auto dayStart = start;
    int day = 1;
    int t = 0;
    int tstep = 0;
    do {
        if (project.runSolver(t) != 0) break;
        if (project.advanceSolver(tstep) != 0) break;
        ++result.qualitySteps;
        if (t + tstep >= day * 86400) {
            result.daySeconds.push_back(secondsSince(dayStart));
            dayStart = Clock::now();
            ++day;
        }
    } while (tstep > 0);
    result.seconds = secondsSince(start);
    return result;
}

// Merge decisions the run took within rounding of the tolerance, where an engine that keeps
// qualities another way may decide otherwise; -1 from an engine that does not count them.
template <class S>
auto mergesAtTolerance(const S* solver, int) -> decltype(solver->mergesAtTolerance) {
    return solver->mergesAtTolerance;
}
template <class S> long mergesAtTolerance(const S*, long) { return -1; }

template <class P>
auto mergesAtTolerance(const P& project, int) -> decltype(project.qualitySimulator(), 0L) {
    const auto* solver = dynamic_cast<const LTDSolver*>(project.qualitySimulator()->qualSolver);
    return solver ? mergesAtTolerance(solver, 0) : -1;
}
template <class P> long mergesAtTolerance(const P&, long) { return -1; }

int dump(const char* file, const std::string& path, const std::string& model, int hours,
         int qualStep) {
    Project project;
    if (!setUp(project, path, model, hours * 3600, qualStep)) return 1;
    run(project);
    const EpsResultStore* store = project.resultStore();
    const Network* nw = project.getNetwork();
    FILE* out = std::fopen(file, "wb");
    if (!out) return 1;
    const long counts[3] = {static_cast<long>(store->periodCount()),
                            static_cast<long>(nw->nodes().size()),
                            static_cast<long>(nw->links().size())};
    std::fwrite(counts, sizeof counts, 1, out);
    for (std::size_t k = 0; k < store->periodCount(); ++k) {
        for (const NodeEpsRecord& r : store->nodeResults[k])
            std::fwrite(&r.quality, sizeof(double), 1, out);
        for (const LinkEpsRecord& r : store->linkResults[k])
            std::fwrite(&r.quality, sizeof(double), 1, out);
    }
    const QualityMassBalance& b = nw->qualBalance;
    const double balance[5] = {b.initialMass, b.massIn, b.massOut, b.massReacted, b.finalMass};
    std::fwrite(balance, sizeof balance, 1, out);
    std::fclose(out);
    std::printf("%s: %ld periods, %ld nodes, %ld links, %ld merge decisions at the tolerance\n",
                file, counts[0], counts[1], counts[2], mergesAtTolerance(project, 0));
    return 0;
}

bool readDump(const char* file, std::vector<long>& counts, std::vector<double>& values) {
    FILE* in = std::fopen(file, "rb");
    if (!in) return false;
    counts.assign(3, 0);
    bool ok = std::fread(counts.data(), sizeof(long), 3, in) == 3;
    const long n = counts[0] * (counts[1] + counts[2]) + 5;
    values.assign(ok ? n : 0, 0.0);
    ok = ok && std::fread(values.data(), sizeof(double), n, in) == static_cast<std::size_t>(n);
    std::fclose(in);
    return ok;
}

// Differences beyond 1e-6 (h, mg/L or percent) are counted; the largest are located.
int check(const char* fileA, const char* fileB) {
    std::vector<long> ca, cb;
    std::vector<double> a, b;
    if (!readDump(fileA, ca, a) || !readDump(fileB, cb, b) || ca != cb) {
        std::fprintf(stderr, "unreadable or different dumps\n");
        return 2;
    }
    const long periods = ca[0], nodes = ca[1], links = ca[2];
    double worst[2] = {0.0, 0.0};
    long where[2][2] = {{-1, -1}, {-1, -1}};
    long beyond[2] = {0, 0};
    for (long k = 0; k < periods; ++k) {
        for (long i = 0; i < nodes + links; ++i) {
            const long at = k * (nodes + links) + i;
            const int kind = i < nodes ? 0 : 1;
            const double d = std::fabs(a[at] - b[at]);
            if (d > 1e-6) ++beyond[kind];
            if (d > worst[kind]) {
                worst[kind] = d;
                where[kind][0] = k;
                where[kind][1] = kind == 0 ? i : i - nodes;
            }
        }
    }
    std::printf("nodes: largest difference %.3g (period %ld, node %ld), %ld beyond 1e-6\n",
                worst[0], where[0][0], where[0][1], beyond[0]);
    std::printf("links: largest difference %.3g (period %ld, link %ld), %ld beyond 1e-6\n",
                worst[1], where[1][0], where[1][1], beyond[1]);
    const char* names[5] = {"initial", "in", "out", "reacted", "final"};
    double worstBalance = 0.0;
    const long base = periods * (nodes + links);
    for (int j = 0; j < 5; ++j) {
        const double x = a[base + j], y = b[base + j];
        const double scale = std::max(std::fabs(x), std::fabs(y));
        const double rel = scale > 0.0 ? std::fabs(x - y) / scale : 0.0;
        worstBalance = std::max(worstBalance, rel);
        std::printf("  mass %-8s %.17g %.17g  relative %.3g\n", names[j], x, y, rel);
    }
    const bool same = beyond[0] == 0 && beyond[1] == 0 && worstBalance <= 1e-9;
    std::printf("%s\n", same ? "SAME" : "DIFFERENT");
    return same ? 0 : 1;
}

void printDays(const RunResult& r) {
    for (std::size_t d = 0; d < r.daySeconds.size(); ++d)
        std::printf("%s%.2f", d ? ", " : "", r.daySeconds[d]);
}

int timeOne(const std::string& path, const std::string& model, int days, int qualStep) {
    Project project;
    if (!setUp(project, path, model, days * 86400, qualStep)) return 1;
    const RunResult r = run(project);
    std::printf("%s %s: %.2f s, %d steps; days: ", path.c_str(), model.c_str(), r.seconds,
                r.qualitySteps);
    printDays(r);
    std::printf("\n");
    return 0;
}

struct Row {
    const char* file;
    int days;
    int qualStep; // 0: the file's own
};

int table(const std::string& folder, const std::string& only) {
    const std::string repro = folder + "/../repro/";
    const Row rows[] = {{"c-town.inp", 7, 60},
                        {"richmond.inp", 7, 60},
                        {"l-town.inp", 14, 60},
                        {"tanks-week.inp", 7, 300},
                        {"tanks-week.inp", 7, 0}};
    std::printf("| network | quality step | hydraulics only | AGE | TRACE | CHEMICAL | day 2, "
                "day 7 with AGE (s) | day 7 / day 2 |\n|---|---|---|---|---|---|---|---|\n");
    for (const Row& row : rows) {
        if (!only.empty() && only != row.file + std::string(":") + std::to_string(row.qualStep))
            continue;
        const std::string path =
            (std::strcmp(row.file, "tanks-week.inp") == 0 ? repro : folder + "/") + row.file;
        double seconds[4] = {0, 0, 0, 0};
        RunResult age;
        const char* models[4] = {"NONE", "AGE", "TRACE", "CHEM"};
        int step = row.qualStep;
        for (int m = 0; m < 4; ++m) {
            Project project;
            if (!setUp(project, path, models[m], row.days * 86400, row.qualStep)) return 1;
            step = project.getNetwork()->option(Options::QUAL_STEP);
            const RunResult r = run(project);
            seconds[m] = r.seconds;
            if (m == 1) age = r;
        }
        const double day2 = age.daySeconds.size() > 1 ? age.daySeconds[1] : 0.0;
        const double day7 = age.daySeconds.size() > 6 ? age.daySeconds[6] : 0.0;
        std::printf("| %s (%d days) | %d s | %.2f s | %.2f s (%.2fx) | %.2f s (%.2fx AGE) | "
                    "%.2f s (%.2fx AGE) | %.2f, %.2f | %.2f |\n",
                    row.file, row.days, step, seconds[0], seconds[1], seconds[1] / seconds[0],
                    seconds[2], seconds[2] / seconds[1], seconds[3], seconds[3] / seconds[1], day2,
                    day7, day2 > 0.0 ? day7 / day2 : 0.0);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "table")
        return table(argc > 2 ? argv[2] : "../shared/networks", argc > 3 ? argv[3] : "");
    if (command == "time" && argc >= 4)
        return timeOne(argv[2], argv[3], argc > 4 ? std::atoi(argv[4]) : 7,
                       argc > 5 ? std::atoi(argv[5]) : 0);
    if (command == "dump" && argc >= 6)
        return dump(argv[2], argv[3], argv[4], std::atoi(argv[5]),
                    argc > 6 ? std::atoi(argv[6]) : 0);
    if (command == "check" && argc == 4) return check(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: quality_bench table [folder [ROW]] | time NETWORK MODEL [DAYS [STEP]] "
                 "| dump FILE NETWORK MODEL HOURS [STEP] | check FILE FILE\n");
    return 2;
}
