#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../NetworkBuilder.h"
#include "EpsResultStore.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "Pump.h"
#include "QualSource.h"
#include "RecordArena.h"
#include "Valve.h"

namespace {

// Factors chosen so that every conversion shows: SI lengths, a pressure factor of its own, L/s,
// and a concentration factor that differs from the fixed one used for link qualities.
constexpr double LENGTH = 0.3048;
constexpr double PRESSURE = 0.5;
constexpr double FLOW = 28.317;
constexpr double CONCEN = 2.0;
constexpr double LINK_CONCEN = 0.0353145;

// J (junction), T (tank), R (reservoir); pipe P from J to T, pump PU from R to J, TCV V from T
// to J.
struct EpsResultStoreTest : ::testing::Test {
    Network net;
    EpsResultStore store;
    Node* junction = nullptr;
    Node* tank = nullptr;
    Node* reservoir = nullptr;
    Pipe* pipe = nullptr;
    Pump* pump = nullptr;
    Valve* valve = nullptr;

    void SetUp() override {
        ASSERT_TRUE(net.addElement(Element::NODE, Node::JUNCTION, "J"));
        ASSERT_TRUE(net.addElement(Element::NODE, Node::TANK, "T"));
        ASSERT_TRUE(net.addElement(Element::NODE, Node::RESERVOIR, "R"));
        ASSERT_TRUE(net.addElement(Element::LINK, Link::PIPE, "P"));
        ASSERT_TRUE(net.addElement(Element::LINK, Link::PUMP, "PU"));
        ASSERT_TRUE(net.addElement(Element::LINK, Link::VALVE, "V"));
        junction = net.findNode("J");
        tank = net.findNode("T");
        reservoir = net.findNode("R");
        pipe = static_cast<Pipe*>(net.findLink("P"));
        pump = static_cast<Pump*>(net.findLink("PU"));
        valve = static_cast<Valve*>(net.findLink("V"));
        connect(pipe, junction, tank);
        connect(pump, reservoir, junction);
        connect(valve, tank, junction);

        net.units.factors[Units::LENGTH] = LENGTH;
        net.units.factors[Units::PRESSURE] = PRESSURE;
        net.units.factors[Units::FLOW] = FLOW;
        net.units.factors[Units::CONCEN] = CONCEN;

        junction->elevation = 100.0;
        junction->head = 150.0;
        junction->fullDemand = 2.0;
        junction->actualDemand = 1.5;
        junction->outflow = -2.5;
        junction->quality = 10.0;
        tank->elevation = 120.0;
        tank->head = 140.0;
        tank->outflow = -2.5;
        reservoir->elevation = 200.0;
        reservoir->head = 200.0;
        reservoir->outflow = 3.0;

        pipe->diameter = 1.0;
        pipe->length = 500.0;
        pipe->roughness = 100.0;
        pipe->flow = 2.0;
        pipe->leakage = 0.1;
        pipe->headLoss = 3.0;
        pipe->status = Link::LINK_OPEN;
        pipe->quality = 5.0;
        pump->flow = 1.0;
        pump->headLoss = -50.0;
        pump->speed = 0.8;
        pump->status = Link::LINK_OPEN;
        valve->valveType = Valve::TCV;
        valve->diameter = 1.0;
        valve->flow = -1.0;
        valve->headLoss = 2.0;
        valve->setting = 5.0;
        valve->status = Link::VALVE_ACTIVE;

        store.attach(&net);
        store.indexElements();
    }

    static void connect(Link* link, Node* from, Node* to) { testnet::connect(link, from, to); }
};

} // namespace

