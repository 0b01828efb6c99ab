#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CSROptions.h"
#include "DistrictMeteringArea.h"
#include "Network.h"
#include "Node.h"
#include "PartitionOptions.h"
#include "Project.h"
#include "ReaderFixture.h"
#include "Region.h"
#include "RegionGeometry.h"
#include "ServiceArea.h"
#include "ValidatorFixture.h"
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

// Each read replaces the fixture's network, so a pointer got from region() or node() must not be
// kept across another call of faultsOf.
class RegionSectionsTest : public ReaderFixture {
protected:
    // The faults of BASE followed by the lines, as (code, token) pairs in file order.
    std::vector<std::pair<int, std::string>> faultsOf(const std::string& lines) {
        // The code returned by read is dropped, so an empty list means only that no line fault was
        // recorded; the pairs carry the verdict.
        read(std::string(BASE) + lines);
        std::vector<std::pair<int, std::string>> list;
        // Code and token are copied because the InputError objects belong to the network and go
        // away with it at the next read.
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
        // A parent that is the district or lies below it would close a cycle of parents.
        {"[DMA]\nD1 D1\n", {{205, "D1"}}},
        {"[REGION]\nD3 DMA\n[DMA]\nD1 D2\nD2 D3\nD3 D1\n", {{205, "D1"}}},
        {"[DMA]\nD1 D2\nD1 D2\nD2 D1\n", {{205, "D1"}}},
        {"[DMA]\nD1 D2\nD1 W1\nD2 D1\n", {{205, "D1"}}},
        // D1 leaves D2 for D3 first, so D2 may go below D1.
        {"[REGION]\nD3 DMA\n[DMA]\nD1 D2\nD1 D3\nD2 D1\n", {}},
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
    // Two lines name a region of another kind, "D2 W1" under [DMA] and "W1 S1" under [SA]. They
    // must pass without a fault, and the checks below show that they disturb nothing.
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
    // No line assigns N1 to D1 from the node's side, so this reference comes from the
    // [DATA_NODE_OF_REGION] line.
    EXPECT_EQ(node("N1")->districtMeteringArea, region("D1"));

    // The casts in this test are unchecked and rely on the types declared in BASE; changing a
    // region's type there makes them undefined behaviour.
    auto* area = static_cast<ServiceArea*>(region("SA1"));
    EXPECT_EQ(node("N1")->serviceAreas, std::vector<ServiceArea*>{area});
    EXPECT_EQ(node("N1")->supplyFractions.at(node("S1")), 0.25);
    EXPECT_TRUE(node("N2")->supplyFractions.empty()) << "three fields carry no supplier";
    EXPECT_FALSE(area->has(node("N1"))) << "the region's own set is not changed";
    EXPECT_EQ(node("N2")->pressureManagementArea, region("PM1"));

    auto* d1 = static_cast<DistrictMeteringArea*>(region("D1"));
    auto* d2 = static_cast<DistrictMeteringArea*>(region("D2"));
    // "D2 W1" came after "D2 D1", yet the parent is still D1, because W1 is not a district
    // metering area.
    EXPECT_EQ(d2->parent(), d1);
    EXPECT_EQ(d1->children(), std::vector<DistrictMeteringArea*>{d2});
    EXPECT_EQ(area->source(), node("S1"));
    EXPECT_EQ(static_cast<VirtualDistrict*>(region("VD1"))->center(), node("N2"));
}

// A [DMA] line that would close a cycle of parents is a faulty line: the load answers 200 and
// names it, a forced load keeps the other lines, and the validator faults the same line with
// the same message.
class DistrictCycleTest : public ValidatorFixture {};

TEST_F(DistrictCycleTest, LineClosingACycleIsRefusedByReaderAndValidator) {
    const std::string text = std::string(BASE) + "D3 DMA\n[DMA]\nD1 D2\nD2 D3\nD3 D1\nD2 D2\n";
    const std::string path = write(text);
    Project strict;
    EXPECT_EQ(strict.load(path), 200);
    const std::string log = strict.getNetwork()->msgLog.str();
    EXPECT_NE(log.find("UNDEFINED OBJECT D1 at following line of [DMA] section:\nD3 D1\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("UNDEFINED OBJECT D2 at following line of [DMA] section:\nD2 D2\n"),
              std::string::npos)
        << log;

    Project forced;
    EXPECT_EQ(forced.forceLoad(path), 200);
    Network& net = *forced.getNetwork();
    auto district = [&](const char* name) {
        return static_cast<DistrictMeteringArea*>(net.findRegion(name));
    };
    EXPECT_EQ(district("D1")->parent(), district("D2"));
    EXPECT_EQ(district("D2")->parent(), district("D3"));
    EXPECT_EQ(district("D3")->parent(), nullptr);
    EXPECT_EQ(district("D1")->level(), 3);

    const InpFileValidator::LineMessages messages = validatePath(path);
    auto lineOf = [&](const std::string& line) {
        return static_cast<uint64_t>(
            std::count(text.begin(), text.begin() + text.find(line), '\n') + 1);
    };
    EXPECT_EQ(messages,
              (InpFileValidator::LineMessages{{lineOf("D3 D1"), "UNDEFINED OBJECT D1\n"},
                                              {lineOf("D2 D2"), "UNDEFINED OBJECT D2\n"}}));
}

// The reader and the validator follow the same tree of parents, moves included: each faults
// the same lines of these [DMA] sections with the same word.
TEST_F(DistrictCycleTest, ReaderAndValidatorFaultTheSameLines) {
    const char* cases[] = {
        "D1 D2\nD1 D2\nD2 D1\n",
        "D1 D2\nD1 W1\nD2 D1\n",
        "D1 D2\nD1 D3\nD2 D1\n",
        "D1 D2\nD2 D3\nD3 D1\nD3 D2\n",
        "D2 D1\nD3 D2\nD1 D3\nD3 D1\nD1 D3\n",
        "D1 D2\nD1 D3\nD4 D2\nD2 D1\n", // D1 has moved from D2 to D3: D2 may go below it
    };
    for (const char* lines : cases) {
        const std::string text = std::string(BASE) + "D3 DMA\nD4 DMA\n[DMA]\n" + lines;
        read(text);
        std::vector<std::string> byReader;
        for (const InputError* e : faults())
            byReader.push_back("UNDEFINED OBJECT " + e->token + "\n");
        std::vector<std::string> byValidator;
        for (const auto& entry : validate(text)) byValidator.push_back(entry.second);
        EXPECT_EQ(byValidator, byReader) << lines;
    }
}

// Every kind of region with bounds, nodes, sources, centres, fractions and a three-level
// district tree is read, written and read again unchanged.
class RegionRoundTrip : public ReaderFixture {};

// W1 has a bound but no node lines, so its members must come from geometry: x from -1 to 5 and y
// from -2 to 2 encloses all five nodes. The fractional coordinates are exact in binary, which lets
// bounds be compared with plain equality. The districts nest, so N3 is listed under TOP, MID and
// LOW.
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

// Holds names and points instead of pointers, so pictures of two networks can be compared. The
// last field stays empty for a region without a parent, source or centre.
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
        // A set of pointers has no fixed iteration order, so the names are sorted to make two
        // pictures comparable.
        std::sort(p.nodes.begin(), p.nodes.end());
        const Element* extra = nullptr;
        // The type is tested before each cast because static_cast does not check it. Parent,
        // source and centre are of different classes, so they meet in a pointer to Element, which
        // is enough to read the name.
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
    // The bound is drawn before the save and before the first picture, so that a generated bound
    // also goes through the file.
    ASSERT_TRUE(first.getNetwork()->findRegion("TOP")->generateBound(false));
    const std::string saved = (folder / "saved.inp").string();
    ASSERT_EQ(first.save(saved), 0);
    Project second;
    ASSERT_EQ(second.load(saved), 0) << second.getNetwork()->msgLog.str();

    const auto before = pictureOf(*first.getNetwork());
    const auto after = pictureOf(*second.getNetwork());
    // These two checks must stop the test on failure, since the loop and the fixed indices below
    // would otherwise read past the end. Index 0 is W1 and index 1 is TOP, in the order of
    // declaration.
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
    // LOW lies below MID, which lies below TOP, so the count takes the root as level 1.
    EXPECT_EQ(
        static_cast<const DistrictMeteringArea*>(second.getNetwork()->findRegion("LOW"))->level(),
        3);

    Network& net = *second.getNetwork();
    Node* n1 = net.findNode("N1");
    // The fractions are keyed by node pointer, so S1 has to be looked up in the second network.
    EXPECT_DOUBLE_EQ(n1->supplyFractions.at(net.findNode("S1")), 0.75);
    EXPECT_EQ(n1->virtualDistrict, net.findRegion("VD1"));
    EXPECT_EQ(net.findNode("N3")->districtMeteringArea, net.findRegion("LOW"));
}

// A removed node leaves nothing behind that would stop the saved file from loading.
TEST_F(RegionRoundTrip, SavedFileLoadsAfterItsSourceAndCentreAreRemoved) {
    Project first;
    ASSERT_EQ(first.load(write(ROUND_TRIP)), 0);
    Network& net = *first.getNetwork();
    // S1 is the source of SA1 and the supplier in N1's fraction; N1 is the centre of VD1. A saved
    // line still naming either would give 205 on the second load.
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
    // The list holds TOP itself as well as MID and LOW.
    ASSERT_EQ(removed.size(), 3u);
    ASSERT_TRUE(net.removeRegion(net.findRegion("VD1"), removed));
    const std::string saved = (folder / "saved.inp").string();
    ASSERT_EQ(first.save(saved), 0);

    std::ifstream in(saved);
    std::vector<std::string> named;
    // Whole tokens separated by white space are compared, so a longer word that merely contains
    // one of the names does not count.
    for (std::string token; in >> token;)
        if (token == "TOP" || token == "MID" || token == "LOW" || token == "VD1")
            named.push_back(token);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(named.empty()) << named.size() << " names of removed regions, first "
                               << named.front();

    Project second;
    ASSERT_EQ(second.load(saved), 0) << second.getNetwork()->msgLog.str();
    std::vector<std::string> names;
    for (const RegionPicture& p : pictureOf(*second.getNetwork())) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"W1", "PM1", "SA1"}));
    // N3 was a member of all three removed districts and must end with no district at all.
    EXPECT_EQ(second.getNetwork()->findNode("N3")->districtMeteringArea, nullptr);
    EXPECT_EQ(second.getNetwork()->findNode("N1")->virtualDistrict, nullptr);
}

