/*
 * Spreads a total demand over the junctions of a small network by pipe length, half of each pipe's
 * share going to either end, and compares the base demands with values worked out by hand. SetUp
 * builds the network anew for each test, so no test sees demands changed by another. The first
 * three tests go through a Region, where a pipe counts if both its ends are among the region's
 * nodes; the last one calls the same operation on the Network itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "../NetworkBuilder.h"
#include "DistrictMeteringArea.h"
#include "Junction.h"
#include "Link.h"
#include "Network.h"
#include "Pipe.h"

namespace {

// Two junctions J1 and J2 on a pipe of length 100, with a pipe of length 50 from J2 to a node
// outside the region and a tank T on a valve from J1.
class DemandAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        j1 = static_cast<Junction*>(testnet::addNode(net, Node::JUNCTION, "J1"));
        j2 = static_cast<Junction*>(testnet::addNode(net, Node::JUNCTION, "J2"));
        outside = static_cast<Junction*>(testnet::addNode(net, Node::JUNCTION, "OUT"));
        Node* tank = testnet::addNode(net, Node::TANK, "T");
        static_cast<Pipe*>(testnet::addLink(net, Link::PIPE, "P", j1, j2))->length = 100;
        static_cast<Pipe*>(testnet::addLink(net, Link::PIPE, "Q", j2, outside))->length = 50;
        testnet::addLink(net, Link::VALVE, "V", j1, tank);
        j1->primaryDemand.baseDemand = 1.0;
        // The list starts with a copy of the primary demand; after a distribution both must hold
        // the same value.
        j1->demands.push_back(j1->primaryDemand);
        j1->demands.push_back(j1->primaryDemand); // a second demand is left alone
        EXPECT_TRUE(net.addElement(Element::REGION, Region::DISTRICT_METERING, "D"));
        district = net.findRegion("D");
        // OUT is left out, so pipe Q crosses the border and must not count.
        district->setNodes({j1, j2, tank});
    }
    Network net;
    Junction *j1 = nullptr, *j2 = nullptr, *outside = nullptr;
    Region* district = nullptr;
};

TEST_F(DemandAllocationTest, AdditiveSpreadsByTheRegionsOwnPipes) {
    // Only P lies inside, so the rate is 10 / 100 = 0.1 and each end takes 50 * 0.1 = 5: J1 goes
    // from 1 to 6, J2 from 0 to 5.
    ASSERT_TRUE(district->additiveDistribute(10.0, {}));
    EXPECT_DOUBLE_EQ(j1->primaryDemand.baseDemand, 6.0);
    EXPECT_DOUBLE_EQ(j1->demands.front().baseDemand, 6.0);
    EXPECT_DOUBLE_EQ(j1->demands.back().baseDemand, 1.0);
    EXPECT_DOUBLE_EQ(j2->primaryDemand.baseDemand, 5.0);
    ASSERT_EQ(j2->demands.size(), 1u) << "an empty demand list receives the primary demand";
    EXPECT_DOUBLE_EQ(j2->demands.front().baseDemand, 5.0);
    EXPECT_DOUBLE_EQ(outside->primaryDemand.baseDemand, 0.0);
}

TEST_F(DemandAllocationTest, OverrideAndSkippedNodes) {
    // The half of the skipped J2 is not passed on: J1 still gets 5, which replaces its 1.
    ASSERT_TRUE(district->overrideDistribute(10.0, {j2}));
    EXPECT_DOUBLE_EQ(j1->primaryDemand.baseDemand, 5.0);
    EXPECT_DOUBLE_EQ(j1->demands.front().baseDemand, 5.0);
    EXPECT_DOUBLE_EQ(j2->primaryDemand.baseDemand, 0.0) << "skipped";
}

TEST_F(DemandAllocationTest, TinyTotalsAndStaleNodes) {
    // Overriding with so small a total succeeds but leaves J1 at 1, while adding it still gives J2
    // its half.
    EXPECT_TRUE(district->overrideDistribute(1e-8, {}));
    EXPECT_DOUBLE_EQ(j1->primaryDemand.baseDemand, 1.0);
    EXPECT_TRUE(district->additiveDistribute(1e-8, {}));
    EXPECT_DOUBLE_EQ(j2->primaryDemand.baseDemand, 0.5e-8);
    ASSERT_TRUE(net.addElement(Element::REGION, Region::DISTRICT_METERING, "STALE"));
    // A region without nodes has no pipe to spread 10 over, so this fails, yet a total of 0
    // succeeds.
    EXPECT_FALSE(net.findRegion("STALE")->additiveDistribute(10.0, {}));
    EXPECT_TRUE(net.findRegion("STALE")->overrideDistribute(0.0, {}));
}

TEST_F(DemandAllocationTest, TheWholeNetworkCountsEveryPipe) {
    ASSERT_TRUE(net.additiveDistribute(15.0, {}));
    // 15 over 150 of pipe: J1 takes half of P, J2 half of P and half of Q.
    EXPECT_DOUBLE_EQ(j1->primaryDemand.baseDemand, 6.0);
    EXPECT_DOUBLE_EQ(j2->primaryDemand.baseDemand, 7.5);
    EXPECT_DOUBLE_EQ(outside->primaryDemand.baseDemand, 2.5);
}

} // namespace