TEST_F(EpsResultStoreTest, NodeRecordsInUserUnits) {
    QualSource::addSource(reservoir, QualSource::CONCEN, 1.0, nullptr);
    reservoir->quality = 3.0;
    reservoir->qualSource->quality = 40.0;
    store.recordPeriod();
    ASSERT_EQ(store.periodCount(), 1u);
    const auto& nodes = store.nodeResults[0];
    ASSERT_EQ(nodes.size(), 3u);

    struct Expect {
        int64_t index;
        double head;
        double pressure;
        double demand;
        double deficit;
        double outflow;
        double quality;
    };
    const Expect expected[] = {
        // A junction's outflow is kept as it is, even when negative.
        {0, 150 * LENGTH, 50 * PRESSURE, 1.5 * FLOW, 0.5 * FLOW, -2.5 * FLOW, 10 * CONCEN},
        // A tank's outflow is its net inflow; a tank draining at 2.5 supplies +2.5.
        {1, 140 * LENGTH, 20 * PRESSURE, 0.0, 0.0, 2.5 * FLOW, 0.0},
        // A source node reports the quality leaving the source, not its own.
        {2, 200 * LENGTH, 0.0, 0.0, 0.0, -3.0 * FLOW, 40 * CONCEN},
    };
    for (int i = 0; i < 3; ++i) {
        const NodeEpsRecord& r = nodes[i];
        const Expect& e = expected[i];
        EXPECT_EQ(r.index, e.index) << i;
        EXPECT_DOUBLE_EQ(r.head, e.head) << i;
        EXPECT_DOUBLE_EQ(r.pressure, e.pressure) << i;
        EXPECT_DOUBLE_EQ(r.actualDemand, e.demand) << i;
        EXPECT_DOUBLE_EQ(r.demandDeficit, e.deficit) << i;
        EXPECT_DOUBLE_EQ(r.outflow, e.outflow) << i;
        EXPECT_DOUBLE_EQ(r.quality, e.quality) << i;
    }
}

TEST_F(EpsResultStoreTest, LinkRecordsInUserUnits) {
    store.recordPeriod();
    const auto& links = store.linkResults.at(0);
    ASSERT_EQ(links.size(), 3u);
    const double area = 3.141592654 * 0.25; // ft^2 of a 1 ft bore

    const LinkEpsRecord& p = links[0];
    EXPECT_EQ(p.index, 0);
    EXPECT_DOUBLE_EQ(p.flow, 2.0 * FLOW);
    EXPECT_DOUBLE_EQ(p.leakage, 0.1 * FLOW);
    EXPECT_NEAR(p.velocity, 2.0 / area * LENGTH, 1e-12);
    EXPECT_DOUBLE_EQ(p.headLoss, 6.0); // 3 ft over 500 ft is 6 per 1000, in any unit
    EXPECT_EQ(p.status, Link::LINK_OPEN);
    EXPECT_DOUBLE_EQ(p.setting, 100.0); // the roughness
    EXPECT_DOUBLE_EQ(p.quality, 5.0 * LINK_CONCEN);

    const LinkEpsRecord& pu = links[1];
    EXPECT_EQ(pu.index, 1);
    EXPECT_DOUBLE_EQ(pu.flow, 1.0 * FLOW);
    EXPECT_DOUBLE_EQ(pu.headLoss, -50.0 * LENGTH); // across the pump, as a length
    EXPECT_DOUBLE_EQ(pu.setting, 0.8);             // the speed

    const LinkEpsRecord& v = links[2];
    EXPECT_EQ(v.index, 2);
    EXPECT_NEAR(v.velocity, -1.0 / area * LENGTH, 1e-12); // valves keep the flow's sign
    EXPECT_DOUBLE_EQ(v.headLoss, 2.0 * LENGTH);
    EXPECT_EQ(v.status, Link::VALVE_ACTIVE);
    EXPECT_DOUBLE_EQ(v.setting, 5.0); // a TCV setting has no unit
}

