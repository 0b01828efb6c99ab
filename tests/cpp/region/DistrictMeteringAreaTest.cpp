/*
 * Checks how a network is cut into districts and how its graph is prepared for METIS. The district
 * tests load a network from text or from a shared file, call generateFromNetwork or
 * generateFromParent, and then examine the returned districts together with the regions and node
 * pointers left in the network. The graph tests compare two routes to a MetisGraph, one through
 * the CSRGraph of buildCSRGraph and one straight from a network view, and check both against
 * hand-worked arrays. Tests that need the shared networks skip themselves when a file is absent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "../NetworkBuilder.h"
#include "CSRGraph.h"
#include "DistrictMeteringArea.h"
#include "Link.h"
#include "MetisGraph.h"
#include "Network.h"
#include "NetworkPartitioner.h"
#include "Node.h"
#include "Pipe.h"
#include "RegionFixture.h"
#include "SubNetwork.h"

namespace {

// Two square loops of pipes joined by one pipe, A2-B1.
constexpr const char* TWO_LOOPS = R"([JUNCTIONS]
A1 0
A2 0
A3 0
A4 0
B1 0
B2 0
B3 0
B4 0
[PIPES]
PA1 A1 A2 100 12 100
PA2 A2 A3 100 12 100
PA3 A3 A4 100 12 100
PA4 A4 A1 100 12 100
PB1 B1 B2 100 12 100
PB2 B2 B3 100 12 100
PB3 B3 B4 100 12 100
PB4 B4 B1 100 12 100
BRIDGE A2 B1 100 12 100
[COORDINATES]
A1 0 0
A2 10 0
A3 10 10
A4 0 10
B1 30 0
B2 40 0
B3 40 10
B4 30 10
)";

std::vector<std::string> namesOf(const std::vector<DistrictMeteringArea*>& districts) {
    std::vector<std::string> names;
    for (const auto* d : districts) names.push_back(d->name);
    return names;
}

// Each node of the network in exactly one of the districts.
void expectCover(const Network& net, const std::vector<DistrictMeteringArea*>& districts,
                 const std::string& what) {
    // Counting per node separates the two ways a cover can fail: a node in no district makes the
    // map smaller than the network, and a node in two districts gets a count of 2.
    std::unordered_map<const Node*, int> times;
    for (const auto* d : districts)
        for (const Node* n : d->nodes) ++times[n];
    EXPECT_EQ(times.size(), net.nodes().size()) << what;
    for (const auto& entry : times) EXPECT_EQ(entry.second, 1) << what << " " << entry.first->name;
}

// Links whose ends lie in different districts.
int edgeCut(const Network& net) {
    // Reads the district pointer on each node, so it is meaningful only after a generation has set
    // those pointers. Two nodes without a district compare equal and are not counted.
    int cut = 0;
    for (const Link* link : net.links())
        if (link->fromNode->districtMeteringArea != link->toNode->districtMeteringArea) ++cut;
    return cut;
}

// Bisection is the default method; a test that needs contiguous parts passes KWAY.
PartitionOptions parts(int64_t count, int32_t method = PartitionOptions::RB) {
    PartitionOptions options;
    options.method = method;
    options.count = count;
    return options;
}

// The fixture owns the loaded project, so the Network& from load() ends with the next load() or
// with the test.
class DistrictMeteringAreaTest : public RegionFixture {};

TEST_F(DistrictMeteringAreaTest, OnePartHoldsEveryNodeWithoutMetis) {
    Network& net = load(TWO_LOOPS);
    const auto made = DistrictMeteringArea::generateFromNetwork(net, CSROptions(), parts(1));
    ASSERT_EQ(namesOf(made), std::vector<std::string>{"DMA_LEVEL_1_0"});
    expectCover(net, made, "one part");
    std::vector<Point> bound;
    ASSERT_TRUE(made[0]->getBound(bound));
    // The hull of all eight nodes has four corners. A2 and B1 lie on its side at y = 0, A3 and B4
    // on its side at y = 10, so none of them is a corner.
    EXPECT_EQ(bound, (std::vector<Point>{{0, 0}, {40, 0}, {40, 10}, {0, 10}}));
    EXPECT_EQ(made[0]->level(), 1);
    EXPECT_EQ(net.findNode("B3")->districtMeteringArea, made[0]);
}

TEST_F(DistrictMeteringAreaTest, NoPartsMakeNoDistricts) {
    Network& net = load(TWO_LOOPS);
    // Nine is one more than the eight nodes, so it is refused like zero and a negative count.
    for (int64_t count : {0, -3, 9})
        EXPECT_TRUE(
            DistrictMeteringArea::generateFromNetwork(net, CSROptions(), parts(count)).empty())
            << count;
    // A refused count must also leave no region behind in the network.
    EXPECT_EQ(net.regionCount(), 0);
}

TEST_F(DistrictMeteringAreaTest, TwoLoopsSplitAtTheirBridge) {
    Network& net = load(TWO_LOOPS);
    const auto made = DistrictMeteringArea::generateFromNetwork(net, CSROptions(),
                                                                parts(2, PartitionOptions::KWAY));
    ASSERT_EQ(namesOf(made), (std::vector<std::string>{"DMA_LEVEL_1_0", "DMA_LEVEL_1_1"}));
    expectCover(net, made, "two loops");
    // Only BRIDGE may be cut. A split through a loop would cut at least two of its pipes, so a cut
    // of 1 proves that each loop stayed whole.
    EXPECT_EQ(edgeCut(net), 1);
}

TEST_F(DistrictMeteringAreaTest, SubDistrictsAreNamedByLevelPartAndRegionCount) {
    Network& net = load(TWO_LOOPS);
    const auto top = DistrictMeteringArea::generateFromNetwork(net, CSROptions(), parts(2));
    ASSERT_EQ(top.size(), 2u);
    const auto first =
        DistrictMeteringArea::generateFromParent(net, top[0], CSROptions(), parts(2));
    // The order of the two splits matters, because the names made here depend on the regions that
    // the first split added.
    const auto second =
        DistrictMeteringArea::generateFromParent(net, top[1], CSROptions(), parts(2));
    std::vector<std::string> all;
    for (const Region* r : net.regions()) all.push_back(r->name);
    // A sub-district's last number is the region count just before it is added. With the two top
    // districts present the first child gets 2, and the later ones 3, 4 and 5. The part number
    // starts again at 0 for each parent.
    EXPECT_EQ(all,
              (std::vector<std::string>{"DMA_LEVEL_1_0", "DMA_LEVEL_1_1", "DMA_LEVEL_2_0_2",
                                        "DMA_LEVEL_2_1_3", "DMA_LEVEL_2_0_4", "DMA_LEVEL_2_1_5"}));
    EXPECT_EQ(top[0]->children(), first);
    EXPECT_EQ(top[1]->children(), second);
    for (const auto* d : first) EXPECT_EQ(d->level(), 2);
    // The parent keeps its own nodes; the children divide them.
    EXPECT_EQ(first[0]->nodes.size() + first[1]->nodes.size(), top[0]->nodes.size());
}

TEST_F(DistrictMeteringAreaTest, ATakenNameGetsTheSmallestFreeNumber) {
    Network& net = load(TWO_LOOPS);
    DistrictMeteringArea::generateFromNetwork(net, CSROptions(), parts(1));
    const auto again = DistrictMeteringArea::generateFromNetwork(net, CSROptions(), parts(1));
    // The first district stays in the network and holds DMA_LEVEL_1_0, so the second run appends
    // _1.
    EXPECT_EQ(namesOf(again), std::vector<std::string>{"DMA_LEVEL_1_0_1"});
}

TEST_F(DistrictMeteringAreaTest, ParentWithoutReadableNodesGivesNothing) {
    Network& net = load(TWO_LOOPS);
    // A region just added has neither nodes nor a bound, so there is nothing to divide. The cast
    // below relies on the type given here.
    ASSERT_TRUE(net.addElement(Element::REGION, Region::DISTRICT_METERING, "EMPTY"));
    auto* empty = static_cast<DistrictMeteringArea*>(net.findRegion("EMPTY"));
    EXPECT_TRUE(
        DistrictMeteringArea::generateFromParent(net, empty, CSROptions(), parts(2)).empty());
    EXPECT_TRUE(
        DistrictMeteringArea::generateFromParent(net, nullptr, CSROptions(), parts(2)).empty());
}

// K-way parts must be contiguous, which a graph in pieces cannot give; bisection can.
TEST_F(DistrictMeteringAreaTest, KwayRefusesAGraphInPieces) {
    // The appended section adds a ninth node with no pipe, which makes the graph two pieces.
    Network& net = load(std::string(TWO_LOOPS) + "[JUNCTIONS]\nLONE 0\n");
    EXPECT_TRUE(DistrictMeteringArea::generateFromNetwork(net, CSROptions(),
                                                          parts(2, PartitionOptions::KWAY))
                    .empty());
    const auto rb = DistrictMeteringArea::generateFromNetwork(net, CSROptions(), parts(2));
    ASSERT_EQ(rb.size(), 2u);
    expectCover(net, rb, "bisection");
}

TEST(CSRGraphTest, RowsWeightsAndAnIsolatedVertex) {
    Network net;
    Node* a = testnet::addNode(net, Node::JUNCTION, "A");
    Node* b = testnet::addNode(net, Node::JUNCTION, "B");
    testnet::addNode(net, Node::JUNCTION, "LONE");
    Link* pipe = testnet::addLink(net, Link::PIPE, "P", a, b);
    // The cast in linkWeight cuts the fraction off, so 123.9 becomes the weight 123.
    static_cast<Pipe*>(pipe)->length = 123.9;
    testnet::addLink(net, Link::VALVE, "V", a, b);
    CSROptions options;
    options.useLinkWeight = true;
    options.linkWeight = [](Link* l) -> int64_t {
        return l->type() == Link::PIPE ? static_cast<int64_t>(static_cast<Pipe*>(l)->length) : 1;
    };
    const CSRGraph g = buildCSRGraph(net, options);
    EXPECT_EQ(g.nvtxs, 3);
    // Vertex i owns the entries from xadj[i] up to but not including xadj[i + 1]. LONE has 4 to 4,
    // an empty row.
    EXPECT_EQ(g.xadj, (std::vector<int64_t>{0, 2, 4, 4}));
    // Each link is entered once at either end, and the pipe and the valve stay separate entries
    // here.
    EXPECT_EQ(g.adjncy, (std::vector<int64_t>{1, 1, 0, 0}));
    EXPECT_EQ(g.adjwgt, (std::vector<int64_t>{123, 1, 123, 1}));
    EXPECT_EQ(g.vwgt, (std::vector<int64_t>{1, 1, 1}));

    // METIS gets one edge of weight 124 for the two parallel links.
    MetisGraph m;
    ASSERT_TRUE(m.assign(g));
    EXPECT_EQ(m.xadj, (std::vector<idx_t>{0, 1, 2, 2}));
    EXPECT_EQ(m.adjncy, (std::vector<idx_t>{1, 0}));
    EXPECT_EQ(m.adjwgt, (std::vector<idx_t>{124, 124}));
    // LONE cannot be reached from A or B.
    EXPECT_FALSE(m.isConnected());
}

TEST(MetisGraphTest, SelfLinksLeaveAndOutOfRangeWeightsRefuse) {
    CSRGraph g;
    g.nvtxs = 2;
    // Row 0 holds entries 0 and 1, row 1 holds entry 2.
    g.xadj = {0, 2, 3};
    g.adjncy = {0, 1, 0}; // vertex 0 has a link to itself
    // The 5 belongs to the self link and leaves with it; both -7 are raised to 1.
    g.adjwgt = {5, -7, -7};
    g.vwgt = {1, 1};
    g.vsize = {-4, 2};
    MetisGraph m;
    ASSERT_TRUE(m.assign(g));
    EXPECT_EQ(m.adjncy, (std::vector<idx_t>{1, 0}));
    EXPECT_EQ(m.adjwgt, (std::vector<idx_t>{1, 1})) << "edge weights are at least 1";
    EXPECT_EQ(m.vsize, (std::vector<idx_t>{0, 2})) << "sizes are at least 0";

    // The cases below need limit + 1 to fit in int64_t, so idx_t has to be the narrower type.
    const int64_t limit = static_cast<int64_t>(std::numeric_limits<idx_t>::max());
    struct Case {
        const char* what;
        std::vector<int64_t> adjwgt, vwgt, vsize;
    };
    // Each case breaks one bound and keeps the other arrays at values in range. The large edge
    // weights stand at entries 1 and 2, since entry 0 is the self link and would drop out. With a
    // 32-bit idx_t, limit / 2 + 1 is 1073741824; each fits alone, but two make 2147483648, one
    // above the limit.
    const Case cases[] = {
        {"edge weight", {1, limit + 1, 1}, {1, 1}, {1, 1}},
        {"sum of edge weights", {1, limit / 2 + 1, limit / 2 + 1}, {1, 1}, {1, 1}},
        {"vertex weight", {1, 1, 1}, {limit + 1, 1}, {1, 1}},
        {"sum of vertex weights", {1, 1, 1}, {limit, 1}, {1, 1}},
        {"sum of sizes", {1, 1, 1}, {1, 1}, {limit, limit}},
    };
    for (const Case& c : cases) {
        CSRGraph bad = g;
        bad.adjwgt = c.adjwgt;
        bad.vwgt = c.vwgt;
        bad.vsize = c.vsize;
        EXPECT_FALSE(m.assign(bad)) << c.what;
    }
    CSRGraph outside = g;
    // With two vertices the valid neighbours are 0 and 1, so 2 is the first one out of range.
    outside.adjncy = {0, 1, 2};
    EXPECT_FALSE(m.assign(outside)) << "neighbour beyond the last vertex";
}

// The graph made straight from a view equals the one copied from buildCSRGraph, for every
// setting of the weights: parallel links merged in first-seen order, self links left out,
// weights clamped, and the same refusals.
void expectSameGraph(const IRegionNetwork& view, const std::string& what) {
    const int64_t limit = static_cast<int64_t>(std::numeric_limits<idx_t>::max());
    struct Case {
        const char* what;
        bool vertexWeights, linkWeight, vertexSize;
        std::function<int64_t(Link*)> link;
        std::function<int64_t(Node*)> node;
    };
    // For indices from 0, the link weights run from -1 to 3 and the node values from -1 to 2, so
    // both include values to clamp. In the sum cases one value fits by itself: limit / 3 is
    // counted from both ends of a link, so two links already exceed the limit, and limit / 2
    // exceeds it at the third vertex.
    const Case cases[] = {
        {"unit weights", false, false, false, nullptr, nullptr},
        {"link weights by index", false, true, false,
         [](Link* l) -> int64_t { return l->index % 5 - 1; }, nullptr},
        {"vertex weights and sizes", true, false, true, nullptr,
         [](Node* n) -> int64_t { return n->index % 4 - 1; }},
        {"an edge weight too large", false, true, false,
         [limit](Link* l) -> int64_t { return l->index == 0 ? limit + 1 : 1; }, nullptr},
        {"edge weights summing too large", false, true, false,
         [limit](Link*) -> int64_t { return limit / 3; }, nullptr},
        {"vertex weights summing too large", true, false, false, nullptr,
         [limit](Node*) -> int64_t { return limit / 2; }},
    };
    for (const Case& c : cases) {
        CSROptions options;
        options.useVertexWeights = c.vertexWeights;
        options.useLinkWeight = c.linkWeight;
        options.useVertexSize = c.vertexSize;
        // An empty function leaves the option's own default in place.
        if (c.link) options.linkWeight = c.link;
        if (c.node) {
            options.vertexSize = c.node;
            // The lambda holds its own copy of the node function and returns a list of one weight
            // per vertex.
            options.vertexWeights = [f = c.node](Node* n, uint64_t) {
                return std::vector<int64_t>{f(n)};
            };
        }
        MetisGraph copied;
        MetisGraph direct;
        const bool copiedOk = copied.assign(buildCSRGraph(view, options));
        // Both routes must accept or both refuse; which of the two is expected is not stated. A
        // failed assertion leaves only this function, and the calling test goes on.
        ASSERT_EQ(direct.assign(view, options), copiedOk) << what << ": " << c.what;
        if (!copiedOk) continue;
        EXPECT_EQ(direct.nvtxs, copied.nvtxs) << what << ": " << c.what;
        EXPECT_EQ(direct.xadj, copied.xadj) << what << ": " << c.what;
        EXPECT_EQ(direct.adjncy, copied.adjncy) << what << ": " << c.what;
        EXPECT_EQ(direct.adjwgt, copied.adjwgt) << what << ": " << c.what;
        EXPECT_EQ(direct.vwgt, copied.vwgt) << what << ": " << c.what;
        EXPECT_EQ(direct.vsize, copied.vsize) << what << ": " << c.what;
    }
}

TEST(MetisGraphTest, GraphFromTheViewEqualsTheCopiedOne) {
    // Three parallel links between A and B (one listed B to A), a self link at B, a chain on
    // to D and a node without links.
    Network net;
    // Nodes are added in the order of the vertex numbers used in the expected arrays below: A is
    // 0, B 1, C 2, D 3 and LONE 4.
    Node* a = testnet::addNode(net, Node::JUNCTION, "A");
    Node* b = testnet::addNode(net, Node::JUNCTION, "B");
    Node* c = testnet::addNode(net, Node::JUNCTION, "C");
    Node* d = testnet::addNode(net, Node::JUNCTION, "D");
    testnet::addNode(net, Node::JUNCTION, "LONE");
    // Listing B-C before any A-B link makes C the first neighbour seen from B, which fixes the
    // order of B's row.
    testnet::addLink(net, Link::PIPE, "P1", b, c);
    testnet::addLink(net, Link::PIPE, "P2", a, b);
    testnet::addLink(net, Link::PIPE, "SELF", b, b);
    testnet::addLink(net, Link::PIPE, "P3", b, a);
    testnet::addLink(net, Link::PIPE, "P4", c, d);
    testnet::addLink(net, Link::PIPE, "P5", a, b);
    expectSameGraph(net, "fixture");
    // A is left out, so the A-B links have only one end in this part.
    const SubNetwork part({b, c, d});
    expectSameGraph(part, "fixture's part B C D");

    MetisGraph m;
    ASSERT_TRUE(m.assign(net, CSROptions()));
    EXPECT_EQ(m.xadj, (std::vector<idx_t>{0, 1, 3, 5, 6, 6}));
    // The rows are A: 1, B: 2 0, C: 1 3, D: 2. B's row starts with C because P1 comes first.
    EXPECT_EQ(m.adjncy, (std::vector<idx_t>{1, 2, 0, 1, 3, 2}));
    // The three A-B links of weight 1 merge into one edge of weight 3, seen from both ends.
    EXPECT_EQ(m.adjwgt, (std::vector<idx_t>{3, 1, 3, 1, 1, 1}));

    for (const char* file : SHARED_NETWORKS) {
        auto project = loadSharedNetwork(file);
        if (!project) GTEST_SKIP() << "no shared networks";
        expectSameGraph(*project->getNetwork(), file);
    }
}

// Every shared network cut by bisection into 2, 4 and 8 districts: each node in exactly one.
TEST(SharedNetworkDistricts, BisectionCoversEveryNodeOnce) {
    for (const char* file : SHARED_NETWORKS) {
        auto project = loadSharedNetwork(file);
        if (!project) GTEST_SKIP() << "no shared networks";
        Network& net = *project->getNetwork();
        for (int64_t count : {2, 4, 8}) {
            // Districts of the previous count are removed first, so that each count starts from a
            // network without regions.
            std::vector<Region*> removed;
            while (net.regionCount() > 0) net.removeRegion(net.region(0), removed);
            const auto made =
                DistrictMeteringArea::generateFromNetwork(net, CSROptions(), parts(count));
            ASSERT_EQ(made.size(), static_cast<std::size_t>(count)) << file;
            expectCover(net, made, std::string(file) + " " + std::to_string(count));
            // The edge cut is printed for information and is not checked.
            std::printf("%-13s %d districts: edge cut %d of %zu links\n", file,
                        static_cast<int>(count), edgeCut(net), net.links().size());
        }
    }
}

// Whether a district's nodes are joined by the links that lie wholly inside it.
bool connectedByItsOwnLinks(const DistrictMeteringArea& district) {
    if (district.nodes.empty()) return false;
    // Any node will do as the start, since links are followed in both directions.
    std::unordered_set<const Node*> reached = {*district.nodes.begin()};
    std::vector<const Node*> stack(reached.begin(), reached.end());
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        for (const Link* link : node->adjacentLinks()) {
            // For a self link this gives the node itself, which is already reached and so is not
            // pushed again.
            const Node* other = link->fromNode == node ? link->toNode : link->fromNode;
            // Membership is tested first, so a node outside the district never enters reached. The
            // insertion succeeds only once per node, which ends the walk on loops.
            if (district.nodes.count(const_cast<Node*>(other)) && reached.insert(other).second)
                stack.push_back(other);
        }
    }
    // The reached nodes are a subset of the district's, so equal sizes mean that none was missed.
    return reached.size() == district.nodes.size();
}

// The k-way cut keeps every district in one piece, as bisection does.
TEST(SharedNetworkDistricts, KWayDistrictsAreEachConnected) {
    for (const char* file : SHARED_NETWORKS) {
        auto project = loadSharedNetwork(file);
        if (!project) GTEST_SKIP() << "no shared networks";
        Network& net = *project->getNetwork();
        const auto made = DistrictMeteringArea::generateFromNetwork(
            net, CSROptions(), parts(8, PartitionOptions::KWAY));
        // A network in pieces would give an empty list and stop the test here.
        ASSERT_EQ(made.size(), 8u) << file;
        for (const auto* district : made)
            EXPECT_TRUE(connectedByItsOwnLinks(*district)) << file << " " << district->name;
    }
}

} // namespace
