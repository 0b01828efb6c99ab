// Runs every shared benchmark network to its full duration and checks each solved time against
// the physics, worked out here from the equations and not through the engine's models: flow
// continuity at every junction and the head-loss law on every open pipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Emitter.h"
#include "Junction.h"
#include "Network.h"
#include "Pattern.h"
#include "Pipe.h"
#include "Project.h"

namespace {

namespace fs = std::filesystem;

constexpr double PI = 3.141592653589793;
constexpr double GRAVITY = 32.2; // ft/s^2
constexpr double MAX_RESISTANCE = 1e8;

// ---------------------------------------------------------------------------------------------
// Head-loss laws (ft, internal units), from the published formulas

// Darcy-Weisbach friction factor at Reynolds number re for relative roughness eps: laminar
// below 2000, Swamee-Jain from 4000, and between them the cubic that joins the two smoothly.
double frictionFactor(double re, double eps) {
    if (re <= 2000.0) return 64.0 / std::max(re, 1e-12);
    if (re >= 4000.0) {
        const double t = std::log10(eps / 3.7 + 5.74 / std::pow(re, 0.9));
        return 0.25 / (t * t);
    }
    const double y2 = eps / 3.7 + 5.74 / std::pow(4000.0, 0.9);
    const double y3 = -0.86859 * std::log(y2);
    const double fa = 1.0 / (y3 * y3);
    const double fb = (2.0 - 0.00514215 / (y2 * y3)) * fa;
    const double r = re / 2000.0;
    const double x1 = 7.0 * fa - fb;
    const double x2 = 0.128 - 17.0 * fa + 2.5 * fb;
    const double x3 = -0.128 + 13.0 * fa - 2.0 * fb;
    const double x4 = 0.032 - 3.0 * fa + 0.5 * fb;
    return x1 + r * (x2 + r * (x3 + r * x4));
}

double frictionLoss(const std::string& model, const Pipe& pipe, double q, double viscosity) {
    const double a = std::fabs(q);
    const double d = pipe.diameter;
    const double length = pipe.length;
    if (model == "H-W") {
        const double r = std::min(
            4.727 * length / std::pow(pipe.roughness, 1.852) / std::pow(d, 4.871), MAX_RESISTANCE);
        return r * std::pow(a, 1.852);
    }
    if (model == "C-M") {
        const double area = PI * d * d / 4.0;
        const double hydraulicRadius = d / 4.0;
        const double r = std::min(length * std::pow(pipe.roughness / 1.49 / area, 2.0) /
                                      std::pow(hydraulicRadius, 1.333),
                                  MAX_RESISTANCE);
        return r * a * a;
    }
    // D-W: h = f L/d v^2/(2g)
    const double area = PI * d * d / 4.0;
    const double v = a / area;
    const double re = v * d / viscosity;
    return frictionFactor(re, pipe.roughness / d) * length / d * v * v / (2.0 * GRAVITY);
}

double minorLoss(const Pipe& pipe, double q) {
    // K v^2 / 2g with v = q / (pi d^2 / 4), i.e. 8 K q^2 / (g pi^2 d^4). The system states the
    // factor 8 / (g pi^2) as 0.02517 (1/ft s^2); with fittings of K in the hundreds (bwsn1) the
    // last digit of that constant alone is worth several thousandths of a foot, so the checker
    // takes the stated factor.
    const double d = pipe.diameter;
    return 0.02517 * pipe.lossCoeff / std::pow(d, 4) * q * q;
}

// ---------------------------------------------------------------------------------------------
// What a junction should draw off

double patternFactor(const Pattern* pattern) { return pattern ? pattern->currentFactor() : 1.0; }

double expectedOutflow(const Network& net, const Junction& j) {
    const int index = net.option(Options::DEMAND_PATTERN);
    const Pattern* defaultPattern =
        (index >= 0 && index < net.count(Element::PATTERN)) ? net.pattern(index) : nullptr;
    const double multiplier = net.option(Options::DEMAND_MULTIPLIER);
    double total = 0.0;
    for (const Demand& demand : j.demands) {
        const Pattern* pattern = demand.timePattern ? demand.timePattern : defaultPattern;
        total += demand.baseDemand * multiplier * patternFactor(pattern);
    }
    const double p = j.head - j.elevation;
    if (j.emitter && p > 0.0) {
        total += j.emitter->flowCoeff * patternFactor(j.emitter->timePattern) *
                 std::pow(p, j.emitter->exponent);
    }
    return total;
}

// A pipe's leakage leaves through its pressurised junction ends, halved when both are.
void withdrawLeakage(const Link& link, std::vector<double>& inflow) {
    const Node* n1 = link.fromNode;
    const Node* n2 = link.toNode;
    const bool j1 = n1->type() == Node::JUNCTION;
    const bool j2 = n2->type() == Node::JUNCTION;
    const double p1 = n1->head - n1->elevation;
    const double p2 = n2->head - n2->elevation;
    const double share = (p1 * p2 > 0.0 && j1 && j2) ? link.leakage / 2.0 : link.leakage;
    if (p1 > 0.0 && j1) inflow[n1->index] -= share;
    if (p2 > 0.0 && j2) inflow[n2->index] -= share;
}

struct Worst {
    double continuity = 0.0; // cfs
    double headLoss = 0.0;   // ft
    std::string where;
};

void checkContinuity(Network& net, int t, Worst& worst) {
    std::vector<double> inflow(net.count(Element::NODE), 0.0);
    for (const Link* link : net.links()) {
        inflow[link->toNode->index] += link->flow;
        inflow[link->fromNode->index] -= link->flow;
        if (link->leakage > 0.0) withdrawLeakage(*link, inflow);
    }
    // Each junction balances within a millionth of the whole network's demand (and never needs
    // to beat the 1e-6 cfs that a closed link keeps).
    double totalDemand = 0.0;
    for (const Node* node : net.nodes())
        if (node->type() == Node::JUNCTION)
            totalDemand += std::fabs(expectedOutflow(net, *static_cast<const Junction*>(node)));
    const double limit = std::max(1e-6, 1e-6 * totalDemand);
    for (const Node* node : net.nodes()) {
        if (node->type() != Node::JUNCTION) continue;
        const auto* j = static_cast<const Junction*>(node);
        const double error = std::fabs(inflow[j->index] - expectedOutflow(net, *j));
        if (error > limit) {
            ADD_FAILURE() << "continuity at junction " << j->name << " at " << t << " s: off by "
                          << error << " cfs";
        }
        if (error > worst.continuity) worst.continuity = error;
    }
}

void checkHeadLoss(Network& net, int t, Worst& worst) {
    const std::string model = net.option(Options::HEADLOSS_MODEL);
    const double viscosity = net.option(Options::KIN_VISCOSITY);
    for (const Link* link : net.links()) {
        if (link->type() != Link::PIPE || link->status != Link::LINK_OPEN) continue;
        const auto* pipe = static_cast<const Pipe*>(link);
        // A check valve holding back reverse flow is a closed pipe, not a friction law.
        if (pipe->hasCheckValve && pipe->flow < 0.0) continue;
        const double q = pipe->flow;
        const double law =
            std::copysign(frictionLoss(model, *pipe, q, viscosity) + minorLoss(*pipe, q), q);
        const double drop = pipe->fromNode->head - pipe->toNode->head;
        const double error = std::fabs(drop - law);
        if (error > 0.001) {
            ADD_FAILURE() << "head loss in pipe " << pipe->name << " at " << t << " s: off by "
                          << error << " ft";
        }
        if (error > worst.headLoss) {
            worst.headLoss = error;
            worst.where = pipe->name;
        }
    }
}

class NetworkPhysicsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NetworkPhysicsTest, EveryTimeBalancesAndFollowsTheHeadLossLaw) {
    const fs::path path = fs::path(NETWORKS_DIR) / GetParam();
    if (!fs::exists(path)) GTEST_SKIP() << "no shared network " << path;
    Project project;
    // Two of the files carry lines the reader refuses (anytown's six-field tank lines and
    // trailing pump values, bwsn1's quality units); a forced load keeps everything else.
    const bool knownFaults =
        std::string(GetParam()) == "anytown.inp" || std::string(GetParam()) == "bwsn1.inp";
    ASSERT_EQ(project.forceLoad(path.string()), knownFaults ? 200 : 0);
    Network& net = *project.getNetwork();
    // Tight heads, and an unbalanced time must stop the run rather than pass unnoticed. The flow
    // tolerance stays at its default: the nodes that pressure valves hold must balance without
    // asking for it.
    net.options.setValueOption(Options::HEAD_TOLERANCE, 0.0001 * net.ucf(Units::LENGTH));
    net.options.setIndexOption(Options::IF_UNBALANCED, Options::STOP);
    const int code = project.initSolver(true);
    // anytown's refused pump lines leave its pumps without curves, so it cannot run at all.
    if (knownFaults && code == 200) GTEST_SKIP() << GetParam() << " has no usable pump data";
    ASSERT_EQ(code, 0) << net.msgLog.str();

    Worst worst;
    int t = 0;
    int tstep = 0;
    int times = 0;
    do {
        ASSERT_EQ(project.runSolver(t), 0) << "at " << t << " s\n" << net.msgLog.str();
        checkContinuity(net, t, worst);
        checkHeadLoss(net, t, worst);
        ++times;
        ASSERT_EQ(project.advanceSolver(tstep), 0);
        if (::testing::Test::HasFailure()) break;
    } while (tstep > 0);
    EXPECT_EQ(t, net.option(Options::TOTAL_DURATION)) << "the run reaches its full duration";
    RecordProperty("times", times);
    std::printf("%s: %d times, worst imbalance %.3g cfs, worst head-loss error %.3g ft (%s)\n",
                GetParam(), times, worst.continuity, worst.headLoss, worst.where.c_str());
}

INSTANTIATE_TEST_SUITE_P(SharedNetworks, NetworkPhysicsTest,
                         ::testing::Values("anytown.inp", "bwsn1.inp", "c-town.inp", "hanoi.inp",
                                           "ky4.inp", "l-town.inp", "modena.inp", "richmond.inp"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
