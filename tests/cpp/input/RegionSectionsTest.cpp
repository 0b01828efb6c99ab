#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "DistrictMeteringArea.h"
#include "Network.h"
#include "Node.h"
#include "Project.h"
#include "ReaderFixture.h"
#include "Region.h"
#include "ServiceArea.h"
#include "VirtualDistrict.h"

namespace {

// Three nodes and one region of every kind; a test appends the lines it is about.
constexpr const char* BASE = R"([JUNCTIONS]
N1 10
N2 20
[RESERVOIRS]
S1 100
[PIPES]
P1 S1 N1 100 12 100
P2 N1 N2 100 12 100
[REGION]
W1 DISTRIBUTION
D1 DMA
D2 DMA
PM1 PMA
VD1 VIRTUAL
SA1 SERVICE
)";

class RegionSectionsTest : public ReaderFixture {
protected:
    // The faults of BASE followed by the lines, as (code, token) pairs in file order.
    std::vector<std::pair<int, std::string>> faultsOf(const std::string& lines) {
        read(std::string(BASE) + lines);
        std::vector<std::pair<int, std::string>> list;
        for (const InputError* e : faults()) list.emplace_back(e->code, e->token);
        return list;
    }
    Region* region(const char* name) { return network->findRegion(name); }
    Node* node(const char* name) { return network->findNode(name); }
};

using Faults = std::vector<std::pair<int, std::string>>;

TEST_F(RegionSectionsTest, FaultyLinesGiveTheirCodes) {
    struct Case {
        const char* lines;
        Faults expected;
    };
    const Case cases[] = {
        {"[REGION]\nR9 dma\n", {{203, "dma"}}},
        {"[REGION]\nR9\n", {{203, ""}}},
        {"[REGION]\nW1 SERVICE\n", {}},
        // A further line of a region declared already is not read for a type.
        {"[REGION]\nW1 XYZ\n", {}},
        {"[BOUND]\nW1 5\n", {{202, ""}}},
        {"[BOUND]\nW1 5 x\n", {{206, "x"}}},
        {"[BOUND]\nW1 x 5\n", {{206, "x"}}},
        {"[BOUND]\nR9 1 2\n", {{205, "R9"}}},
        {"[BOUND]\nR9 1\n", {{205, "R9"}}},
        {"[DATA_NODE_OF_REGION]\nW1 N9\n", {{205, "N9"}}},
        {"[DATA_NODE_OF_REGION]\nW1\n", {{202, ""}}},
        {"[DATA_REGION_OF_NODE]\nN1 R9\n", {{205, "R9"}}},
        {"[DATA_REGION_OF_NODE]\nN9 W1\n", {{205, "N9"}}},
        {"[DATA_REGION_OF_NODE]\nN1 SA1 N9 0.5\n", {{205, "N9"}}},
        {"[DATA_REGION_OF_NODE]\nN1 SA1 S1 x\n", {{206, "x"}}},
        {"[DATA_REGION_OF_NODE]\nN1 SA1 S1 0.5x\n", {{206, "0.5x"}}},
        {"[DATA_REGION_OF_NODE]\nN9\n", {{205, "N9"}}},
        {"[DMA]\nD9 D1\n", {{205, "D9"}}},
        {"[DMA]\nD2 D9\n", {{205, "D9"}}},
        {"[SA]\nSA1 N9\n", {{205, "N9"}}},
        {"[SA]\nSA1\n", {{202, ""}}},
        {"[SA]\nR9\n", {{205, "R9"}}},
        {"[SA]\nW1 N9\n", {{205, "N9"}}},
        {"[VD]\nW1 N9\n", {{205, "N9"}}},
        {"[VD]\nVD1 N9\n", {{205, "N9"}}},
        {"[WDA]\nanything at all\n[PMA]\nx\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(faultsOf(c.lines), c.expected) << c.lines;
}

TEST_F(RegionSectionsTest, LinesFillTheRegions) {
    ASSERT_TRUE(faultsOf("[BOUND]\nW1 0 0\nW1 10 0\nW1 10 10\n"
                         "[DATA_NODE_OF_REGION]\nD1 N1\nD1 N2\n"
                         "[DATA_REGION_OF_NODE]\nN1 SA1 S1 0.25\nN2 SA1 S1\nN2 PM1\n"
                         "[DMA]\nD2 D1\nD2 W1\n[SA]\nSA1 S1\nW1 S1\n[VD]\nVD1 N2\n")
                    .empty())
        << log();
    std::vector<Point> bound;
    ASSERT_TRUE(region("W1")->getBound(bound));
    EXPECT_EQ(bound, (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}}));

    // Nodes and bound given by lines need no generation.
    std::unordered_set<Node*> members;
    ASSERT_TRUE(region("D1")->getNodes(members));
    EXPECT_EQ(members, (std::unordered_set<Node*>{node("N1"), node("N2")}));
    EXPECT_FALSE(region("D1")->boundDirty);
    EXPECT_EQ(node("N1")->districtMeteringArea, region("D1"));

    auto* area = static_cast<ServiceArea*>(region("SA1"));
    EXPECT_EQ(node("N1")->serviceAreas, std::vector<ServiceArea*>{area});
    EXPECT_EQ(node("N1")->supplyFractions.at(node("S1")), 0.25);
    EXPECT_TRUE(node("N2")->supplyFractions.empty()) << "three fields carry no supplier";
    EXPECT_FALSE(area->has(node("N1"))) << "the region's own set is not changed";
    EXPECT_EQ(node("N2")->pressureManagementArea, region("PM1"));

    auto* d1 = static_cast<DistrictMeteringArea*>(region("D1"));
    auto* d2 = static_cast<DistrictMeteringArea*>(region("D2"));
    EXPECT_EQ(d2->parent(), d1);
    EXPECT_EQ(d1->children(), std::vector<DistrictMeteringArea*>{d2});
    EXPECT_EQ(area->source(), node("S1"));
    EXPECT_EQ(static_cast<VirtualDistrict*>(region("VD1"))->center(), node("N2"));
}

