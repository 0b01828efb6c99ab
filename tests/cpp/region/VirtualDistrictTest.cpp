/*
 * Builds small networks by hand and checks how nodes are shared out among chosen centres by path
 * length, both through the districts made from them and through the shortest-path assignment
 * called directly. The hand-built cases fix the details: order and naming, ties, links without
 * length, unreachable nodes and unusable centres. The last test runs over the shared networks and
 * compares district membership with a separate breadth-first walk that ignores lengths.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "../NetworkBuilder.h"
#include "Link.h"
#include "NearestSourceAssignment.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "RegionFixture.h"
#include "VirtualDistrict.h"

namespace {

class VirtualDistrictTest : public ::testing::Test {
protected:
    Node* node(const std::string& name) { return testnet::addNode(net, Node::JUNCTION, name); }
    // Only a link created as Link::PIPE may go through the cast below, since length is set through
    // Pipe.
    Link* pipe(const std::string& name, Node* a, Node* b, double length) {
        Link* link = testnet::addLink(net, Link::PIPE, name, a, b);
        static_cast<Pipe*>(link)->length = length;
        return link;
    }
    // GoogleTest builds a new fixture for each test, so node indexes start afresh and follow the
    // order of the node() calls.
    Network net;
};

TEST_F(VirtualDistrictTest, NodesJoinTheNearestCentre) {
    Node* a = node("A");
    Node* j = node("J");
    Node* b = node("B");
    pipe("P1", a, j, 100);
    // J is 100 from A and |-300| = 300 from B, so it joins A; with the sign kept, B would look
    // nearer.
    pipe("P2", j, b, -300); // lengths count by their size
    // The centres are passed as B, A but the districts come back as A, B. The number ending each
    // name is the position in the result: B has node index 2 and still gets 1.
    const auto made = VirtualDistrict::generateFromCenters(net, {b, a});
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->name, "VD_OF_NODE_A_0");
    EXPECT_EQ(made[1]->name, "VD_OF_NODE_B_1");
    EXPECT_EQ(made[0]->center(), a);
    EXPECT_EQ(made[0]->nodes, (std::unordered_set<Node*>{a, j}));
    EXPECT_EQ(made[1]->nodes, (std::unordered_set<Node*>{b}));
    EXPECT_EQ(j->virtualDistrict, made[0]);
}

TEST_F(VirtualDistrictTest, TiesGoToTheFirstCentreAndValvesAddNothing) {
    Node* a = node("A");
    Node* j = node("J");
    Node* b = node("B");
    Node* k = node("K");
    pipe("P1", a, j, 200);
    pipe("P2", j, b, 200);
    Link* valve = testnet::addLink(net, Link::VALVE, "V", b, k);
    (void)valve;
    // J is 200 from both centres and goes to A. K lies behind the valve at distance 0 from B, so
    // it joins B.
    const auto assignment = NearestSourceAssignment::nearestSourceAssignment(net, {a, b});
    ASSERT_EQ(assignment.size(), 2u);
    EXPECT_EQ(assignment[0].second, (std::unordered_set<Node*>{a, j}));
    EXPECT_EQ(assignment[1].second, (std::unordered_set<Node*>{b, k}));
    const auto distances = NearestSourceAssignment::shortestPathLengths(net, a);
    // 200 + 200 along the pipes, plus 0 for the valve.
    EXPECT_EQ(distances.at(k), 400.0);
}

TEST_F(VirtualDistrictTest, UnreachableNodesAndForeignCentresAreLeftOut) {
    Node* a = node("A");
    Node* j = node("J");
    Node* island = node("ISLAND");
    pipe("P1", a, j, 10);
    // The foreign centre's index is the island's, so only its network tells it apart.
    Network other;
    // F0 and F1 only take up indexes 0 and 1, so that F gets 2, the same as ISLAND.
    testnet::addNode(other, Node::JUNCTION, "F0");
    testnet::addNode(other, Node::JUNCTION, "F1");
    Node* foreign = testnet::addNode(other, Node::JUNCTION, "F");
    ASSERT_EQ(foreign->index, island->index);
    // The null and the foreign centre are dropped without an error, leaving A's district alone.
    const auto made = VirtualDistrict::generateFromCenters(net, {a, nullptr, foreign});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(made[0]->has(island));
    EXPECT_EQ(island->virtualDistrict, nullptr);
    EXPECT_TRUE(VirtualDistrict::generateFromCenters(net, {}).empty());
}

// A centre reached from an earlier one at no distance belongs to that one and has no district.
TEST_F(VirtualDistrictTest, CentreBehindAPumpJoinsTheEarlierCentre) {
    Node* a = node("A");
    Node* b = node("B");
    testnet::addLink(net, Link::PUMP, "PU", a, b);
    const auto made = VirtualDistrict::generateFromCenters(net, {a, b});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->nodes, (std::unordered_set<Node*>{a, b}));
}

TEST(SharedNetworkVirtualDistricts, EveryConnectedNodeJoinsOneDistrict) {
    for (const char* file : SHARED_NETWORKS) {
        auto project = loadSharedNetwork(file);
        // The skip returns from the whole test, so the first network that fails to load also ends
        // the run for those after it.
        if (!project) GTEST_SKIP() << "no shared networks";
        Network& net = *project->getNetwork();
        // The reservoirs and tanks, and every hundredth junction, as centres.
        std::unordered_set<Node*> centres;
        for (Node* n : net.nodes())
            if (n->type() != Node::JUNCTION || n->index % 100 == 0) centres.insert(n);
        const auto made = VirtualDistrict::generateFromCenters(net, centres);

        // The nodes connected to any centre, found by a walk of their own.
        std::vector<bool> connected(net.nodes().size(), false);
        std::deque<Node*> queue(centres.begin(), centres.end());
        // Centres are marked before the walk starts, and other nodes as they are queued, so no
        // node enters the queue twice even where the network has loops.
        for (Node* c : centres) connected[static_cast<std::size_t>(c->index)] = true;
        while (!queue.empty()) {
            Node* n = queue.front();
            queue.pop_front();
            for (Link* l : n->adjacentLinks()) {
                Node* o = n->otherEndOf(l);
                if (connected[static_cast<std::size_t>(o->index)]) continue;
                connected[static_cast<std::size_t>(o->index)] = true;
                queue.push_back(o);
            }
        }
        std::unordered_map<const Node*, int> times;
        for (const auto* d : made)
            for (const Node* n : d->nodes) ++times[n];
        for (const Node* n : net.nodes()) {
            const auto found = times.find(n);
            const int count = found == times.end() ? 0 : found->second;
            // A count of 2 would mean overlapping districts, and 0 for a connected node would mean
            // it was left out.
            EXPECT_EQ(count, connected[static_cast<std::size_t>(n->index)] ? 1 : 0)
                << file << " " << n->name;
        }
        // The second number can be the smaller one, as a centre at no distance from an earlier one
        // gets no district.
        std::printf("%-13s %zu centres, %zu virtual districts\n", file, centres.size(),
                    made.size());
    }
}

} // namespace