// Five junctions in a row at x = 0 to 40 and a reservoir; regions are appended by each test.
constexpr const char* ROW = R"([JUNCTIONS]
J1 10
J2 10
J3 10
J4 10
J5 10
[RESERVOIRS]
R1 100
[PIPES]
P0 R1 J1 100 12 100
P1 J1 J2 100 12 100
P2 J2 J3 100 12 100
P3 J3 J4 100 12 100
P4 J4 J5 100 12 100
[COORDINATES]
R1 -10 0
J1 0 0
J2 10 0
J3 20 0
J4 30 0
J5 40 0
)";

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The members a file gives stay the members whatever the order of its sections: a bound read
// after them does not have them found again inside it.
TEST_F(RegionRoundTrip, MembersDoNotDependOnTheOrderOfTheSections) {
    const std::string bound = "[BOUND]\nW1 -5 -5\nW1 45 -5\nW1 45 5\nW1 -5 5\n";
    const std::string members = "[DATA_NODE_OF_REGION]\nW1 J1\nW1 J2\n";
    for (const std::string& regions : {bound + members, members + bound}) {
        Project project;
        ASSERT_EQ(project.load(write(std::string(ROW) + "[REGION]\nW1 DISTRIBUTION\n" + regions)),
                  0)
            << project.getNetwork()->msgLog.str();
        const auto picture = pictureOf(*project.getNetwork());
        ASSERT_EQ(picture.size(), 1u);
        EXPECT_EQ(picture[0].nodes, (std::vector<std::string>{"J1", "J2"})) << regions;
        EXPECT_EQ(picture[0].bound.size(), 4u) << regions;
    }
}