// A link record goes to files byte for byte: the four bytes between its status and its setting
// are zeros, whatever the room held before.
TEST_F(EpsResultStoreTest, LinkRecordsHaveNothingBetweenTheirFields) {
    constexpr std::size_t ROOM = std::size_t(1) << 20;
    std::uintptr_t filled = 0;
    {
        RecordArena earlier;
        earlier.prepare(ROOM);
        void* room = earlier.take(ROOM / 2);
        std::memset(room, 0xFF, ROOM / 2);
        filled = reinterpret_cast<std::uintptr_t>(room);
        earlier.release();
    }
    EpsResultStore later;
    later.attach(&net);
    later.indexElements();
    later.recordPeriod();
    // The records are where the earlier bytes were.
    const auto first = reinterpret_cast<std::uintptr_t>(later.linkResults.at(0).data());
    ASSERT_GE(first, filled);
    ASSERT_LT(first, filled + ROOM / 2);
    const std::size_t gapStart = offsetof(LinkEpsRecord, status) + sizeof(int32_t);
    const std::size_t gapEnd = offsetof(LinkEpsRecord, setting);
    for (const LinkEpsRecord& record : later.linkResults.at(0)) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
        for (std::size_t at = gapStart; at < gapEnd; ++at)
            EXPECT_EQ(bytes[at], 0) << "link " << record.index << ", byte " << at;
    }
    later.reset();
}

TEST_F(EpsResultStoreTest, ElementsPointAtTheirRecordsAcrossPeriods) {
    // Enough periods to make the list of periods grow several times: earlier records must not
    // move under the pointers the elements hold.
    const int periods = 40;
    for (int k = 0; k < periods; ++k) {
        junction->head = 100.0 + k;
        pipe->flow = k;
        store.recordPeriod();
    }
    ASSERT_EQ(store.periodCount(), static_cast<std::size_t>(periods));
    ASSERT_EQ(store.linkResults.size(), static_cast<std::size_t>(periods));
    for (Node* node : net.nodes())
        ASSERT_EQ(node->results.size(), static_cast<std::size_t>(periods));
    for (Link* link : net.links())
        ASSERT_EQ(link->results.size(), static_cast<std::size_t>(periods));
    for (int k = 0; k < periods; ++k) {
        EXPECT_EQ(junction->results[k], &store.nodeResults[k][0]);
        EXPECT_EQ(tank->results[k], &store.nodeResults[k][1]);
        EXPECT_EQ(pipe->results[k], &store.linkResults[k][0]);
        EXPECT_DOUBLE_EQ(junction->results[k]->head, (100.0 + k) * LENGTH);
        EXPECT_DOUBLE_EQ(pipe->results[k]->flow, k * FLOW);
    }
    // The element getters read the chosen period.
    net.setResultIndex(7);
    EXPECT_DOUBLE_EQ(junction->resultHead(), 107.0 * LENGTH);
    EXPECT_DOUBLE_EQ(pipe->resultFlow(), 7.0 * FLOW);
}

// A Darcy-Weisbach roughness is held in feet and given back in thousandths of the length unit
// (mm here); the model's kind is looked at when the run starts.
TEST_F(EpsResultStoreTest, DarcyWeisbachRoughnessIsRecordedInTheUnitItWasEnteredIn) {
    net.options.stringOptions[Options::HEADLOSS_MODEL] = "D-W";
    pipe->roughness = 0.0005; // ft
    store.attach(&net);
    store.indexElements();
    store.recordPeriod();
    EXPECT_NEAR(store.linkResults[0][0].setting, 0.1524, 1e-12);
    EXPECT_EQ(store.linkResults[0][0].setting, pipe->getSetting(&net));
}

// The room made when a run starts holds one period here; every later period takes room as it
// comes, and what was recorded before stays where the elements point.
TEST_F(EpsResultStoreTest, PeriodsBeyondTheRunsLengthKeepEarlierRecordsInPlace) {
    net.options.setTimeOption(Options::TOTAL_DURATION, 0);
    store.attach(&net);
    store.indexElements();
    const int periods = 30000; // more than one further region of room
    for (int k = 0; k < periods; ++k) {
        junction->head = k;
        store.recordPeriod();
    }
    ASSERT_EQ(junction->results.size(), static_cast<std::size_t>(periods));
    int misplaced = 0;
    for (int k = 0; k < periods; ++k) {
        if (junction->results[k] != &store.nodeResults[k][0] ||
            junction->results[k]->head != k * LENGTH ||
            pipe->results[k] != &store.linkResults[k][0])
            ++misplaced;
    }
    EXPECT_EQ(misplaced, 0);
}

