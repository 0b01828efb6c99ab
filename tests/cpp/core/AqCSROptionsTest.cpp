/*
 * Checks how the weight choices made on an AqCSROptions reach the engine's CSROptions. Both tests
 * follow the same path: build two junctions joined by links, choose the node and link weights,
 * hand them over with toEngineOptions, then ask the engine object for the weight of a single
 * element.
 */
#include <gtest/gtest.h>

#include "../NetworkBuilder.h"
#include "AqCSROptions.h"
#include "CSROptions.h"
#include "Network.h"
#include "Pipe.h"

namespace {

using AqNetwork::AqCSROptions;

// The partitioner takes whole weights: a pipe's length and a node's demand (internal units)
// lose their fraction toward zero; pumps and valves weigh 1 whatever their length.
TEST(AqCSROptionsTest, WeightsAreTheTruncatedLengthsAndDemands) {
    Network net;
    Node* a = testnet::addNode(net, Node::JUNCTION, "A");
    Node* b = testnet::addNode(net, Node::JUNCTION, "B");
    auto* pipe = static_cast<Pipe*>(testnet::addLink(net, Link::PIPE, "P", a, b));
    Link* pump = testnet::addLink(net, Link::PUMP, "U", a, b);
    Link* valve = testnet::addLink(net, Link::VALVE, "V", a, b);
    pipe->length = 123.9;

    AqCSROptions options;
    options.setNodeWeight(AqCSROptions::NodeWeight::DEMAND);
    options.setLinkWeight(AqCSROptions::LinkWeight::LENGTH);
    CSROptions engine;
    options.toEngineOptions(engine);
    // A demand choice turns on the vertex size, not the vertex weight, so the two switches differ
    // here.
    EXPECT_FALSE(engine.useVertexWeights);
    EXPECT_TRUE(engine.useVertexSize);
    EXPECT_TRUE(engine.useLinkWeight);
    EXPECT_EQ(engine.linkWeight(pipe), 123);
    EXPECT_EQ(engine.linkWeight(pump), 1);
    EXPECT_EQ(engine.linkWeight(valve), 1);

    struct Case {
        double demand; // cfs
        int64_t size;
    };
    // -1.5 tells truncation from rounding down: it gives -1, where a floor would give -2.
    const Case cases[] = {{2.7, 2}, {0.99, 0}, {-1.5, -1}, {40.0, 40}};
    for (const auto& c : cases) {
        // Set after toEngineOptions, so vertexSize has to read the demand at the call.
        a->actualDemand = c.demand;
        EXPECT_EQ(engine.vertexSize(a), c.size) << c.demand;
    }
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
    // Choosing NOWEIGHT after a real weight shows that it undoes the earlier choice.
    options.setNodeWeight(AqCSROptions::NodeWeight::NOWEIGHT);
    options.setLinkWeight(AqCSROptions::LinkWeight::NOWEIGHT);
    CSROptions engine;
    options.toEngineOptions(engine);
    EXPECT_FALSE(engine.useVertexSize);
    EXPECT_FALSE(engine.useLinkWeight);
    // Length 500 and demand 9 are passed over; an unweighted element counts as 1.
    EXPECT_EQ(engine.linkWeight(pipe), 1);
    EXPECT_EQ(engine.vertexSize(a), 1);
}

} // namespace