// Load, save, load, save: the second file is the first, and both loads hold the same regions.
// Each file has regions of one or more kinds, with or without bounds, members and fractions.
TEST_F(RegionRoundTrip, SaveLoadSaveGivesTheSameFile) {
    struct Case {
        const char* name;
        const char* regions;
    };
    const Case cases[] = {
        {"a bound only: its members are found inside it",
         "[REGION]\nW1 DISTRIBUTION\n[BOUND]\nW1 -5 -5\nW1 25 -5\nW1 25 5\nW1 -5 5\n"},
        {"members only, in a tree of districts",
         "[REGION]\nD1 DMA\nD2 DMA\nD3 DMA\n[DATA_NODE_OF_REGION]\nD1 J1\nD1 J2\nD1 J3\n"
         "D2 J2\nD2 J3\nD3 J3\n[DMA]\nD2 D1\nD3 D2\n"},
        {"members and a bound that holds more",
         "[REGION]\nPM1 PMA\n[DATA_NODE_OF_REGION]\nPM1 J4\n[BOUND]\nPM1 -5 -5\nPM1 45 -5\n"
         "PM1 45 5\n"},
        {"a virtual district with its centre and a link given apart",
         "[REGION]\nVD1 VIRTUAL\n[DATA_NODE_OF_REGION]\nVD1 J1\nVD1 J2\n[VD]\nVD1 J1\n"
         "[DATA_REGION_OF_NODE]\nJ5 VD1\n"},
        {"a service area with fractions for some members",
         "[REGION]\nSA1 SERVICE\n[DATA_NODE_OF_REGION]\nSA1 R1\nSA1 J1\nSA1 J4\n[SA]\nSA1 R1\n"
         "[DATA_REGION_OF_NODE]\nR1 SA1 R1 1\nJ1 SA1 R1 0.25\n"},
        {"two service areas, a node listed in another order",
         "[REGION]\nSA1 SERVICE\nSA2 SERVICE\n[DATA_NODE_OF_REGION]\nSA1 J1\nSA2 J1\nSA2 J2\n"
         "[SA]\nSA1 R1\nSA2 J1\n[DATA_REGION_OF_NODE]\nJ1 SA2 J1 0.5\nJ1 SA1 R1 0.5\nJ3 SA2\n"},
        {"two areas of a kind share a node, which links to the first",
         "[REGION]\nW1 DISTRIBUTION\nW2 DISTRIBUTION\n[DATA_NODE_OF_REGION]\nW1 J1\nW1 J2\n"
         "W2 J2\nW2 J3\n[DATA_REGION_OF_NODE]\nJ2 W1\n"},
        {"every kind, members before bounds",
         "[REGION]\nW1 DISTRIBUTION\nD1 DMA\nPM1 PMA\nVD1 VIRTUAL\nSA1 SERVICE\n"
         "[DATA_NODE_OF_REGION]\nD1 J1\nD1 J2\nSA1 J2\n[BOUND]\nD1 -5 -5\nD1 15 -5\nD1 15 5\n"
         "W1 -5 -5\nW1 45 -5\nW1 45 5\nPM1 -5 -5\nPM1 45 -5\nPM1 45 5\n"
         "[SA]\nSA1 J1\n[VD]\nVD1 J5\n[DATA_REGION_OF_NODE]\nJ5 VD1\nJ2 SA1 J1 0.5\n"},
    };
    for (const Case& c : cases) {
        Project first;
        ASSERT_EQ(first.load(write(std::string(ROW) + c.regions)), 0)
            << c.name << first.getNetwork()->msgLog.str();
        const std::string a = (folder / "a.inp").string();
        const std::string b = (folder / "b.inp").string();
        ASSERT_EQ(first.save(a), 0) << c.name;
        Project second;
        ASSERT_EQ(second.load(a), 0) << c.name << second.getNetwork()->msgLog.str();
        ASSERT_EQ(second.save(b), 0) << c.name;
        const std::string saved = contentOf(a);
        EXPECT_EQ(contentOf(b), saved) << c.name;

        const auto before = pictureOf(*first.getNetwork());
        const auto after = pictureOf(*second.getNetwork());
        ASSERT_EQ(after.size(), before.size()) << c.name;
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].nodes, before[i].nodes) << c.name << " " << before[i].name;
            EXPECT_EQ(after[i].bound, before[i].bound) << c.name << " " << before[i].name;
        }
        // A fraction is written only where one was read: J4 of SA1 has none.
        EXPECT_EQ(saved.find("J4              \t\tSA1\t"), std::string::npos) << c.name;
    }
}

