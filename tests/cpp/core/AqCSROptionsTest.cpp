#include <gtest/gtest.h>

#include "../NetworkBuilder.h"
#include "AqCSROptions.h"
#include "CSRGraph.h"
#include "CSROptions.h"
#include "Network.h"
#include "Pipe.h"

namespace {

using AqNetwork::AqCSROptions;

// A pipe's length (internal units) loses its fraction toward zero; pumps and valves weigh 1
// whatever their length. A node's demand becomes a vertex weight scaled over the graph's nodes
// (the largest demand weighs a million), not a vertex size.
TEST(AqCSROptionsTest, LengthsAreTruncatedAndDemandsScaledIntoVertexWeights) {
    Network net;
    Node* a = testnet::addNode(net, Node::JUNCTION, "A");
    Node* b = testnet::addNode(net, Node::JUNCTION, "B");
    Node* c = testnet::addNode(net, Node::JUNCTION, "C");
    auto* pipe = static_cast<Pipe*>(testnet::addLink(net, Link::PIPE, "P", a, b));
    Link* pump = testnet::addLink(net, Link::PUMP, "U", a, b);
    Link* valve = testnet::addLink(net, Link::VALVE, "V", a, b);
    pipe->length = 123.9;

    AqCSROptions options;
    options.setNodeWeight(AqCSROptions::NodeWeight::DEMAND);
    options.setLinkWeight(AqCSROptions::LinkWeight::LENGTH);
    CSROptions engine;
    options.toEngineOptions(engine);
    EXPECT_FALSE(engine.useVertexWeights);
    EXPECT_FALSE(engine.useVertexSize);
    EXPECT_TRUE(engine.useDemandWeights);
    EXPECT_TRUE(engine.useLinkWeight);
    EXPECT_EQ(engine.linkWeight(pipe), 123);
    EXPECT_EQ(engine.linkWeight(pump), 1);
    EXPECT_EQ(engine.linkWeight(valve), 1);

    // 0.7 of 40 cfs is 17,500 millionths; none and a negative demand weigh 1.
    a->actualDemand = 40.0;
    b->actualDemand = 0.7;
    c->actualDemand = -1.5;
    const std::vector<int64_t> weights = demandWeights({a, b, c}, engine.vertexDemand);
    EXPECT_EQ(weights, (std::vector<int64_t>{1000000, 17500, 1}));
}

TEST(AqCSROptionsTest, NoWeightSwitchesTheWeightsOff) {
    Network net;
    Node* a = testnet::addNode(net, Node::JUNCTION, "A");
    Node* b = testnet::addNode(net, Node::JUNCTION, "B");
    auto* pipe = static_cast<Pipe*>(testnet::addLink(net, Link::PIPE, "P", a, b));
    pipe->length = 500.0;
    a->actualDemand = 9.0;

    AqCSROptions options;
    options.setNodeWeight(AqCSROptions::NodeWeight::DEMAND);
    options.setLinkWeight(AqCSROptions::LinkWeight::LENGTH);
    options.setNodeWeight(AqCSROptions::NodeWeight::NOWEIGHT);
    options.setLinkWeight(AqCSROptions::LinkWeight::NOWEIGHT);
    CSROptions engine;
    options.toEngineOptions(engine);
    EXPECT_FALSE(engine.useVertexSize);
    EXPECT_FALSE(engine.useDemandWeights);
    EXPECT_FALSE(engine.useLinkWeight);
    EXPECT_EQ(engine.linkWeight(pipe), 1);
    EXPECT_EQ(engine.vertexSize(a), 1);
}

} // namespace