// A store's room goes to the next store of the process, and to its own next run: records of a
// run made there are the run's own.
TEST_F(EpsResultStoreTest, RoomOfAnEarlierRunIsTakenAgain) {
    net.options.setTimeOption(Options::TOTAL_DURATION, 3600);
    net.options.setTimeOption(Options::REPORT_STEP, 60);
    {
        EpsResultStore earlier;
        earlier.attach(&net);
        earlier.indexElements();
        for (int k = 0; k < 61; ++k) earlier.recordPeriod();
        earlier.reset();
    }
    for (int run = 0; run < 2; ++run) {
        store.attach(&net);
        store.indexElements();
        for (int k = 0; k < 61; ++k) {
            junction->head = 1000.0 * run + k;
            store.recordPeriod();
        }
        for (int k = 0; k < 61; ++k) {
            ASSERT_EQ(junction->results[k], &store.nodeResults[k][0]);
            ASSERT_EQ(store.nodeResults[k][0].head, (1000.0 * run + k) * LENGTH) << run;
            ASSERT_EQ(store.linkResults[k][2].setting, 5.0) << run;
        }
    }
}

// The elements' lists of their records are kept in the run's room: a run started twice before
// it records anything makes them anew in the room prepared again (where the records then go),
// and a copy of a list is the caller's own, made on the heap.
TEST_F(EpsResultStoreTest, ElementListsLiveInTheRoomOfTheRunThatFillsThem) {
    net.options.setTimeOption(Options::TOTAL_DURATION, 3600);
    net.options.setTimeOption(Options::REPORT_STEP, 600);
    store.attach(&net);
    store.indexElements();
    store.indexElements();
    for (int k = 0; k < 7; ++k) {
        junction->head = k;
        pipe->flow = 2.0 * k;
        store.recordPeriod();
    }
    for (int k = 0; k < 7; ++k) {
        ASSERT_EQ(junction->results[k], &store.nodeResults[k][0]) << k;
        ASSERT_EQ(pipe->results[k], &store.linkResults[k][0]) << k;
        EXPECT_EQ(junction->results[k]->head, k * LENGTH) << k;
        EXPECT_EQ(pipe->results[k]->flow, 2.0 * k * FLOW) << k;
    }
    const auto copy = junction->results;
    EXPECT_EQ(copy.get_allocator().arena, nullptr);
    EXPECT_NE(junction->results.get_allocator().arena, nullptr);
    const std::vector<NodeEpsRecord*> held(copy.begin(), copy.end());
    store.reset();
    EXPECT_TRUE(junction->results.empty());
    EXPECT_EQ(std::vector<NodeEpsRecord*>(copy.begin(), copy.end()), held);

    // A week at one-minute periods: a list of more than a page is filled on the heap, page by
    // page as the periods come, and claims none of the run's room before its periods exist.
    net.options.setTimeOption(Options::TOTAL_DURATION, 7 * 24 * 3600);
    net.options.setTimeOption(Options::REPORT_STEP, 60);
    store.attach(&net);
    store.indexElements();
    EXPECT_EQ(junction->results.get_allocator().arena, nullptr);
    EXPECT_GE(junction->results.capacity(), 7u * 24 * 60 + 1);
    store.recordPeriod();
    EXPECT_EQ(junction->results[0], &store.nodeResults[0][0]);
}

TEST_F(EpsResultStoreTest, ResetDetachesEveryElement) {
    store.recordPeriod();
    store.recordPeriod();
    store.finish(1.0);
    net.setResultIndex(1);
    store.reset();
    EXPECT_EQ(store.periodCount(), 0u);
    EXPECT_TRUE(store.linkResults.empty());
    EXPECT_TRUE(store.pumpEnergy.empty());
    EXPECT_TRUE(store.pumpIndexes.empty());
    EXPECT_EQ(store.network, &net);
    for (Node* node : net.nodes()) {
        EXPECT_TRUE(node->results.empty()) << node->name;
        EXPECT_EQ(node->resultIndex, -1) << node->name;
        EXPECT_DOUBLE_EQ(node->resultHead(), 0.0);
    }
    for (Link* link : net.links()) {
        EXPECT_TRUE(link->results.empty()) << link->name;
        EXPECT_EQ(link->resultIndex, -1) << link->name;
    }

    // Attaching again starts afresh too.
    store.indexElements();
    store.recordPeriod();
    store.attach(&net);
    EXPECT_EQ(store.periodCount(), 0u);
    EXPECT_TRUE(store.pumpIndexes.empty());
    EXPECT_TRUE(junction->results.empty());
}

