/*
 * Checks how a region keeps two descriptions of itself, a boundary polygon and a set of member
 * nodes, and how either is worked out from the other. Small networks are built by hand through the
 * fixture's helpers, so expected outlines and member sets can be written out point by point.
 * Setting one description marks the other out of date, and several tests look at those flags
 * directly. Later tests cover the links between objects: service area lists on nodes, the tree of
 * metering districts, free names, and what is cleared when a node leaves the network.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "../NetworkBuilder.h"
#include "DistrictMeteringArea.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Region.h"
#include "ServiceArea.h"
#include "VirtualDistrict.h"

namespace {

using Polygon = std::vector<Point>;

// GoogleTest builds a new fixture for each test, so region and node names can be reused from one
// test to the next without clashing in the network.
class RegionTest : public ::testing::Test {
protected:
    // Looks the region up by name after adding it, since addElement only reports success. A failed
    // add is recorded but does not stop the test.
    Region* addRegion(int type, const std::string& name) {
        EXPECT_TRUE(net.addElement(Element::REGION, type, name));
        return net.findRegion(name);
    }
    Node* addNode(const std::string& name, double x, double y) {
        Node* node = testnet::addNode(net, Node::JUNCTION, name);
        node->x = x;
        node->y = y;
        return node;
    }
    Link* pipe(const std::string& name, Node* a, Node* b) {
        return testnet::addLink(net, Link::PIPE, name, a, b);
    }
    // The unit square N1 (0,0), N2 (1,0), N3 (1,1), N4 (0,1) with its four sides and one
    // diagonal N1-N3.
    void square() {
        n1 = addNode("N1", 0, 0);
        n2 = addNode("N2", 1, 0);
        n3 = addNode("N3", 1, 1);
        n4 = addNode("N4", 0, 1);
        pipe("S1", n1, n2);
        pipe("S2", n2, n3);
        pipe("S3", n3, n4);
        pipe("S4", n4, n1);
        pipe("D", n1, n3);
    }
    // Drops the result of getBound, so a bound that is out of date shows up here as an empty list.
    // Tests that care about success call getBound themselves.
    static Polygon boundOf(const Region* region) {
        Polygon points;
        region->getBound(points);
        return points;
    }

    Network net;
    // Null until square() runs; a test that uses these nodes must call it first.
    Node *n1 = nullptr, *n2 = nullptr, *n3 = nullptr, *n4 = nullptr;
};

// The position of each name in the list is its type number, so the order matters. Type 5 is the
// first number past the end and must be refused.
TEST_F(RegionTest, KindsAndTypeNames) {
    const char* names[] = {"DISTRIBUTION", "DMA", "PMA", "VIRTUAL", "SERVICE"};
    for (int type = 0; type < 5; ++type) {
        Region* region = addRegion(type, "R" + std::to_string(type));
        EXPECT_EQ(region->type(), type);
        EXPECT_EQ(region->typeName(), names[type]);
    }
    EXPECT_FALSE(net.addElement(Element::REGION, 5, "bad"));
}

// Each description is generated from the other, so with neither set both generators must report
// failure, even though the network has nodes.
TEST_F(RegionTest, NewRegionHasNeitherDescription) {
    square();
    Region* region = addRegion(Region::WATER_DISTRIBUTION, "W");
    Polygon points;
    std::unordered_set<Node*> members;
    EXPECT_FALSE(region->getBound(points));
    EXPECT_FALSE(region->getNodes(members));
    EXPECT_FALSE(region->generateBound(false));
    EXPECT_FALSE(region->generateNodes(net));
}

TEST_F(RegionTest, SetBoundDropsALastPointThatRepeatsTheFirst) {
    Region* region = addRegion(Region::WATER_DISTRIBUTION, "W");
    // Points compare equal when closer than 1e-8. The last point lies 1e-9 from the first and is
    // dropped, leaving four; at 1e-7, as in the next call, it counts as a corner of its own and
    // five remain.
    region->setBound({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1e-9}});
    EXPECT_EQ(boundOf(region).size(), 4u);
    region->setBound({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1e-7}});
    EXPECT_EQ(boundOf(region).size(), 5u);
    EXPECT_TRUE(region->nodesDirty);
    // An empty list only marks the bound out of date.
    region->setBound({});
    EXPECT_TRUE(boundOf(region).empty());
    // The stored points survive; getBound gives none because the bound is marked out of date.
    EXPECT_EQ(region->bound.size(), 5u);
}

TEST_F(RegionTest, SetBoundWithTheSameBoundKeepsTheFlags) {
    square();
    Region* region = addRegion(Region::WATER_DISTRIBUTION, "W");
    region->setBound({{0, 0}, {1, 0}, {1, 1}});
    // Appending a node turns the flags round: the nodes become current and the bound out of date.
    // Setting an equal bound must then change nothing, or the appended node would be marked stale.
    region->appendNode(n1);
    region->setBound({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_TRUE(region->boundDirty);
    EXPECT_FALSE(region->nodesDirty);
}

TEST_F(RegionTest, GenerateNodesWalksFromTheSeedAndKeepsTheInsideNodes) {
    square();
    // An unconnected node inside the bound is not found; a connected one outside is passed.
    Node* island = addNode("ISLAND", 1.4, 1.4);
    Node* outside = addNode("OUT", 5, 5);
    pipe("P", n3, outside);
    Region* region = addRegion(Region::WATER_DISTRIBUTION, "W");
    for (const Point& p : Polygon{{-0.5, -0.5}, {1.5, -0.5}, {1.5, 1.5}, {-0.5, 1.5}})
        region->appendToBound(p.x, p.y);
    // The seed is the node nearest the centre of the bounding box, here (0.5, 0.5). The corners of
    // the square lie about 0.71 away and ISLAND about 1.27, so the walk starts on the square.
    // Moving ISLAND closer to the centre would make it the seed and change the result.
    ASSERT_TRUE(region->generateNodes(net));
    EXPECT_EQ(region->nodes, (std::unordered_set<Node*>{n1, n2, n3, n4}));
    EXPECT_FALSE(region->has(island));
    // Found nodes get no back-pointers.
    EXPECT_EQ(n1->waterDistributionArea, nullptr);
}

TEST_F(RegionTest, OutlineOfASquareSkipsItsDiagonal) {
    square();
    Region* region = addRegion(Region::PRESSURE_MANAGEMENT, "P");
    region->setNodes({n1, n2, n3, n4});
    ASSERT_TRUE(region->generateBound(true));
    // Counter-clockwise, with the closing point not repeated. The outline starts at N2, unlike a
    // hull, which starts at the lowest point (0,0).
    const Polygon expected = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    EXPECT_EQ(boundOf(region), expected);
}

TEST_F(RegionTest, OutlineTracesAPendantOutAndBack) {
    square();
    Node* pendant = addNode("N5", 2, 0.5);
    pipe("S5", n2, pendant);
    Region* region = addRegion(Region::PRESSURE_MANAGEMENT, "P");
    region->setNodes({n1, n2, n3, n4, pendant});
    ASSERT_TRUE(region->generateBound(true));
    // Six points for five nodes: N2 at (1,0) comes twice, once on the way back from the pendant
    // and once on the way out to it.
    const Polygon expected = {{2, 0.5}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}};
    EXPECT_EQ(boundOf(region), expected);
}

TEST_F(RegionTest, OutlineLeavesOutNodesWithoutCoordinatesAndNeedsALink) {
    square();
    // Made without the fixture's addNode, so its coordinates are never set.
    Node* unplaced = testnet::addNode(net, Node::JUNCTION, "U");
    pipe("S6", n3, unplaced);
    Region* region = addRegion(Region::PRESSURE_MANAGEMENT, "P");
    region->setNodes({n1, n2, n3, n4, unplaced});
    ASSERT_TRUE(region->generateBound(true));
    EXPECT_EQ(boundOf(region).size(), 4u);

    Region* lonely = addRegion(Region::PRESSURE_MANAGEMENT, "L");
    lonely->setNodes({addNode("A", 5, 5), addNode("B", 6, 6)});
    EXPECT_FALSE(lonely->generateBound(true));
    // The hull needs no links; nodes without coordinates stay out of it too.
    Region* hull = addRegion(Region::PRESSURE_MANAGEMENT, "H");
    hull->setNodes({n1, n2, n3, unplaced});
    ASSERT_TRUE(hull->generateBound(false));
    EXPECT_EQ(boundOf(hull), (Polygon{{0, 0}, {1, 0}, {1, 1}}));
}

// Pipes on a small lattice overlap and run in the same directions, which can send the walk round
// a loop that never comes back to its first step: it must end all the same, with the outline or
// the hull.
TEST_F(RegionTest, OutlineWalkEndsOnOverlappingPipes) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 200; ++trial) {
        Network lattice;
        // Eight nodes share sixteen lattice places, so some may land on the same spot.
        std::uniform_int_distribution<int> coordinate(0, 3);
        std::vector<Node*> nodes;
        for (int i = 0; i < 8; ++i) {
            Node* n = testnet::addNode(lattice, Node::JUNCTION, "N" + std::to_string(i));
            n->x = coordinate(random);
            n->y = coordinate(random);
            nodes.push_back(n);
        }
        std::uniform_int_distribution<int> pick(0, 7);
        // Both ends are drawn independently, so a pipe may join a node to itself.
        for (int k = 0; k < 12; ++k)
            testnet::addLink(lattice, Link::PIPE, "P" + std::to_string(k), nodes[pick(random)],
                             nodes[pick(random)]);
        ASSERT_TRUE(lattice.addElement(Element::REGION, Region::PRESSURE_MANAGEMENT, "R"));
        Region* region = lattice.findRegion("R");
        region->setNodes(std::unordered_set<Node*>(nodes.begin(), nodes.end()));
        // A region has an outline exactly when some pipe joins two different nodes; self-loops do
        // not count. As all nodes are members, checking the whole network is enough.
        const bool linked = std::any_of(lattice.links().begin(), lattice.links().end(),
                                        [](const Link* l) { return l->fromNode != l->toNode; });
        EXPECT_EQ(region->generateBound(true), linked) << "trial " << trial;
    }
}

TEST_F(RegionTest, ServiceAreaJoinsEachNodesListOnce) {
    square();
    auto* area = static_cast<ServiceArea*>(addRegion(Region::SERVICE, "SA"));
    area->setNodes({n1, n2});
    // N1 and N2 are members already, so this call would list the area twice on them if joining did
    // not check first.
    area->setNodes({n1, n2, n3});
    EXPECT_EQ(n1->serviceAreas, std::vector<ServiceArea*>{area});
    EXPECT_EQ(n3->serviceAreas, std::vector<ServiceArea*>{area});
}

TEST_F(RegionTest, CanHaveTestsTheNodesPointAgainstTheBound) {
    square();
    Region* region = addRegion(Region::WATER_DISTRIBUTION, "W");
    EXPECT_FALSE(region->canHave(n1)) << "empty bound";
    // The bound spans x from -1 to 0.5, which takes in N1 at x = 0 and leaves out N2 at x = 1.
    region->setBound({{-1, -1}, {0.5, -1}, {0.5, 2}, {-1, 2}});
    EXPECT_TRUE(region->canHave(n1));
    EXPECT_FALSE(region->canHave(n2));
    EXPECT_FALSE(region->canHave(nullptr));
}

TEST_F(RegionTest, DistrictTreeRefusesCyclesAndListsEachChildOnce) {
    auto dma = [&](const char* name) {
        return static_cast<DistrictMeteringArea*>(addRegion(Region::DISTRICT_METERING, name));
    };
    DistrictMeteringArea* top = dma("TOP");
    DistrictMeteringArea* mid = dma("MID");
    DistrictMeteringArea* low = dma("LOW");
    DistrictMeteringArea* other = dma("OTHER");
    mid->setParent(top);
    low->setParent(mid);
    // Levels count from 1 at the root: TOP 1, MID 2, LOW 3.
    EXPECT_EQ(low->level(), 3);

    top->addChild(mid); // already listed: stays once
    EXPECT_EQ(top->children(), std::vector<DistrictMeteringArea*>{mid});
    top->setParent(low); // an ancestor cannot go below its descendant
    top->setParent(top);
    EXPECT_EQ(top->parent(), nullptr);
    EXPECT_TRUE(low->children().empty());

    // Moving a district leaves its former parent.
    other->addChild(mid);
    EXPECT_EQ(mid->parent(), other);
    EXPECT_TRUE(top->children().empty());
    EXPECT_EQ(other->children(), std::vector<DistrictMeteringArea*>{mid});
    // MID becomes a root at level 1 and keeps its own child, so LOW moves up from level 3 to 2.
    mid->setParent(nullptr);
    EXPECT_TRUE(other->children().empty());
    EXPECT_EQ(low->level(), 2);
}

TEST_F(RegionTest, FreeNameAppendsTheSmallestFreeNumber) {
    addRegion(Region::VIRTUAL, "VD");
    addRegion(Region::VIRTUAL, "VD_1");
    EXPECT_EQ(Region::freeName(net, "NEW"), "NEW");
    // VD and VD_1 are both taken, so the count goes on to 2; a name not in use comes back
    // unchanged.
    EXPECT_EQ(Region::freeName(net, "VD"), "VD_2");
}

TEST_F(RegionTest, RemovedNodeLeavesEveryRegionSourceCentreAndFraction) {
    square();
    auto* top = static_cast<DistrictMeteringArea*>(addRegion(Region::DISTRICT_METERING, "TOP"));
    auto* sub = static_cast<DistrictMeteringArea*>(addRegion(Region::DISTRICT_METERING, "SUB"));
    sub->setParent(top);
    top->setNodes({n1, n2, n3});
    // The order of these two calls matters: the later one leaves N1 pointing at SUB, so a removal
    // that followed only the node's own pointer would miss TOP.
    sub->setNodes({n1, n2}); // n1 names SUB only, yet TOP holds it too
    auto* area = static_cast<ServiceArea*>(addRegion(Region::SERVICE, "SA"));
    area->setSource(n1);
    area->setNodes({n1, n2});
    // The fractions are keyed by source node, so this entry on N2 refers to N1 and has to go with
    // it.
    n2->supplyFractions[n1] = 1.0;
    auto* centred = static_cast<VirtualDistrict*>(addRegion(Region::VIRTUAL, "VD"));
    centred->setCenter(n1);
    centred->setNodes({n1, n3});

    // From here on n1 serves only as a key for lookups and must not be dereferenced.
    net.removeNode(n1);
    EXPECT_FALSE(centred->has(n1));
    EXPECT_EQ(centred->center(), nullptr);
    EXPECT_FALSE(top->has(n1));
    EXPECT_FALSE(sub->has(n1));
    EXPECT_FALSE(area->has(n1));
    EXPECT_EQ(area->source(), nullptr);
    EXPECT_TRUE(n2->supplyFractions.empty());
}

} // namespace
