/*
 * Exercises nodes through the Node base interface: creation from a pool, adjacency, per-period
 * results, removal from regions, initialization, and the questions that matter to tanks. The first
 * test works on bare nodes made by Node::create; the others take their nodes from the fixture's
 * network, which starts out new in each test. Pipes enter through testnet::addLink, after which
 * both end nodes know them. Table-driven rows stream a key into the failure message to tell which
 * row failed.
 */
#include <algorithm>

#include "../NetworkBuilder.h"
#include "EpsResultStore.h"
#include "Link.h"
#include "MemPool.h"
#include "NodeFixture.h"
#include "QualSource.h"
#include "Region.h"

namespace {

TEST(NodeCreateTest, FactoryBuildsTheKindOfItsCode) {
    MemPool pool;
    struct Case {
        int code;
        bool built;
    };
    const Case cases[] = {{Node::JUNCTION, true},
                          {Node::TANK, true},
                          {Node::RESERVOIR, true},
                          {3, false},
                          {-1, false}};
    for (const Case& c : cases) {
        Node* node = Node::create(c.code, "N", &pool);
        // Stops the test on a mismatch, because the checks below would otherwise dereference null.
        // For codes 3 and -1 null is the expected answer, and the row ends at the continue.
        ASSERT_EQ(node != nullptr, c.built) << c.code;
        if (!node) continue;
        EXPECT_EQ(node->type(), c.code);
        EXPECT_EQ(node->name, "N");
        EXPECT_EQ(node->index, -1);
        EXPECT_TRUE(node->isActive());
        EXPECT_DOUBLE_EQ(node->x, -1e20);
        EXPECT_DOUBLE_EQ(node->y, -1e20);
        EXPECT_EQ(node->resultIndex, -1);
        EXPECT_TRUE(node->isIsolated());
        // The node was built from the pool, so it is destroyed in place by hand; delete would give
        // the heap memory that the heap did not hand out.
        node->~Node();
    }
    EXPECT_EQ(Node::create(Node::JUNCTION, "N", nullptr), nullptr);
}

class NodeTest : public NodeFixture {
protected:
    Link* addPipe(const std::string& name, Node* from, Node* to) {
        return testnet::addLink(net, Link::PIPE, name, from, to);
    }
};

TEST_F(NodeTest, Adjacency) {
    Junction* a = addJunction("A");
    Junction* b = addJunction("B");
    Junction* c = addJunction("C");
    Link* ab = addPipe("AB", a, b);
    Link* ca = addPipe("CA", c, a);
    Link* loop = addPipe("AA", a, a);

    a->addLink(ab); // already there
    // Three links, not four or five: the repeated AB is ignored, and the loop AA, though both its
    // ends are here, is listed once.
    EXPECT_EQ(a->adjacentLinks().size(), 3u);
    EXPECT_EQ(a->adjacentLinkList().size(), 3u);

    EXPECT_EQ(a->otherEndOf(ab), b);
    EXPECT_EQ(a->otherEndOf(ca), c);
    EXPECT_EQ(b->otherEndOf(ab), a);
    EXPECT_EQ(a->otherEndOf(loop), a);

    // The loop's far end is the node itself, which is no neighbour.
    std::unordered_set<Node*> expected = {b, c};
    EXPECT_EQ(a->neighbourSet(), expected);
    std::vector<Node*> list = a->neighbours();
    // Compared as a set, since the order of the list is not fixed here; the size check then
    // catches a neighbour listed twice, which the set would hide.
    EXPECT_EQ(std::unordered_set<Node*>(list.begin(), list.end()), expected);
    EXPECT_EQ(list.size(), 2u);

    Link* found = nullptr;
    EXPECT_TRUE(a->findLinkTo(c, found));
    EXPECT_EQ(found, ca);
    found = nullptr;
    EXPECT_FALSE(b->findLinkTo(c, found));
    EXPECT_EQ(found, nullptr);

    // Returns how many entries went: 1, then 0 once AB is gone. This changes A's side alone, so B
    // still holds AB and is not isolated until its own removeLink.
    EXPECT_EQ(a->removeLink(ab), 1);
    EXPECT_EQ(a->removeLink(ab), 0);
    EXPECT_EQ(a->adjacentLinks().size(), 2u);
    EXPECT_FALSE(b->isIsolated());
    EXPECT_EQ(b->removeLink(ab), 1);
    EXPECT_TRUE(b->isIsolated());
}

TEST_F(NodeTest, ResultGettersReadTheChosenPeriod) {
    Junction* node = addJunction("J1");
    NodeEpsRecord periods[2];
    periods[0].head = 1;
    periods[0].actualDemand = 2;
    periods[0].demandDeficit = 3;
    periods[0].outflow = 4;
    periods[0].quality = 5;
    periods[1].head = 10;
    periods[1].actualDemand = 20;
    periods[1].demandDeficit = 30;
    periods[1].outflow = 40;
    periods[1].quality = 50;
    node->results = {&periods[0], &periods[1]};

    struct Case {
        int index;
        double head, demand, deficit, outflow, quality;
    };
    // Two periods are stored, so indexes -1 and 2 lie just outside at either end and must read as
    // zeros.
    const Case cases[] = {
        {-1, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5}, {1, 10, 20, 30, 40, 50}, {2, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        node->resultIndex = c.index;
        EXPECT_DOUBLE_EQ(node->resultHead(), c.head) << c.index;
        EXPECT_DOUBLE_EQ(node->resultActualDemand(), c.demand) << c.index;
        EXPECT_DOUBLE_EQ(node->resultDemandDeficit(), c.deficit) << c.index;
        EXPECT_DOUBLE_EQ(node->resultOutflow(), c.outflow) << c.index;
        EXPECT_DOUBLE_EQ(node->resultQuality(), c.quality) << c.index;
    }
}

TEST_F(NodeTest, RemoveLeavesEveryActiveRegion) {
    // The order matters: DISTRICT_METERING comes second, and regions[1] is compared with the
    // node's own record at the end.
    const int kinds[] = {Region::WATER_DISTRIBUTION, Region::DISTRICT_METERING,
                         Region::PRESSURE_MANAGEMENT, Region::VIRTUAL, Region::SERVICE};
    std::vector<Region*> regions;
    for (int kind : kinds) {
        std::string name = "R" + std::to_string(kind);
        ASSERT_TRUE(net.addElement(Element::REGION, kind, name));
        regions.push_back(net.findRegion(name));
    }
    ASSERT_TRUE(net.addElement(Element::REGION, Region::SERVICE, "SA2"));
    Region* removedArea = net.findRegion("SA2");

    Junction* node = addJunction("J1");
    Junction* other = addJunction("J2");
    for (Region* region : regions) {
        region->appendNode(node);
        region->appendNode(other);
    }
    removedArea->appendNode(node);
    removedArea->remove(); // an inactive region is left alone

    node->remove();
    EXPECT_TRUE(node->isRemoved());
    for (Region* region : regions) {
        EXPECT_FALSE(region->has(node)) << region->name;
        EXPECT_TRUE(region->has(other)) << region->name;
    }
    EXPECT_TRUE(removedArea->has(node));
    // The node keeps its own record of where it was.
    EXPECT_EQ(node->districtMeteringArea, regions[1]);
    // The two are the SERVICE region from the list and SA2, both still recorded after the removal.
    EXPECT_EQ(node->serviceAreas.size(), 2u);
}

TEST_F(NodeTest, BaseInitializeServesReservoirs) {
    Reservoir* reservoir = addReservoir("R1");
    reservoir->elevation = 120;
    reservoir->initialQuality = 0.4;
    // Non-zero values are planted so that the zeros below can come from initialize alone.
    reservoir->actualDemand = 1;
    reservoir->outflow = 2;
    ASSERT_TRUE(QualSource::addSource(reservoir, QualSource::CONCEN, 1, nullptr));
    reservoir->initialize(&net);
    EXPECT_DOUBLE_EQ(reservoir->head, 120);
    EXPECT_DOUBLE_EQ(reservoir->quality, 0.4);
    EXPECT_DOUBLE_EQ(reservoir->qualSource->quality, 0.4);
    EXPECT_DOUBLE_EQ(reservoir->actualDemand, 0);
    EXPECT_DOUBLE_EQ(reservoir->outflow, 0);
    EXPECT_TRUE(reservoir->fixedGrade);
}

TEST_F(NodeTest, NonTanksAnswerTheTankQuestionsNeutrally) {
    Junction* junction = addJunction("J1");
    Reservoir* reservoir = addReservoir("R1");
    // The list type is spelled out because the two pointers differ in type, and a bare braced list
    // could not deduce one.
    for (Node* node : std::initializer_list<Node*>{junction, reservoir}) {
        EXPECT_FALSE(node->isFull()) << node->name;
        EXPECT_FALSE(node->isEmpty()) << node->name;
        EXPECT_FALSE(node->isClosed(1.0)) << node->name;
        EXPECT_FALSE(node->isReactive()) << node->name;
        EXPECT_DOUBLE_EQ(node->getVolume(), 0.0) << node->name;
        EXPECT_NO_THROW(node->validate()) << node->name;
    }
}

} // namespace