TEST(EpsResultStoreEmpty, EmptyNetworkRecordsEmptyPeriods) {
    Network net;
    EpsResultStore store;
    store.recordPeriod(); // nothing attached: nothing recorded
    EXPECT_EQ(store.periodCount(), 0u);
    store.finish(0.0);
    EXPECT_TRUE(store.pumpEnergy.empty());

    store.attach(&net);
    store.indexElements();
    store.recordPeriod();
    store.recordPeriod();
    EXPECT_EQ(store.periodCount(), 2u);
    EXPECT_TRUE(store.nodeResults[1].empty());
    EXPECT_TRUE(store.linkResults[1].empty());
    store.finish(0.0);
    EXPECT_TRUE(store.pumpEnergy.empty());
}

TEST_F(EpsResultStoreTest, PumpEnergySummary) {
    store.indexElements(); // a second indexing does not list the pump twice
    ASSERT_EQ(store.pumpIndexes.size(), 1u);
    EXPECT_EQ(store.pumpIndexes[0], 1);
    PumpEnergyUsage& usage = pump->energyUsage;
    usage.hoursOnline = 6.0;
    usage.efficiency = 70.0;
    usage.kwPerFlow = 10.0;
    usage.kw = 12.0;
    usage.peakKw = 15.0;
    usage.costRate = 1.2;

    struct Case {
        int unitSystem;
        double runHours;
        double online;
        double kwh;
        double cost;
    };
    const Case cases[] = {
        {Options::US, 12.0, 50.0, 10.0 * 37.13350162236269, 1.2 * 24 / 12},
        {Options::SI, 12.0, 50.0, 10.0 * 0.0098095765009633, 1.2 * 24 / 12},
        {Options::US, 0.0, 25.0, 10.0 * 37.13350162236269, 1.2}, // a zero-length run counts 24 h
        {7, 48.0, 12.5, 10.0 * 37.13350162236269, 1.2 * 24 / 48},
    };
    for (const auto& c : cases) {
        net.options.indexOptions[Options::UNIT_SYSTEM] = c.unitSystem;
        store.finish(c.runHours);
        // However often the end of a run is reported, each pump has one summary.
        ASSERT_EQ(store.pumpEnergy.size(), 1u) << c.unitSystem << " " << c.runHours;
        const PumpEnergyEpsRecord& r = store.pumpEnergy[0];
        EXPECT_EQ(r.index, 1);
        EXPECT_DOUBLE_EQ(r.onlinePercent, c.online);
        EXPECT_DOUBLE_EQ(r.efficiency, 70.0);
        EXPECT_DOUBLE_EQ(r.kwhPerFlow, c.kwh);
        EXPECT_DOUBLE_EQ(r.averageKw, 12.0);
        EXPECT_DOUBLE_EQ(r.peakKw, 15.0);
        EXPECT_DOUBLE_EQ(r.costPerDay, c.cost);
    }

    // A pump that never ran over a zero-length run reports nothing.
    usage.reset();
    store.finish(0.0);
    EXPECT_DOUBLE_EQ(store.pumpEnergy[0].onlinePercent, 0.0);
    EXPECT_DOUBLE_EQ(store.pumpEnergy[0].costPerDay, 0.0);
}

TEST_F(EpsResultStoreTest, PumpsRemovedDuringTheRunAreSkipped) {
    ASSERT_TRUE(net.removeLink(pump));
    store.finish(1.0); // the pump's old position now holds the valve
    EXPECT_TRUE(store.pumpEnergy.empty());
    ASSERT_TRUE(net.removeLink(valve));
    store.finish(1.0); // and now lies beyond the list
    EXPECT_TRUE(store.pumpEnergy.empty());
}