// Every kind of region with bounds, nodes, sources, centres, fractions and a three-level
// district tree is read, written and read again unchanged.
class RegionRoundTrip : public ReaderFixture {};

constexpr const char* ROUND_TRIP = R"([JUNCTIONS]
N1 10
N2 20
N3 30
N4 40
[RESERVOIRS]
S1 100
[PIPES]
P1 S1 N1 100 12 100
P2 N1 N2 100 12 100
P3 N2 N3 100 12 100
P4 N3 N4 100 12 100
[COORDINATES]
S1 0 0
N1 1.5 0
N2 2.25 1.125
N3 3 0
N4 4.0625 -1
[REGION]
W1 DISTRIBUTION
TOP DMA
MID DMA
LOW DMA
PM1 PMA
VD1 VIRTUAL
SA1 SERVICE
[BOUND]
W1 -1 -2
W1 5 -2
W1 5 2
W1 -1 2
[DATA_NODE_OF_REGION]
TOP N1
TOP N2
TOP N3
MID N2
MID N3
LOW N3
PM1 N4
VD1 N1
VD1 N2
SA1 S1
SA1 N1
[DMA]
MID TOP
LOW MID
[SA]
SA1 S1
[VD]
VD1 N1
[DATA_REGION_OF_NODE]
N1 SA1 S1 0.7500
)";

struct RegionPicture {
    std::string name;
    std::string type;
    std::vector<Point> bound;
    std::vector<std::string> nodes;
    std::string parentSourceOrCentre;
};

std::vector<RegionPicture> pictureOf(const Network& net) {
    std::vector<RegionPicture> list;
    for (const Region* r : net.regions()) {
        RegionPicture p{r->name, r->typeName(), {}, {}, ""};
        r->getBound(p.bound);
        std::unordered_set<Node*> members;
        if (r->getNodes(members))
            for (Node* n : members) p.nodes.push_back(n->name);
        std::sort(p.nodes.begin(), p.nodes.end());
        const Element* extra = nullptr;
        if (r->type() == Region::DISTRICT_METERING)
            extra = static_cast<const DistrictMeteringArea*>(r)->parent();
        if (r->type() == Region::SERVICE) extra = static_cast<const ServiceArea*>(r)->source();
        if (r->type() == Region::VIRTUAL) extra = static_cast<const VirtualDistrict*>(r)->center();
        if (extra) p.parentSourceOrCentre = extra->name;
        list.push_back(p);
    }
    return list;
}

