/*
 * Writes the results of a small network to a binary file and checks the bytes at computed offsets.
 * The file is an 84-byte header, an energy section with one record per pump and a closing demand
 * charge, and then one fixed-size block per reporting period. SetUp loads the network, opens the
 * file and writes the header, so a test can go straight on to writePeriod and writeEnergy; a test
 * that loads another network must open and write the header again. The last test reads files back
 * through the text report and checks the code it returns for damaged ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "EpsResultStore.h"
#include "OutputFixture.h"
#include "Pump.h"
#include "TextReport.h"

namespace {

// Four nodes, four links of which two are pumps; US units (GPM, PSI).
const char* const TWO_PUMP_NETWORK = R"([JUNCTIONS]
J1  100
J2  90
[RESERVOIRS]
R1  150
[TANKS]
T1  120  5  1  20  30  0
[PIPES]
P1  R1  J1  1000  12  100
P2  J1  J2  500   8   100
[PUMPS]
PU1 J1  T1  POWER 10
PU2 J2  T1  POWER 20
[ENERGY]
DEMAND CHARGE 2
[TIMES]
DURATION 4
HYDRAULIC TIMESTEP 0:15
REPORT TIMESTEP 0:30
REPORT START 1:00
)";

// A node has 6 four-byte values and a link 7, so a period takes 96 + 112 = 208 bytes.
constexpr std::size_t PERIOD_SIZE = 4 * 24 + 4 * 28; // 4 nodes, 4 links
// The 84 header bytes, 28 for each pump (an index and 6 floats) and 4 for the demand charge: 84 +
// 56 + 4 = 144.
constexpr std::size_t FIRST_PERIOD = 88 + 2 * 28;    // 2 pumps

class BinaryResultsFileTest : public OutputFixture {
protected:
    void SetUp() override {
        OutputFixture::SetUp();
        load(TWO_PUMP_NETWORK);
        ASSERT_EQ(results.open(path("out.bin"), &project), 0);
        ASSERT_EQ(results.writeHeader(), 0);
    }
    // Only the return code matters here; the report text is thrown away.
    int report() {
        std::ostringstream out;
        TextReport text(out, &network());
        return text.write("net.inp", results);
    }
};

TEST_F(BinaryResultsFileTest, HeaderDescribesTheNetworkAndTheRun) {
    const std::string data = bytes();
    ASSERT_EQ(data.size(), 84u);
    struct Field {
        std::size_t offset;
        int32_t value;
    };
    // Offsets 16 and 20 hold where the energy section and the first period begin, 84 and 144. The
    // times are in seconds: a report start of 1:00 is 3600 and a step of 0:30 is 1800.
    const Field fields[] = {
        {0, 1236385461}, {4, 30000}, {8, 0},     {12, 0},  {16, 84}, {20, 144}, {24, 4},
        {28, 4},         {32, 2},    {36, 0},    {40, -1}, {44, 0},  {48, 1},   {52, 0},
        {60, 0},         {64, 3600}, {68, 1800}, {72, 6},  {76, 7},  {80, 6},
    };
    for (const auto& f : fields) EXPECT_EQ(intAt(data, f.offset), f.value) << "offset " << f.offset;
    EXPECT_EQ(intAt(data, 56), network().option(Options::QUAL_UNITS));
    // Little-endian on every machine.
    EXPECT_EQ(data.substr(0, 4), std::string("\xB5\xBE\xB1\x49", 4));
    // 30000 is 0x7530, lowest byte first. The length has to be given, as the string would
    // otherwise end at its first zero byte.
    EXPECT_EQ(data.substr(4, 4), std::string("\x30\x75\x00\x00", 4));
}

TEST_F(BinaryResultsFileTest, WithoutAReportStepThePeriodsFollowTheHydraulicStep) {
    network().options.setTimeOption(Options::REPORT_STEP, 0);
    // Writing the header again replaces it in place. With no report step, the hydraulic step of
    // 0:15 gives 900 seconds.
    ASSERT_EQ(results.writeHeader(), 0);
    EXPECT_EQ(intAt(bytes(), 68), 900);
    EXPECT_EQ(results.periodStep(), 900);
}

TEST_F(BinaryResultsFileTest, FileSizeFollowsTheCountsAndPeriodCountComesAtTheEnd) {
    for (int k = 0; k < 3; ++k) ASSERT_EQ(results.writePeriod(), 0);
    // Until the run ends the count stays 0 and the energy section is a hole.
    EXPECT_EQ(intAt(bytes(), 8), 0);
    EXPECT_EQ(bytes().size(), FIRST_PERIOD + 3 * PERIOD_SIZE);

    // The energy section goes into the space already left for it, so the size stays at 144 + 3 *
    // 208 = 768 bytes.
    ASSERT_EQ(results.writeEnergy(4.0, 10.0), 0);
    const std::string data = bytes();
    EXPECT_EQ(data.size(), 88 + 28 * 2 + 3 * (24 * 4 + 28 * 4));
    EXPECT_EQ(intAt(data, 8), 3);
    EXPECT_EQ(results.periods(), 3);
}

TEST_F(BinaryResultsFileTest, NetworkWithoutPumpsStartsItsPeriodsAt88) {
    load("[JUNCTIONS]\nJ1 10\n[RESERVOIRS]\nR1 50\n[PIPES]\nP1 R1 J1 100 6 100\n");
    ASSERT_EQ(results.open(path("out.bin"), &project), 0);
    ASSERT_EQ(results.writeHeader(), 0);
    ASSERT_EQ(results.writePeriod(), 0);
    ASSERT_EQ(results.writeEnergy(1.0, 3.0), 0);
    const std::string data = bytes();
    EXPECT_EQ(intAt(data, 20), 88);
    // Two nodes and one link: 88 + 48 + 28 = 164 bytes.
    EXPECT_EQ(data.size(), 88u + 2 * 24 + 28);
    // The energy section is the demand charge alone (PEAKING_CHARGE is 0 here).
    EXPECT_EQ(floatAt(data, 84), 0.0f);
}

TEST_F(BinaryResultsFileTest, PeriodValuesAreTheResultStoreValuesAsFloats) {
    setNode("J1", 150.25, 12.5, 1.5, 12.5, 0.7);
    setNode("T1", 125.0, 0.0, 0.0, -2.5, 0.0); // a tank's net inflow shows as what it supplies
    setLink("P1", 33.3, 0.25, 4.0, Link::LINK_OPEN);
    setLink("PU2", 0.0, 0.0, -50.0, Link::TEMP_CLOSED);
    ASSERT_EQ(results.writePeriod(), 0);

    // A separate store records the same network state, so its doubles, narrowed to float, are what
    // the file must hold. The arrays below list the values in file order.
    EpsResultStore store;
    store.attach(&network());
    store.recordPeriod();
    const std::string data = bytes();
    for (int n = 0; n < 4; ++n) {
        const NodeEpsRecord& r = store.nodeResults[0][static_cast<std::size_t>(n)];
        const double expected[] = {r.head,          r.pressure, r.actualDemand,
                                   r.demandDeficit, r.outflow,  r.quality};
        for (int v = 0; v < 6; ++v)
            EXPECT_EQ(floatAt(data, FIRST_PERIOD + 24 * n + 4 * v), static_cast<float>(expected[v]))
                << "node " << n << " value " << v;
    }
    for (int l = 0; l < 4; ++l) {
        const LinkEpsRecord& r = store.linkResults[0][static_cast<std::size_t>(l)];
        const double expected[] = {
            r.flow,    r.leakage, r.velocity, r.headLoss, static_cast<double>(r.status),
            r.setting, r.quality};
        for (int v = 0; v < 7; ++v)
            EXPECT_EQ(floatAt(data, FIRST_PERIOD + 96 + 28 * l + 4 * v),
                      static_cast<float>(expected[v]))
                << "link " << l << " value " << v;
    }
    // Spot checks against the rules themselves.
    EXPECT_FLOAT_EQ(floatAt(data, FIRST_PERIOD + 0), 150.25f);        // J1 head
    EXPECT_FLOAT_EQ(floatAt(data, FIRST_PERIOD + 3 * 24 + 16), 2.5f); // T1 outflow
    // PU2 is the last link, and status is the fifth value of its record. TEMP_CLOSED is stored as
    // the float 3.
    EXPECT_EQ(floatAt(data, FIRST_PERIOD + 96 + 3 * 28 + 16), 3.0f);  // PU2 status
}

TEST_F(BinaryResultsFileTest, EnergySectionOfARunOfZeroHours) {
    auto* pump = static_cast<Pump*>(network().findLink("PU2"));
    pump->energyUsage.hoursOnline = 6.0;
    pump->energyUsage.efficiency = 75.0;
    pump->energyUsage.kwPerFlow = 2.0;
    pump->energyUsage.kw = 8.0;
    pump->energyUsage.peakKw = 12.0;
    pump->energyUsage.costRate = 3.0;
    // A run of zero hours counts as 24, so 6 hours online make 25 percent and the cost rate of 3
    // stays 3 per day.
    ASSERT_EQ(results.writeEnergy(0.0, 20.0), 0);
    const std::string data = bytes();
    EXPECT_EQ(intAt(data, 84), 2);      // PU1 is link 2
    EXPECT_EQ(intAt(data, 84 + 28), 3); // PU2 is link 3
    const float expected[] = {25.0f, 75.0f, static_cast<float>(2.0 * 37.13350162236269),
                              8.0f,  12.0f, 3.0f};
    for (int v = 0; v < 6; ++v) EXPECT_EQ(floatAt(data, 84 + 28 + 4 + 4 * v), expected[v]) << v;
    EXPECT_EQ(floatAt(data, 84 + 56), 40.0f); // peak kW 20 x demand charge 2
}

TEST_F(BinaryResultsFileTest, PeriodAfterTheEnergySectionHasItsOwnPlace) {
    ASSERT_EQ(results.writePeriod(), 0);
    ASSERT_EQ(results.writeEnergy(1.0, 5.0), 0);
    const std::string before = bytes();
    setNode("J1", 111.0, 0, 0, 0, 0);
    // writeEnergy has gone back to earlier offsets, so this period must find its place again, at
    // 144 + 208 = 352. The energy section is already written, so the count is now updated with the
    // period itself.
    ASSERT_EQ(results.writePeriod(), 0);
    const std::string after = bytes();
    ASSERT_EQ(after.size(), FIRST_PERIOD + 2 * PERIOD_SIZE);
    EXPECT_EQ(intAt(after, 8), 2);
    // Header apart from the count, energy section and first period are as they were.
    EXPECT_EQ(after.substr(0, 8), before.substr(0, 8));
    EXPECT_EQ(after.substr(12, FIRST_PERIOD + PERIOD_SIZE - 12),
              before.substr(12, FIRST_PERIOD + PERIOD_SIZE - 12));
    EXPECT_FLOAT_EQ(floatAt(after, FIRST_PERIOD + PERIOD_SIZE), 111.0f);
}

TEST_F(BinaryResultsFileTest, PeriodOfAChangedNetworkIsRefusedAndNotCounted) {
    ASSERT_EQ(results.writePeriod(), 0);
    // A fifth node would no longer fit the 208-byte periods that the header promises. Both writes
    // return 7 and leave the file at its size.
    ASSERT_TRUE(network().addElement(Element::NODE, Node::JUNCTION, "NEW"));
    EXPECT_EQ(results.writePeriod(), 7);
    EXPECT_EQ(results.writeEnergy(1.0, 1.0), 7);
    EXPECT_EQ(results.periods(), 1);
    EXPECT_EQ(bytes().size(), FIRST_PERIOD + PERIOD_SIZE);
}

TEST_F(BinaryResultsFileTest, FileThatCannotBeOpened) {
    BinaryResultsFile other;
    EXPECT_EQ(other.open(path("missing/out.bin"), &project), 3);
    // Nothing is open, so the writes do nothing.
    EXPECT_EQ(other.writeHeader(), 0);
    // These return 0 although nothing is written, so only the code from open tells a caller that
    // there is no file.
    EXPECT_EQ(other.writePeriod(), 0);
    EXPECT_EQ(other.writeEnergy(1.0, 1.0), 0);
    EXPECT_EQ(other.periods(), 0);
}

TEST_F(BinaryResultsFileTest, ReportRefusesAFileThatDoesNotFit) {
    struct Case {
        const char* what;
        int code;
    };
    // Each case starts from a good file of two periods and spoils it one way.
    const Case cases[] = {
        {"good", 0},       {"no periods", 9}, {"deleted", 9}, {"truncated", 7},
        {"bad status", 7}, {"bad magic", 7},  {"cleared", 7}, {"bad pump index", 7},
    };
    for (const auto& c : cases) {
        const std::string what = c.what;
        // Loaded afresh for each case, because the "cleared" case empties the project and the
        // others leave a spoiled file behind.
        load(TWO_PUMP_NETWORK);
        ASSERT_EQ(results.open(path("out.bin"), &project), 0);
        ASSERT_EQ(results.writeHeader(), 0);
        if (what != "no periods") {
            ASSERT_EQ(results.writePeriod(), 0);
            ASSERT_EQ(results.writePeriod(), 0);
            ASSERT_EQ(results.writeEnergy(2.0, 1.0), 0);
        }
        // The file is closed before it is changed from outside, so that everything written is on
        // disk and no later write undoes the damage.
        results.close();
        if (what == "deleted") std::filesystem::remove(path("out.bin"));
        if (what == "truncated")
            std::filesystem::resize_file(path("out.bin"), FIRST_PERIOD + 2 * PERIOD_SIZE - 1);
        // This is the status of link 1 in the second period, at 144 + 208 + 96 + 28 + 16 = 492, so
        // a check of the first period or first link alone would miss it.
        if (what == "bad status") patch(FIRST_PERIOD + PERIOD_SIZE + 96 + 28 + 16, 7.0f);
        if (what == "bad magic") patch(0, 1.0f);
        if (what == "bad pump index") {
            // The index is an integer, so its bytes are written directly and not as a float.
            // Opening for both reading and writing keeps the rest of the file; writing alone would
            // empty it.
            std::fstream file(path("out.bin"), std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(84);
            file.write("\x01\x00\x00\x00", 4); // link 1 is a pipe
        }
        // Here the file is good but the network is empty, so the two no longer match.
        if (what == "cleared") project.clear();
        EXPECT_EQ(report(), c.code) << what;
    }
}

} // namespace
