#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "../NetworkBuilder.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "RegionFixture.h"
#include "ServiceArea.h"
#include "SupplyTracer.h"

namespace {

// Networks with hand-set flows: each link is given its flow (cfs, positive from its start
// node), each source its negative outflow.
class ServiceAreaTest : public ::testing::Test {
protected:
    Node* node(const std::string& name, int type = Node::JUNCTION) {
        return testnet::addNode(net, type, name);
    }
    Node* source(const std::string& name, double outflow) {
        Node* n = node(name, Node::RESERVOIR);
        n->outflow = outflow;
        return n;
    }
    Link* flow(const std::string& name, Node* from, Node* to, double q,
               int status = Link::LINK_OPEN) {
        Link* link = testnet::addLink(net, Link::PIPE, name, from, to);
        link->flow = q;
        link->status = status;
        return link;
    }
    Network net;
};

TEST_F(ServiceAreaTest, SharesFollowTheInflows) {
    Node* s1 = source("S1", -3);
    Node* s2 = source("S2", -1);
    Node* u1 = node("U1");
    Node* u2 = node("U2");
    Node* j = node("J");
    Node* idle = node("IDLE");
    Node* shut = node("SHUT");
    flow("P1", s1, u1, 3);
    flow("P2", u2, s2, -1); // given against its direction
    flow("P3", u1, j, 3);
    flow("P4", j, u2, -1);
    flow("P5", j, idle, 0);
    flow("P6", j, shut, 1e-6, Link::LINK_CLOSED);
    // A dead end that no source reaches, with the trickle a solver's tolerance leaves in it,
    // brings no source's water.
    flow("TRICKLE", node("DEAD"), j, 1e-7);

    const auto made = ServiceArea::generateFromNetwork(net);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->name, "SA_OF_NODE_S1_0");
    EXPECT_EQ(made[1]->name, "SA_OF_NODE_S2_1");
    EXPECT_EQ(made[0]->source(), s1);
    EXPECT_EQ(made[0]->nodes, (std::unordered_set<Node*>{s1, u1, j}));
    EXPECT_EQ(made[1]->nodes, (std::unordered_set<Node*>{s2, u2, j}));
    EXPECT_DOUBLE_EQ(j->supplyFractions.at(s1), 0.75);
    EXPECT_DOUBLE_EQ(j->supplyFractions.at(s2), 0.25);
    EXPECT_DOUBLE_EQ(u1->supplyFractions.at(s1), 1.0);
    EXPECT_EQ(j->serviceAreas, (std::vector<ServiceArea*>{made[0], made[1]}));
    EXPECT_TRUE(idle->serviceAreas.empty()) << "no flow";
    EXPECT_TRUE(shut->serviceAreas.empty()) << "closed link";

    // A second call adds new areas under new numbers; the nodes list only the latest.
    const auto again = ServiceArea::generateFromNetwork(net);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]->name, "SA_OF_NODE_S1_2");
    EXPECT_EQ(j->serviceAreas, (std::vector<ServiceArea*>{again[0], again[1]}));
}