// Every shared network with service areas traced after its first solved time, eight k-way
// districts and an area drawn round the first of them: save, load, save gives the first file
// again.
TEST_F(RegionRoundTrip, SharedNetworksWithGeneratedRegionsSaveTheSameTwice) {
    const char* files[] = {"anytown.inp", "bwsn1.inp",  "c-town.inp", "hanoi.inp",
                           "ky4.inp",     "l-town.inp", "modena.inp", "richmond.inp"};
    for (const char* file : files) {
        const std::filesystem::path source = std::filesystem::path(NETWORKS_DIR) / file;
        if (!std::filesystem::exists(source)) GTEST_SKIP() << "no shared networks";
        Project first;
        const int loaded = first.forceLoad(source.string());
        ASSERT_TRUE(loaded == 0 || loaded == 200) << file;
        Network& net = *first.getNetwork();
        int t = 0;
        if (first.initSolver(true) == 0 && first.runSolver(t) == 0)
            ServiceArea::generateFromNetwork(net);
        PartitionOptions kway;
        kway.method = PartitionOptions::KWAY;
        kway.count = 8;
        const auto districts = DistrictMeteringArea::generateFromNetwork(net, CSROptions(), kway);
        // An area drawn by a bound, whose nodes are found inside it.
        if (!districts.empty()) {
            ASSERT_TRUE(net.addElement(Element::REGION, Region::WATER_DISTRIBUTION, "DRAWN"));
            Region* drawn = net.findRegion("DRAWN");
            const BoundingBox box = RegionGeometry::boundingBox(districts.front()->bound);
            const double margin = 1.0 + 0.01 * (box.maxX - box.minX + box.maxY - box.minY);
            drawn->setBound({{box.minX - margin, box.minY - margin},
                             {box.maxX + margin, box.minY - margin},
                             {box.maxX + margin, box.maxY + margin},
                             {box.minX - margin, box.maxY + margin}});
            EXPECT_TRUE(drawn->generateNodes(net)) << file;
        }
        const std::string a = (folder / "a.inp").string();
        const std::string b = (folder / "b.inp").string();
        ASSERT_EQ(first.save(a), 0) << file;
        Project second;
        const int reloaded = second.forceLoad(a);
        ASSERT_TRUE(reloaded == 0 || reloaded == 200) << file << second.getNetwork()->msgLog.str();
        ASSERT_EQ(second.save(b), 0) << file;
        EXPECT_TRUE(contentOf(a) == contentOf(b)) << file;
        EXPECT_GT(net.regionCount(), 0) << file;
    }
}

} // namespace