TEST_F(RegionRoundTrip, ReadWriteReadKeepsEveryRegion) {
    Project first;
    ASSERT_EQ(first.load(write(ROUND_TRIP)), 0) << first.getNetwork()->msgLog.str();
    ASSERT_TRUE(first.getNetwork()->findRegion("TOP")->generateBound(false));
    const std::string saved = (folder / "saved.inp").string();
    ASSERT_EQ(first.save(saved), 0);
    Project second;
    ASSERT_EQ(second.load(saved), 0) << second.getNetwork()->msgLog.str();

    const auto before = pictureOf(*first.getNetwork());
    const auto after = pictureOf(*second.getNetwork());
    ASSERT_EQ(before.size(), 7u);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].type, before[i].type) << before[i].name;
        EXPECT_EQ(after[i].bound, before[i].bound) << before[i].name;
        EXPECT_EQ(after[i].nodes, before[i].nodes) << before[i].name;
        EXPECT_EQ(after[i].parentSourceOrCentre, before[i].parentSourceOrCentre) << before[i].name;
    }
    // The bound of W1 was given and TOP's drawn; W1's nodes were found inside its bound after
    // the load.
    EXPECT_EQ(before[0].bound.size(), 4u);
    EXPECT_EQ(before[1].bound.size(), 3u);
    EXPECT_EQ(before[0].nodes, (std::vector<std::string>{"N1", "N2", "N3", "N4", "S1"}));
    EXPECT_EQ(
        static_cast<const DistrictMeteringArea*>(second.getNetwork()->findRegion("LOW"))->level(),
        3);

    Network& net = *second.getNetwork();
    Node* n1 = net.findNode("N1");
    EXPECT_DOUBLE_EQ(n1->supplyFractions.at(net.findNode("S1")), 0.75);
    EXPECT_EQ(n1->virtualDistrict, net.findRegion("VD1"));
    EXPECT_EQ(net.findNode("N3")->districtMeteringArea, net.findRegion("LOW"));
}

// A removed node leaves nothing behind that would stop the saved file from loading.
TEST_F(RegionRoundTrip, SavedFileLoadsAfterItsSourceAndCentreAreRemoved) {
    Project first;
    ASSERT_EQ(first.load(write(ROUND_TRIP)), 0);
    Network& net = *first.getNetwork();
    net.removeNode(net.findNode("S1"));
    net.removeNode(net.findNode("N1"));
    const std::string saved = (folder / "saved.inp").string();
    ASSERT_EQ(first.save(saved), 0);
    Project second;
    EXPECT_EQ(second.load(saved), 0) << second.getNetwork()->msgLog.str();
    EXPECT_EQ(static_cast<ServiceArea*>(second.getNetwork()->findRegion("SA1"))->source(), nullptr);
}

// Removed regions (a district with its whole tree below it, and a virtual district that its
// nodes still point at) are named nowhere in the saved file, which loads without them.
TEST_F(RegionRoundTrip, RemovedRegionsAreNotWritten) {
    Project first;
    ASSERT_EQ(first.load(write(ROUND_TRIP)), 0) << first.getNetwork()->msgLog.str();
    Network& net = *first.getNetwork();
    std::vector<Region*> removed;
    ASSERT_TRUE(net.removeRegion(net.findRegion("TOP"), removed));
    ASSERT_EQ(removed.size(), 3u);
    ASSERT_TRUE(net.removeRegion(net.findRegion("VD1"), removed));
    const std::string saved = (folder / "saved.inp").string();
    ASSERT_EQ(first.save(saved), 0);

    std::ifstream in(saved);
    std::vector<std::string> named;
    for (std::string token; in >> token;)
        if (token == "TOP" || token == "MID" || token == "LOW" || token == "VD1")
            named.push_back(token);
    EXPECT_TRUE(named.empty()) << named.size() << " names of removed regions, first "
                               << named.front();

    Project second;
    ASSERT_EQ(second.load(saved), 0) << second.getNetwork()->msgLog.str();
    std::vector<std::string> names;
    for (const RegionPicture& p : pictureOf(*second.getNetwork())) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"W1", "PM1", "SA1"}));
    EXPECT_EQ(second.getNetwork()->findNode("N3")->districtMeteringArea, nullptr);
    EXPECT_EQ(second.getNetwork()->findNode("N1")->virtualDistrict, nullptr);
}

} // namespace
