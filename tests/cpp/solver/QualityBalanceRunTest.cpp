// A day of water quality without reactions conserves its mass on the benchmark networks and on
// the quality fixtures: seeded with 1 mg/L at the reservoirs and 0.5 mg/L in the tanks, run as a
// chemical and as a trace, what entered and was stored at the start equals what left and is
// stored at the end within 0.01 %.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>

#include "../../../bench/QualityBalanceSeed.h"
#include "Network.h"
#include "Project.h"

namespace {

namespace fs = std::filesystem;

using Param = std::tuple<std::string, bool>; // input file, traced

class QualityBalanceRunTest : public ::testing::TestWithParam<Param> {};

TEST_P(QualityBalanceRunTest, DayWithoutReactionsConservesMass) {
    const auto& [file, trace] = GetParam();
    if (!fs::exists(file)) GTEST_SKIP() << file << " is not available";
    Project project;
    // Some benchmark files hold a section the reader refuses; the rest is loaded by force.
    if (project.load(file) != 0) {
        ASSERT_EQ(project.forceLoad(file), 200);
    }
    Network& net = *project.getNetwork();
    quality_balance::seed(net, trace);
    ASSERT_EQ(project.initSolver(true), 0) << net.msgLog.str();
    int t = 0;
    int tstep = 0;
    do {
        ASSERT_EQ(project.runSolver(t), 0) << net.msgLog.str();
        ASSERT_EQ(project.advanceSolver(tstep), 0) << net.msgLog.str();
    } while (tstep > 0);
    EXPECT_EQ(t, 24 * 3600);

    const QualityMassBalance& b = net.qualBalance;
    const double supplied = b.initialMass + b.massIn;
    ASSERT_GT(supplied, 0.0);
    EXPECT_EQ(b.massReacted, 0.0);
    const double percent = (supplied - (b.massOut + b.finalMass)) * 100.0 / supplied;
    EXPECT_LT(std::fabs(percent), 0.01) << "percent imbalance " << percent;
}

std::vector<Param> runs() {
    std::vector<Param> params;
    // anytown.inp is left out: the reader refuses its tank and pump lines.
    for (const char* name : {"bwsn1", "c-town", "hanoi", "ky4", "l-town", "modena", "richmond"}) {
        for (bool trace : {false, true})
            params.emplace_back(std::string(NETWORKS_DIR) + "/" + name + ".inp", trace);
    }
    for (const char* name : {"pumped_loop", "pumped_zones", "traced_tank"}) {
        for (bool trace : {false, true})
            params.emplace_back(std::string(EXAMPLES_DIR) + "/quality/" + name + ".inp", trace);
    }
    return params;
}

std::string runName(const ::testing::TestParamInfo<Param>& info) {
    std::string name = fs::path(std::get<0>(info.param)).stem().string();
    for (char& c : name)
        if (c == '-') c = '_';
    return name + (std::get<1>(info.param) ? "_trace" : "_chemical");
}

INSTANTIATE_TEST_SUITE_P(NetworksAndFixtures, QualityBalanceRunTest, ::testing::ValuesIn(runs()),
                         runName);

} // namespace
