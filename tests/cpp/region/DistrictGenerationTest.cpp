// Generations that cannot succeed say why before anything changes; demand weights balance the
// districts by demand; links without both ends are left out of the graphs; removed regions
// give their storage back and leave no node pointing at them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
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
#include "ServiceArea.h"

namespace {

PartitionOptions parts(int64_t count, int32_t method = PartitionOptions::RB) {
    PartitionOptions options;
    options.method = method;
    options.count = count;
    return options;
}

// A line of junctions J1 - J2 - ... - Jn, pipes of 100 ft, each node's demand from `demand`.
struct Line {
    Network net;
    std::vector<Node*> nodes;
    explicit Line(const std::vector<double>& demands) {
        for (std::size_t i = 0; i < demands.size(); ++i) {
            Node* node = testnet::addNode(net, Node::JUNCTION, "J" + std::to_string(i + 1));
            node->actualDemand = demands[i];
            nodes.push_back(node);
        }
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
            static_cast<Pipe*>(testnet::addLink(net, Link::PIPE, "P" + std::to_string(i + 1),
                                                nodes[i], nodes[i + 1]))
                ->length = 100.0;
    }
};

CSROptions byDemand() {
    CSROptions csr;
    csr.useDemandWeights = true;
    csr.vertexDemand = [](Node* node) { return node->actualDemand; };
    return csr;
}

double demandOf(const std::vector<Node*>& part) {
    double sum = 0.0;
    for (const Node* node : part) sum += node->actualDemand;
    return sum;
}

TEST(DistrictGenerationTest, EachRefusalNamesItsReason) {
    Line line({1, 1, 1, 1, 1, 1, 1, 1});
    testnet::addNode(line.net, Node::JUNCTION, "LONE");
    CSROptions heavy;
    heavy.useLinkWeight = true;
    heavy.linkWeight = [](Link*) -> int64_t { return int64_t{1} << 29; };
    struct Case {
        const char* what;
        CSROptions csr;
        PartitionOptions partition;
        std::string failure;
    };
    const Case cases[] = {
        {"no parts", CSROptions(), parts(0), "partition count 0 is not positive"},
        {"negative", CSROptions(), parts(-2), "partition count -2 is not positive"},
        {"too many", CSROptions(), parts(10), "partition count 10 is larger than the 9 nodes"},
        {"in pieces", CSROptions(), parts(2, PartitionOptions::KWAY),
         "the network is not connected: contiguous k-way parts do not exist"},
        {"heavy links", heavy, parts(2), "weights too large for the partitioner"},
    };
    for (const Case& c : cases) {
        const auto found = NetworkPartitioner::partition(line.net, c.csr, c.partition);
        EXPECT_TRUE(found.parts.empty()) << c.what;
        EXPECT_EQ(found.failure, c.failure) << c.what;
    }
    // Bisection does not need contiguous parts.
    EXPECT_EQ(NetworkPartitioner::partition(line.net, CSROptions(), parts(2)).parts.size(), 2u);
}

// As many parts as nodes: each node alone, without METIS (which would print on standard
// output and take long to find the same).
TEST(DistrictGenerationTest, AsManyPartsAsNodesGiveOneNodeEach) {
    Line line({1, 1, 1, 1, 1});
    for (int32_t method : {PartitionOptions::RB, PartitionOptions::KWAY}) {
        testing::internal::CaptureStdout();
        const auto found = NetworkPartitioner::partition(line.net, CSROptions(), parts(5, method));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_EQ(found.parts.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(found.parts[i], std::vector<Node*>{line.nodes[i]}) << method;
    }
}

TEST(DistrictGenerationTest, DemandWeightsFollowTheLargestDemand) {
    Line line({0.0, -3.0, 0.5, 2.0, 1.0});
    EXPECT_EQ(demandWeights(line.nodes, byDemand().vertexDemand),
              (std::vector<int64_t>{1, 1, 250000, 1000000, 500000}));
    Line still({0.0, 0.0, -1.0});
    EXPECT_EQ(demandWeights(still.nodes, byDemand().vertexDemand), (std::vector<int64_t>{1, 1, 1}));
    // Five thousand equal demands would weigh five billion: the scale shrinks to fit.
    Line many(std::vector<double>(5000, 2.0));
    const auto weights = demandWeights(many.nodes, byDemand().vertexDemand);
    int64_t sum = 0;
    for (int64_t w : weights) sum += w;
    EXPECT_LE(sum, DEMAND_WEIGHT_SUM_LIMIT);
    EXPECT_GT(sum, DEMAND_WEIGHT_SUM_LIMIT - 3 * 5000);
    EXPECT_EQ(weights.front(), weights.back());
}

// One node draws 40 of 40.7: it stands alone, however the line is cut. Where the demand sits in
// one half, the districts' demands differ by at most one node's.
TEST(DistrictGenerationTest, DemandWeightsBalanceTheDistrictsByDemand) {
    Line one({0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 40.0});
    Line half({0, 0, 0, 0, 10, 10, 10, 10});
    for (int32_t method : {PartitionOptions::RB, PartitionOptions::KWAY}) {
        const auto alone = NetworkPartitioner::partition(one.net, byDemand(), parts(2, method));
        ASSERT_EQ(alone.parts.size(), 2u) << alone.failure;
        std::vector<double> demands = {demandOf(alone.parts[0]), demandOf(alone.parts[1])};
        std::sort(demands.begin(), demands.end());
        EXPECT_NEAR(demands[0], 0.7, 1e-9) << method;
        EXPECT_NEAR(demands[1], 40.0, 1e-9) << method;

        const auto split = NetworkPartitioner::partition(half.net, byDemand(), parts(2, method));
        ASSERT_EQ(split.parts.size(), 2u) << split.failure;
        EXPECT_LE(std::abs(demandOf(split.parts[0]) - demandOf(split.parts[1])), 10.0) << method;

        // Without weights the line is cut in halves by node count.
        const auto plain = NetworkPartitioner::partition(one.net, CSROptions(), parts(2, method));
        ASSERT_EQ(plain.parts.size(), 2u);
        EXPECT_EQ(plain.parts[0].size() * plain.parts[1].size(), 16u) << method;
    }
}

TEST(DistrictGenerationTest, WeightsAboveAnEvenShareAreCappedAtIt) {
    MetisGraph graph;
    graph.vwgt = {1000, 10, 10, 10, 10};
    graph.capVertexWeights(2);
    EXPECT_EQ(graph.vwgt, (std::vector<idx_t>{40, 10, 10, 10, 10}));
    graph.vwgt = {500, 400, 30, 30};
    graph.capVertexWeights(3);
    EXPECT_EQ(graph.vwgt, (std::vector<idx_t>{60, 60, 30, 30}));
    graph.vwgt = {5, 4, 3};
    graph.capVertexWeights(2);
    EXPECT_EQ(graph.vwgt, (std::vector<idx_t>{5, 4, 3}));
}

// A link added before its ends are set, and one that names a single node, join nothing.
TEST(DistrictGenerationTest, LinksWithoutBothEndsAreLeftOut) {
    Line line({1, 1, 1, 1});
    ASSERT_TRUE(line.net.addElement(Element::LINK, Link::PIPE, "NONE"));
    ASSERT_TRUE(line.net.addElement(Element::LINK, Link::PIPE, "HALF"));
    Link* half = line.net.findLink("HALF");
    half->fromNode = line.nodes[0];
    line.nodes[0]->addLink(half);

    const CSRGraph csr = buildCSRGraph(line.net, CSROptions());
    EXPECT_EQ(csr.xadj, (std::vector<int64_t>{0, 1, 3, 5, 6}));
    MetisGraph graph;
    ASSERT_TRUE(graph.assign(line.net, CSROptions()));
    EXPECT_EQ(graph.adjncy, (std::vector<idx_t>{1, 0, 2, 1, 3, 2}));
    for (int32_t method : {PartitionOptions::RB, PartitionOptions::KWAY}) {
        const auto made =
            DistrictMeteringArea::generateFromNetwork(line.net, CSROptions(), parts(2, method));
        ASSERT_EQ(made.size(), 2u) << method;
        EXPECT_EQ(made[0]->nodes.size() + made[1]->nodes.size(), 4u);
    }
}

// A removed region's members let go of it at once; a node that still names it otherwise (a
// member taken out) does when the removed regions are destroyed, which happens once enough of
// them have gathered. Their storage then goes to the next regions made, so that regenerations
// do not grow the network.
TEST(DistrictGenerationTest, RemovedRegionsLeaveNoPointersAndGiveTheirStorageBack) {
    Line line({1, 1, 1, 1});
    Node* member = line.nodes[0];
    Node* former = line.nodes[1];
    ASSERT_TRUE(line.net.addElement(Element::REGION, Region::SERVICE, "SA"));
    Region* area = line.net.findRegion("SA");
    area->appendNode(member);
    area->appendNode(former);
    area->removeNode(former);
    std::vector<Region*> removed;
    ASSERT_TRUE(line.net.removeRegion(area, removed));
    EXPECT_EQ(removed, std::vector<Region*>{area});
    EXPECT_TRUE(member->serviceAreas.empty());
    EXPECT_EQ(former->serviceAreas, std::vector<ServiceArea*>{static_cast<ServiceArea*>(area)});

    std::vector<const Region*> pieces;
    for (int round = 0; round < 40; ++round) {
        const auto made =
            DistrictMeteringArea::generateFromNetwork(line.net, CSROptions(), parts(2));
        ASSERT_EQ(made.size(), 2u);
        for (DistrictMeteringArea* d : made) {
            if (round < 32)
                pieces.push_back(d);
            else
                EXPECT_NE(std::find(pieces.begin(), pieces.end(), d), pieces.end()) << round;
            ASSERT_TRUE(line.net.removeRegion(d, removed));
        }
        EXPECT_EQ(member->districtMeteringArea, nullptr);
    }
    EXPECT_TRUE(former->serviceAreas.empty());
    EXPECT_EQ(line.net.regionCount(), 0);
}

// A district tree removed from any of its levels: the district itself first, then the ones
// below it, deepest first; deep chains are walked along their child lists.
TEST(DistrictGenerationTest, RemovingADistrictOfADeepChainTakesTheChainBelowIt) {
    Network net;
    const int depth = 2000;
    std::vector<DistrictMeteringArea*> chain;
    for (int i = 0; i < depth; ++i) {
        ASSERT_TRUE(
            net.addElement(Element::REGION, Region::DISTRICT_METERING, "D" + std::to_string(i)));
        chain.push_back(static_cast<DistrictMeteringArea*>(net.regions().back()));
        if (i > 0) chain[i]->setParent(chain[i - 1]);
    }
    EXPECT_EQ(chain.back()->level(), depth);
    // The chain refuses to close on itself.
    chain[0]->setParent(chain.back());
    EXPECT_EQ(chain[0]->parent(), nullptr);
    EXPECT_TRUE(chain[10]->closesCycle(chain[1500]));
    EXPECT_FALSE(chain[1500]->closesCycle(chain[10]));
    EXPECT_TRUE(chain.back()->closesCycle(chain.back()));

    std::vector<Region*> removed;
    ASSERT_TRUE(net.removeRegion(chain[1000], removed));
    ASSERT_EQ(removed.size(), 1000u);
    EXPECT_EQ(removed[0], chain[1000]);
    EXPECT_EQ(removed[1], chain.back());
    EXPECT_EQ(removed.back(), chain[1001]);
    EXPECT_EQ(net.regionCount(), 1000);
    EXPECT_TRUE(chain[999]->children().empty());
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(net.region(i)->index, i);
    EXPECT_EQ(net.findRegion("D1500"), nullptr);
    EXPECT_EQ(net.findRegion("D999"), chain[999]);
    // However many went, they stay readable until the next removal: new regions do not take
    // their storage yet.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(
            net.addElement(Element::REGION, Region::DISTRICT_METERING, "N" + std::to_string(i)));
    EXPECT_EQ(removed.back()->name, "D1001");
    EXPECT_TRUE(removed.back()->isRemoved());
}

} // namespace