// A draining tank fed by a reservoir supplies its own outflow beside what it passes on.
TEST_F(ServiceAreaTest, SourceFedByAnotherSourceCountsItsOwnOutflow) {
    Node* r = source("R", -2);
    Node* t = source("T", -1);
    Node* j = node("J");
    flow("IN", r, t, 2);
    flow("OUT", t, j, 3);
    SupplyTracer::traceSupply(net);
    EXPECT_NEAR(t->supplyFractions.at(r), 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(t->supplyFractions.at(t), 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(j->supplyFractions.at(r), 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(j->supplyFractions.at(t), 1.0 / 3.0, 1e-12);
}

// Round a loop of flow the fractions are the solution of every node's mixing equation at once
// (worked by hand: A = (S1 + C) / 2, B = (S2 + A) / 2, C = B), and the node below the loop
// takes the loop's water; nodes that no source reaches keep their old fractions.
TEST_F(ServiceAreaTest, FlowLoopsMixByTheirEquations) {
    Node* s1 = source("S1", -1);
    Node* s2 = source("S2", -1);
    Node* a = node("A");
    Node* b = node("B");
    Node* c = node("C");
    Node* below = node("BELOW");
    Node* unreached = node("UNREACHED");
    unreached->supplyFractions[s1] = 0.5;
    flow("P1", s1, a, 1);
    flow("P2", s2, b, 1);
    flow("AB", a, b, 1);
    flow("BC", b, c, 1);
    flow("CA", c, a, 1);
    flow("DOWN", c, below, 1);
    SupplyTracer::traceSupply(net);
    struct Case {
        Node* node;
        double fromS1;
    };
    for (const Case& k :
         {Case{a, 2.0 / 3.0}, Case{b, 1.0 / 3.0}, Case{c, 1.0 / 3.0}, Case{below, 1.0 / 3.0}}) {
        EXPECT_NEAR(k.node->supplyFractions.at(s1), k.fromS1, 1e-12) << k.node->name;
        EXPECT_NEAR(k.node->supplyFractions.at(s2), 1.0 - k.fromS1, 1e-12) << k.node->name;
    }
    EXPECT_EQ(unreached->supplyFractions.at(s1), 0.5);
}

// Two loops that feed each other, one of them with a source of its own fed by the other: the
// fractions satisfy every node's mixing equation.
TEST_F(ServiceAreaTest, NestedLoopsSatisfyEveryMixingEquation) {
    Node* r = source("R", -4);
    Node* t = source("T", -1);
    Node* a = node("A");
    Node* b = node("B");
    Node* c = node("C");
    Node* d = node("D");
    flow("RA", r, a, 4);
    flow("AB", a, b, 6);
    flow("BA", a, b, -2); // 2 from B back to A, given against its direction
    flow("BC", b, c, 5);
    flow("CB", c, b, 3);
    flow("CT", c, t, 2);
    flow("TD", t, d, 3);
    flow("DC", d, c, 1);
    SupplyTracer::traceSupply(net);
    // Each node's fraction of each source against the mean of its inflows.
    for (Node* n : {a, b, c, d, t}) {
        for (Node* s : {r, t}) {
            double in = 0.0, mixed = 0.0;
            for (const Link* link : n->adjacentLinks()) {
                const Node* up = nullptr;
                if (link->toNode == n && link->flow > 0) up = link->fromNode;
                if (link->fromNode == n && link->flow < 0) up = link->toNode;
                if (!up) continue;
                in += std::fabs(link->flow);
                const auto f = up->supplyFractions.find(const_cast<Node*>(s));
                mixed += std::fabs(link->flow) * (f == up->supplyFractions.end() ? 0.0 : f->second);
            }
            if (n->outflow < 0) in += -n->outflow; // a source's own supply...
            if (n == s) mixed += -n->outflow;      // ...is its own water
            EXPECT_NEAR(n->supplyFractions.at(s), mixed / in, 1e-12) << n->name << " " << s->name;
        }
        EXPECT_NEAR(n->supplyFractions.at(r) + n->supplyFractions.at(t), 1.0, 1e-12) << n->name;
    }
    EXPECT_GT(d->supplyFractions.at(r), 0.0);
}

// The booster pump with a return pipe of the issue: its loop only recirculates A's own water,
// so A, C and D all take R1 and R2 in the ratio of the flows in P1 and P2.
class PumpedLoop : public RegionFixture {};

TEST_F(PumpedLoop, TakesTheRatioOfItsInflows) {
    Network& pumped = load(R"(
[JUNCTIONS]
A 0 0
C 0 0
D 0 800
[RESERVOIRS]
R1 100
R2 99.5
[PIPES]
P1 R1 A 1000 12 100
P2 R2 A 1000 12 100
P3 C A 2000 8 100
P4 C D 1000 12 100
[PUMPS]
PU A C HEAD PC
[CURVES]
PC 1500 20
[OPTIONS]
Units GPM
)");
    int t = 0;
    ASSERT_EQ(project->initSolver(true), 0);
    ASSERT_EQ(project->runSolver(t), 0);
    const auto made = ServiceArea::generateFromNetwork(pumped);
    ASSERT_EQ(made.size(), 2u);
    Node* r1 = pumped.findNode("R1");
    Node* r2 = pumped.findNode("R2");
    const double q1 = pumped.findLink("P1")->flow;
    const double q2 = pumped.findLink("P2")->flow;
    for (const char* name : {"A", "C", "D"}) {
        const Node* n = pumped.findNode(name);
        EXPECT_NEAR(n->supplyFractions.at(r1), 0.589458, 1e-6) << name;
        EXPECT_NEAR(n->supplyFractions.at(r2), 0.410542, 1e-6) << name;
        EXPECT_NEAR(n->supplyFractions.at(r1), q1 / (q1 + q2), 1e-12) << name;
    }
}

// A closed link keeps the tiny flow of a closed link; whether closed for good or for a time, it
// brings no water to the node behind it.
TEST_F(ServiceAreaTest, ClosedLinksBringNoShare) {
    struct Case {
        const char* node;
        int status;
    };
    const Case cases[] = {{"SHUT", Link::LINK_CLOSED}, {"SHUT_FOR_NOW", Link::TEMP_CLOSED}};
    Node* s = source("S", -1);
    Node* j = node("J");
    flow("P", s, j, 1);
    for (const Case& c : cases) flow(std::string("TO_") + c.node, j, node(c.node), 1e-6, c.status);
    const auto made = ServiceArea::generateFromNetwork(net);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->nodes, (std::unordered_set<Node*>{s, j}));
    for (const Case& c : cases) {
        const Node* shut = net.findNode(c.node);
        EXPECT_TRUE(shut->serviceAreas.empty()) << c.node;
        EXPECT_EQ(shut->supplyFractions.count(s), 0u) << c.node;
    }
}

TEST_F(ServiceAreaTest, NoSourceNoArea) {
    Node* a = node("A");
    Node* b = node("B");
    flow("P", a, b, 1);
    EXPECT_TRUE(ServiceArea::generateFromNetwork(net).empty());
    EXPECT_EQ(net.regionCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Shared networks after their first solved time

// The directed graph of the flows in open links; nodes on a directed cycle or below one are
// those that remain after sources of no inflow are peeled off one by one.
std::vector<bool> onOrBelowAFlowCycle(const Network& net) {
    const std::size_t n = net.nodes().size();
    std::vector<std::vector<std::size_t>> down(n);
    std::vector<int> inflows(n, 0);
    for (const Link* link : net.links()) {
        if (link->status == Link::LINK_CLOSED || link->status == Link::TEMP_CLOSED) continue;
        if (link->flow == 0.0 || link->fromNode == link->toNode) continue;
        const Node* from = link->flow > 0 ? link->fromNode : link->toNode;
        const Node* to = link->flow > 0 ? link->toNode : link->fromNode;
        down[static_cast<std::size_t>(from->index)].push_back(static_cast<std::size_t>(to->index));
        ++inflows[static_cast<std::size_t>(to->index)];
    }
    std::vector<bool> left(n, true);
    std::deque<std::size_t> free;
    for (std::size_t i = 0; i < n; ++i)
        if (inflows[i] == 0) free.push_back(i);
    while (!free.empty()) {
        const std::size_t i = free.front();
        free.pop_front();
        left[i] = false;
        for (std::size_t j : down[i])
            if (--inflows[j] == 0) free.push_back(j);
    }
    return left;
}

TEST(SharedNetworkServiceAreas, FractionsOfEveryReachedNodeSumToOne) {
    for (const char* file : SHARED_NETWORKS) {
        auto project = loadSharedNetwork(file);
        if (!project) GTEST_SKIP() << "no shared networks";
        Network& net = *project->getNetwork();
        // The reader refuses lines of anytown, and a network loaded with faults is not run;
        // every other network must run, or the checks below would pass over nothing.
        if (std::string(file) == "anytown.inp") {
            EXPECT_NE(project->initSolver(true), 0) << file;
            continue;
        }
        int t = 0;
        ASSERT_EQ(project->initSolver(true), 0) << file;
        ASSERT_EQ(project->runSolver(t), 0) << file;
        const auto made = ServiceArea::generateFromNetwork(net);
        ASSERT_FALSE(made.empty()) << file;
        const std::vector<bool> cyclic = onOrBelowAFlowCycle(net);
        // Nodes on or below a cycle of flow as well: their fractions solve the mixing equations.
        int reached = 0, cycled = 0;
        for (const Node* node : net.nodes()) {
            if (node->serviceAreas.empty()) {
                EXPECT_GE(node->outflow, 0.0) << file << " source " << node->name;
                continue;
            }
            ++reached;
            if (cyclic[static_cast<std::size_t>(node->index)]) ++cycled;
            double sum = 0.0;
            for (const auto& entry : node->supplyFractions) sum += entry.second;
            EXPECT_NEAR(sum, 1.0, 1e-9) << file << " " << node->name;
        }
        // A node whose links carry nothing is in no area, unless it is a source itself.
        for (const Node* node : net.nodes()) {
            bool carries = node->outflow < 0.0;
            for (const Link* link : node->adjacentLinks())
                if (link->flow != 0.0 && link->status != Link::LINK_CLOSED &&
                    link->status != Link::TEMP_CLOSED)
                    carries = true;
            if (!carries) {
                EXPECT_TRUE(node->serviceAreas.empty()) << file << " " << node->name;
            }
        }
        std::printf("%-13s %zu service areas, %d of %zu nodes reached, %d on or below a cycle\n",
                    file, made.size(), reached, net.nodes().size(), cycled);
    }
}

} // namespace
