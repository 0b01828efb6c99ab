/*
 * Checks the text report character by character: banner, summary, number format, tables of the
 * current state, and the full report read back from a binary results file. No solver is run. Each
 * test starts from one small network, puts chosen heads, flows and energy figures straight into
 * its elements, and compares the text that lands in a string stream. Tests of the full report
 * first store those figures through the fixture's results writer, in the order open, header,
 * periods, energy, and then hand the same results object to the report.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>

#include "OutputFixture.h"
#include "Pump.h"
#include "TextReport.h"

namespace {

// One junction fed from a reservoir by a pipe and a pump; US units (GPM, PSI).
const char* const SMALL_NETWORK = R"([TITLE]
Small network
[JUNCTIONS]
J1  100
[RESERVOIRS]
R1  120
[PIPES]
P1  R1  J1  1000  12  100
[PUMPS]
PU1 R1  J1  POWER 10
[ENERGY]
DEMAND CHARGE 1.5
[REPORT]
ENERGY YES
NODES ALL
LINKS ALL
)";

// The count must not be negative: the cast would turn it into a huge size and the string
// constructor would throw.
std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }
// Pads a name to its 24-character column, so the count depends on the name: 22 after "P1", 21
// after "PU1". With the indent of two, the figures start after 26 characters.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The fixture owns the project, the network and the results file; a report only gets references to
// them and to the test's stream.
class TextReportTest : public OutputFixture {
protected:
    // The base set-up runs before the load. A test that needs other options or elements calls load
    // again with its own text.
    void SetUp() override {
        OutputFixture::SetUp();
        load(SMALL_NETWORK);
    }

    // The state the golden report shows, with its energy account.
    void setState() {
        // The head equals J1's elevation of 100, which is why the report shows a pressure of
        // 0.000.
        setNode("J1", 100.0, 50.0, 0.0, 50.0, 0.0);
        // The reservoir's -50 is shown as 50.000 in the Outflow column, while its Demand column
        // stays at zero.
        setNode("R1", 120.0, 0.0, 0.0, -50.0, 0.0);
        setLink("P1", 30.0, 0.0, 0.0, Link::LINK_OPEN);
        // The report has no separate word for a temporarily closed link: this status is printed as
        // CLOSED, followed by the element type.
        setLink("PU1", 20.0, 0.0, -20.0, Link::TEMP_CLOSED);
        // The cast holds because PU1 is declared under [PUMPS]. Its energy account is filled by
        // hand, as no run adds up hours or costs here.
        auto& usage = static_cast<Pump*>(network().findLink("PU1"))->energyUsage;
        usage.hoursOnline = 6.0;
        usage.efficiency = 75.0;
        usage.kwPerFlow = 0.5;
        usage.kw = 8.0;
        usage.peakKw = 12.0;
        usage.costRate = 2.0;
    }

    // Stores one period and then the energy account. The state has to be set before writePeriod,
    // which records what the network holds at that moment. The method returns void because the
    // ASSERT macros leave a function with a plain return.
    void writeOnePeriod() {
        ASSERT_EQ(results.open(path("out.bin"), &project), 0);
        ASSERT_EQ(results.writeHeader(), 0);
        setState();
        ASSERT_EQ(results.writePeriod(), 0);
        ASSERT_EQ(results.writeEnergy(12.0, 12.0), 0);
    }
};

// Each text row is as wide as the rows of stars: 64 characters between two asterisks.
TEST_F(TextReportTest, Banner) {
    std::ostringstream out;
    TextReport(out, &network()).writeBanner();
    const std::string stars(66, '*');
    EXPECT_EQ(out.str(),
              "\n  " + stars +
                  "\n  *                           H Y D R A X                          *"
                  "\n  *                   Hydraulic and Water Quality                  *"
                  "\n  *                   Analysis for Pipe Networks                   *"
                  "\n  *                         Version 3.0.000                        *"
                  "\n  " +
                  stars + "\n");
}

// Compares the whole summary, so an added, dropped or reordered row fails here. The stream has
// default formatting, which gives "1" and "0" without decimals, and the folder is cut from the
// input path.
TEST_F(TextReportTest, SummaryOnAFreshStream) {
    std::ostringstream out;
    TextReport(out, &network()).writeSummary("/some/folder/net.inp");
    EXPECT_EQ(out.str(), "\n  Small network\n"
                         "\n  Input Data File ............... net.inp"
                         "\n  Number of Junctions ........... 1"
                         "\n  Number of Reservoirs .......... 1"
                         "\n  Number of Tanks ............... 0"
                         "\n  Number of Pipes ............... 1"
                         "\n  Number of Pumps ............... 1"
                         "\n  Number of Valves .............. 0"
                         "\n  Head Loss Model ............... H-W"
                         "\n  Leakage Model ................. NONE"
                         "\n  Demand Model .................. FIXED"
                         "\n  Demand Multiplier ............. 1"
                         "\n  Number of Emitters ............ 0"
                         "\n  Head Tolerance ................ 0"
                         "\n  Flow Tolerance ................ 0"
                         "\n  Flow Change Limit ............. 0"
                         "\n  Quality Model ................. NONE"
                         "\n  Hydraulic Time Step ........... 60 minutes"
                         "\n  Report Time Step .............. 60 minutes"
                         "\n  Total Duration ................ 0 hours"
                         "\n");
}

// The extra sections can simply be appended because the network text ends with a newline. The
// units differ by row: the quality step 0:05 is shown as 300 seconds, the duration as 6 hours.
TEST_F(TextReportTest, SummaryOfAQualityRun) {
    load(std::string(SMALL_NETWORK) + "[OPTIONS]\nQUALITY TRACE R1\n[TIMES]\nDURATION 6\n"
                                      "QUALITY TIMESTEP 0:05\n[SOURCES]\nR1 CONCEN 1\n");
    std::ostringstream out;
    TextReport(out, &network()).writeSummary("net.inp");
    const std::string text = out.str();
    EXPECT_NE(text.find("\n  Quality Model ................. TRACE Node R1\n"), std::string::npos);
    EXPECT_NE(text.find("\n  Number of Sources ............. 1\n"), std::string::npos);
    EXPECT_NE(text.find("\n  Quality Time Step ............. 300 seconds\n"), std::string::npos);
    EXPECT_NE(text.find("\n  Total Duration ................ 6 hours\n"), std::string::npos);

    // Without the summary option only the title is written.
    network().options.setIndexOption(Options::REPORT_SUMMARY, 0);
    std::ostringstream titleOnly;
    TextReport(titleOnly, &network()).writeSummary("net.inp");
    EXPECT_EQ(titleOnly.str(), "\n  Small network\n");
}

// Covers the edges of the format: tiny values print as zero without a minus sign, 100000 is still
// written in fixed notation, and 100001 already switches to scientific.
TEST_F(TextReportTest, NumberFormat) {
    struct Case {
        float x;
        int width;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {0.00005f, 12, 3, "       0.000"},  {-0.00005f, 12, 2, "        0.00"},
        {100000.0f, 12, 3, "  100000.000"}, {100001.0f, 12, 3, "   1.000e+05"},
        {-2.5f, 12, 3, "      -2.500"},     {1.23456f, 12, 2, "        1.23"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        out << std::showpoint;
        TextReport(out, &network()).formatNumber(c.x, c.width, c.precision);
        EXPECT_EQ(out.str(), c.text) << c.x;
    }
}

// The time is given in seconds: 5400 is 1:30:00.
TEST_F(TextReportTest, CurrentResultsAreLabelledWithTheirTime) {
    setState();
    std::ostringstream out;
    TextReport(out, &network()).writeCurrentResults(5400);
    const std::string text = out.str();
    EXPECT_NE(text.find("\n\n  Node Results at 1:30:00 hrs\n"), std::string::npos);
    EXPECT_NE(text.find("\n\n  Link Results at 1:30:00 hrs\n"), std::string::npos);
    EXPECT_NE(text.find("  PU1" + blanks(21) +
                        "      20.000       0.000       0.000     -20.000"
                        "      CLOSED/Pump\n"),
              std::string::npos);
}

// Quality adds a sixth column of 12 characters to the node table, so its rule grows from 84 to 96
// dashes. The unit is printed in capitals, the constituent's name as entered.
TEST_F(TextReportTest, QualityColumnAndValveStatus) {
    load(R"([JUNCTIONS]
J1 100
[RESERVOIRS]
R1 120
[VALVES]
V1 R1 J1 6 PRV 30
[OPTIONS]
QUALITY Chlorine mg/L
[TIMES]
DURATION 2
[REPORT]
NODES ALL
LINKS ALL
)");
    setNode("J1", 100.0, 0.0, 0.0, 0.0, 0.25);
    setLink("V1", 0.0, 0.0, 0.0, Link::VALVE_ACTIVE);
    std::ostringstream out;
    TextReport(out, &network()).writeCurrentResults(0);
    const std::string text = out.str();
    EXPECT_NE(text.find("  " + dashes(96) + "\n"), std::string::npos);
    EXPECT_NE(text.find("     Outflow    Chlorine\n"), std::string::npos);
    EXPECT_NE(text.find("         GPM        MG/L\n"), std::string::npos);
    EXPECT_NE(text.find("       0.250\n"), std::string::npos);
    EXPECT_NE(text.find("      ACTIVE/PRV\n"), std::string::npos);
}

TEST_F(TextReportTest, FullReportFromTheResultsFile) {
    writeOnePeriod();
    network().msgLog << "LOG LINE\n";
    std::ostringstream out;
    TextReport report(out, &network());
    // The tables come from the stored period, and the log text is moved to the head of the report.
    ASSERT_EQ(report.write("net.inp", results), 0);

    const std::string rule96 = "  " + dashes(96) + "\n";
    // The energy row follows from the state: 6 of 12 hours online is 50.00 %. At 0.5 kW per cfs,
    // and 0.02693 million gallons per hour in 1 cfs, a million gallons take 18.57 kWh. A cost of
    // 2.0 over 12 hours is 4.00 a day; the demand charge is 1.5 times the peak of 12, or 18.00,
    // and the total 22.00. In the link table, 30 gpm is 0.0668 cfs, which through the 0.7854 ft2
    // of a 12 in pipe gives 0.085 ft/s.
    const std::string expected =
        "LOG LINE\n"
        "\n\n\n  Energy Usage:\n" +
        rule96 + blanks(26) +
        "      % Time      Avg. %       Kw-hr        Avg.        Peak        Cost\n"
        "  Pump" +
        blanks(20) + "      Online      Effic.        Mgal      Kwatts      Kwatts        /day\n" +
        rule96 + "  PU1" + blanks(21) +
        "       50.00       75.00       18.57        8.00       12.00        4.00\n" + rule96 +
        "  Demand Charge:" + blanks(70) + "       18.00\n" + "  Total Cost:" + blanks(73) +
        "       22.00\n"
        "\n\n  Node Results at 0:00:00 hrs\n"
        "  " +
        dashes(84) + "\n" + blanks(26) +
        "        Head    Pressure      Demand     Deficit     Outflow\n"
        "  Node" +
        blanks(20) + "          ft         psi         GPM         GPM         GPM\n" + "  " +
        dashes(84) + "\n" + "  J1" + blanks(22) +
        "     100.000       0.000      50.000       0.000      50.000\n" + "  R1" + blanks(22) +
        "     120.000       0.000       0.000       0.000      50.000\n"
        "\n\n  Link Results at 0:00:00 hrs\n"
        "  " +
        dashes(72) + "\n" + blanks(26) +
        "   Flow Rate     Leakage    Velocity   Head Loss      Status\n"
        "  Link" +
        blanks(20) + "         GPM         GPM        ft/s      ft/kft\n" + "  " + dashes(72) +
        "\n" + "  P1" + blanks(22) +
        "      30.000       0.000       0.085       0.000        OPEN\n" + "  PU1" + blanks(21) +
        "      20.000       0.000       0.000     -20.000      CLOSED/Pump\n";
    EXPECT_EQ(out.str(), expected);
    // The log went into the report.
    EXPECT_TRUE(network().msgLog.str().empty());
}

// The options change only after the file is written, so the node records are still in it. The
// reader has to step over them; otherwise P1's row would be filled with node figures instead of
// its flow of 30.
TEST_F(TextReportTest, LinkTablesOnlySkipTheNodeRecords) {
    writeOnePeriod();
    network().options.setIndexOption(Options::REPORT_NODES, 0);
    network().options.setIndexOption(Options::REPORT_ENERGY, 0);
    std::ostringstream out;
    ASSERT_EQ(TextReport(out, &network()).write("net.inp", results), 0);
    const std::string text = out.str();
    EXPECT_EQ(text.find("Node Results"), std::string::npos);
    EXPECT_EQ(text.find("Energy Usage"), std::string::npos);
    EXPECT_NE(text.find("  P1" + blanks(22) + "      30.000"), std::string::npos);
}

// With a report step of 0 the periods are spaced by the hydraulic step: 3600 s plus 0, 1 and 2
// times 1800 s gives the three labels.
TEST_F(TextReportTest, StoredPeriodsAreLabelledFromTheReportStart) {
    network().options.setTimeOption(Options::REPORT_START, 3600);
    network().options.setTimeOption(Options::REPORT_STEP, 0);
    network().options.setTimeOption(Options::HYD_STEP, 1800);
    ASSERT_EQ(results.open(path("out.bin"), &project), 0);
    ASSERT_EQ(results.writeHeader(), 0);
    // Only the labels matter, so the same state is stored three times. The energy record is left
    // out on purpose: the report must cope with a file that lacks it, although the network asks
    // for energy.
    for (int k = 0; k < 3; ++k) ASSERT_EQ(results.writePeriod(), 0);
    std::ostringstream out;
    ASSERT_EQ(TextReport(out, &network()).write("net.inp", results), 0);
    const std::string text = out.str();
    for (const char* label : {"1:00:00", "1:30:00", "2:00:00"})
        EXPECT_NE(text.find(std::string("  Node Results at ") + label + " hrs"), std::string::npos)
            << label;
    // The run did not end, so there are no energy figures to show.
    EXPECT_EQ(text.find("Energy Usage"), std::string::npos);
}

// The state is the same as in US units; what is checked is that energy per volume is headed by m3
// in place of Mgal.
TEST_F(TextReportTest, SiUnitsShowCubicMetres) {
    load(std::string(SMALL_NETWORK) + "[OPTIONS]\nUNITS LPS\n");
    writeOnePeriod();
    std::ostringstream out;
    ASSERT_EQ(TextReport(out, &network()).write("net.inp", results), 0);
    EXPECT_NE(out.str().find("      Effic.          m3      Kwatts"), std::string::npos);
}

// A report that cannot be written fails, and the messages it could not take stay in the log.
TEST_F(TextReportTest, ReportThatCannotBeWritten) {
    writeOnePeriod();
    const std::string reasons = "\n  the reasons of a failure";
    network().msgLog << reasons;
    std::ostringstream broken;
    // This stream has failed before the report begins, whereas the next one looks good until the
    // first character is written.
    broken.setstate(std::ios::badbit);
    EXPECT_EQ(TextReport(broken, &network()).write("net.inp", results), 8);
    EXPECT_EQ(network().msgLog.str(), reasons);

    // A stream whose every write is refused, as on a full disk.
    struct RefusingBuffer : std::streambuf {
        // The buffer has no space of its own, so each character put into it ends up here, and the
        // end-of-file result makes the stream set its badbit.
        int_type overflow(int_type) override { return traits_type::eof(); }
    } refusing;
    std::ostream full(&refusing);
    EXPECT_EQ(TextReport(full, &network()).write("net.inp", results), 8);
    EXPECT_EQ(network().msgLog.str(), reasons);
}

} // namespace
