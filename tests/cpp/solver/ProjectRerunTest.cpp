// A loaded project edited between runs, run again, and its results file and report written after
// each run: every run must start from the network as it is now, and every output must show the
// run that made it.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BinaryResultsFile.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "Project.h"
#include "Valve.h"

namespace {

namespace fs = std::filesystem;

constexpr double PSI_PER_FT = 0.4333;

// A reservoir at 200 ft feeding one junction at elevation 100 ft that draws nothing, so the
// junction's head is the reservoir's: 43.33 psi at the junction. The times and report sections
// follow.
std::string stillWater(const std::string& times) {
    return "[JUNCTIONS]\nJ1 100 0\n[RESERVOIRS]\nR1 200\n[PIPES]\nP1 R1 J1 1000 12 100\n" + times;
}
const std::string STILL_WATER =
    stillWater("[TIMES]\nDuration 2:00\nHydraulic Timestep 1:00\n[REPORT]\nNODES ALL\n");

class ProjectRerunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("rerun_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    void load(const std::string& text) {
        std::ofstream(path("net.inp"), std::ios::binary) << text;
        ASSERT_EQ(project.load(path("net.inp")), 0) << log();
    }
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Initialises and runs to the end; the first failing code, or 0.
    int run() {
        int code = project.initSolver(false);
        int t = 0, tstep = 0;
        do {
            if (code == 0) code = project.runSolver(t);
            if (code == 0) code = project.advanceSolver(tstep);
        } while (code == 0 && tstep > 0);
        return code;
    }
    Network& network() { return *project.getNetwork(); }
    Node* node(const std::string& name) { return network().findNode(name); }
    Link* link(const std::string& name) { return network().findLink(name); }
    std::string log() { return network().msgLog.str(); }

    // The pressure column of a node's row in the last node table of a report.
    static double reportedPressure(const std::string& report, const std::string& nodeName) {
        const std::size_t table = report.rfind("Node Results at");
        const std::size_t row = report.find("\n  " + nodeName + " ", table);
        if (table == std::string::npos || row == std::string::npos) return -1.0;
        std::istringstream fields(report.substr(row + 3 + nodeName.size()));
        double head = 0.0, pressure = -1.0;
        fields >> head >> pressure;
        return pressure;
    }

    fs::path folder;
    Project project;
};

// ---------------------------------------------------------------------------------------------
// The results file and the report after an edit

TEST_F(ProjectRerunTest, RunAfterAReportWritesTheResultsFileAgain) {
    load(STILL_WATER);
    ASSERT_EQ(project.openOutput(path("out.bin")), 0);
    ASSERT_EQ(project.openReport(path("first.rpt")), 0);
    ASSERT_EQ(run(), 0) << log();
    ASSERT_EQ(project.writeReport(), 0) << log();
    project.closeReport();
    const std::string firstFile = contents(path("out.bin"));
    EXPECT_NEAR(reportedPressure(contents(path("first.rpt")), "J1"), 100 * PSI_PER_FT, 0.01);

    node("J1")->elevation += 50.0;
    ASSERT_EQ(project.openReport(path("second.rpt")), 0);
    ASSERT_EQ(run(), 0) << log();
    ASSERT_EQ(project.writeReport(), 0) << log();
    project.closeReport();
    const std::string secondFile = contents(path("out.bin"));
    EXPECT_NE(secondFile, firstFile) << "the second run went to the results file";
    EXPECT_EQ(secondFile.size(), firstFile.size()) << "the file was started afresh";
    int32_t periods = 0;
    std::memcpy(&periods, secondFile.data() + 8, sizeof periods);
    EXPECT_EQ(periods, 3);
    EXPECT_NEAR(reportedPressure(contents(path("second.rpt")), "J1"), 50 * PSI_PER_FT, 0.01);
}

TEST_F(ProjectRerunTest, SaveOutputAfterAReportAddsAPeriod) {
    load(STILL_WATER);
    ASSERT_EQ(project.openOutput(path("out.bin")), 0);
    ASSERT_EQ(project.openReport(path("r.rpt")), 0);
    ASSERT_EQ(run(), 0) << log();
    ASSERT_EQ(project.writeReport(), 0) << log();
    const std::size_t before = contents(path("out.bin")).size();
    const std::size_t periodBytes =
        2 * BinaryResultsFile::NODE_RECORD_SIZE + 1 * BinaryResultsFile::LINK_RECORD_SIZE;

    ASSERT_EQ(project.saveOutput(), 0) << log();
    const std::string after = contents(path("out.bin"));
    EXPECT_EQ(after.size(), before + periodBytes);
    int32_t periods = 0;
    std::memcpy(&periods, after.data() + 8, sizeof periods);
    EXPECT_EQ(periods, 4) << "three periods of the run and the saved one";

    // The file went away under the project: the save answers the failure.
    fs::remove(path("out.bin"));
    fs::create_directory(path("out.bin"));
    project.writeReport();
    EXPECT_EQ(project.saveOutput(), 308);
}

// Once the results file is closed a run writes nothing to it, so the file keeps the run before:
// a report from it would show that run's figures as this one's.
TEST_F(ProjectRerunTest, ReportAfterARunPastTheClosedResultsFileIsRefused) {
    load(STILL_WATER);
    ASSERT_EQ(project.openOutput(path("out.bin")), 0);
    ASSERT_EQ(project.openReport(path("first.rpt")), 0);
    ASSERT_EQ(run(), 0) << log();
    project.closeOutput();
    // The closed file still holds the run that wrote it.
    ASSERT_EQ(project.writeReport(), 0) << log();
    project.closeReport();
    const std::string firstFile = contents(path("out.bin"));

    node("J1")->elevation += 50.0;
    ASSERT_EQ(project.openReport(path("second.rpt")), 0);
    ASSERT_EQ(run(), 0) << log();
    EXPECT_EQ(project.writeReport(), 310);
    project.closeReport();
    EXPECT_EQ(contents(path("out.bin")), firstFile);
    EXPECT_LT(reportedPressure(contents(path("second.rpt")), "J1"), 0.0) << "no node table";

    // Opened again, the file takes the next run.
    ASSERT_EQ(project.openOutput(path("out.bin")), 0);
    ASSERT_EQ(project.openReport(path("third.rpt")), 0);
    ASSERT_EQ(run(), 0) << log();
    ASSERT_EQ(project.writeReport(), 0) << log();
    project.closeReport();
    EXPECT_NEAR(reportedPressure(contents(path("third.rpt")), "J1"), 50 * PSI_PER_FT, 0.01);
}

// ---------------------------------------------------------------------------------------------
// Edits that the next run must see

// A PRV feeds J2 from a 200 ft reservoir, holding 40 psi (92.3 ft) above J2: at elevation 100 it
// holds 192.3 ft; raised to 150 ft it cannot (242.3 ft is above the source) and must open.
const char* const PRV_FEED = R"([JUNCTIONS]
J1 50 0
J2 100 100
J3 100 0
[RESERVOIRS]
R1 200
[PIPES]
P1 R1 J1 1000 12 100
P2 J2 J3 1000 12 100
[VALVES]
V1 J1 J2 12 PRV 40 0
)";

TEST_F(ProjectRerunTest, PrvFollowsTheElevationOfItsNodeAtEveryRun) {
    load(PRV_FEED);
    ASSERT_EQ(run(), 0) << log();
    EXPECT_EQ(link("V1")->status, Link::VALVE_ACTIVE);
    EXPECT_NEAR(node("J2")->head, 100 + 40 / PSI_PER_FT, 0.01);

    node("J2")->elevation = 150.0;
    node("J3")->elevation = 150.0;
    ASSERT_EQ(run(), 0) << "a second run of a PRV's junction is no fixed-grade node: " << log();
    EXPECT_EQ(link("V1")->status, Link::LINK_OPEN);
    for (const char* name : {"J1", "J2", "J3"})
        EXPECT_LT(node(name)->head, 200.0) << name << " lies above the only source";
    EXPECT_NEAR(static_cast<Valve*>(link("V1"))->controlledElevation, 150.0, 1e-12);
}

TEST_F(ProjectRerunTest, StructureChangeSinceInitialisationStopsTheRun) {
    load(STILL_WATER);
    ASSERT_EQ(project.initSolver(false), 0);
    ASSERT_TRUE(network().addElement(Element::NODE, Node::JUNCTION, "J2"));
    int t = 0, tstep = 0;
    EXPECT_EQ(project.runSolver(t), 112);
    EXPECT_EQ(project.advanceSolver(tstep), 112);
    EXPECT_EQ(tstep, 0);
}

TEST_F(ProjectRerunTest, StructureEditReopensTheSimulators) {
    load(STILL_WATER);
    ASSERT_EQ(run(), 0) << log();
    ASSERT_TRUE(network().addElement(Element::NODE, Node::JUNCTION, "J2"));
    ASSERT_TRUE(network().addElement(Element::LINK, Link::PIPE, "P2"));
    Node* j2 = node("J2");
    j2->elevation = 120.0;
    Link* p2 = link("P2");
    p2->fromNode = node("J1");
    p2->toNode = j2;
    node("J1")->addLink(p2);
    j2->addLink(p2);
    p2->diameter = 1.0;
    static_cast<Pipe*>(p2)->length = 1000.0;
    static_cast<Pipe*>(p2)->roughness = 100.0;
    network().structureChanged();

    ASSERT_EQ(run(), 0) << log();
    EXPECT_NEAR(j2->head, 200.0, 1e-3) << "no flow anywhere: every head is the reservoir's";
}

TEST_F(ProjectRerunTest, ModelOptionChangeReopensTheSimulators) {
    // 1 cfs through 1000 ft of 12 in pipe: Hazen-Williams C 100 loses 4.727 L Q^1.852 /
    // (C^1.852 D^4.871) = 0.934 ft. Darcy-Weisbach with a roughness of 0.0005 ft (Re 115749,
    // f 0.0200 by Colebrook) loses f L/D v^2/2g = 0.0200 * 1000 * 1.2732^2 / 64.35 = 0.503 ft.
    load(R"([JUNCTIONS]
J1 0 448.831
[RESERVOIRS]
R1 100
[PIPES]
P1 R1 J1 1000 12 100
)");
    ASSERT_EQ(run(), 0) << log();
    EXPECT_NEAR(100.0 - node("J1")->head, 0.934, 0.005);

    ASSERT_EQ(network().options.setStringOption(Options::HEADLOSS_MODEL, "D-W"), 0);
    static_cast<Pipe*>(link("P1"))->roughness = 0.0005; // ft, as a loaded D-W roughness is held
    ASSERT_EQ(run(), 0) << log();
    EXPECT_NEAR(100.0 - node("J1")->head, 0.503, 0.005);
}

TEST_F(ProjectRerunTest, HydraulicStepOfZeroWithADurationIsRefused) {
    load(stillWater("[TIMES]\nDuration 2:00\n"));
    network().options.setTimeOption(Options::HYD_STEP, 0);
    EXPECT_EQ(project.initSolver(false), 207);
    EXPECT_FALSE(project.isSolverInitialized());
    network().options.setTimeOption(Options::TOTAL_DURATION, 0);
    EXPECT_EQ(project.initSolver(false), 0) << "a single steady state needs no step";
}

// ---------------------------------------------------------------------------------------------
// Periods and the end of a run

TEST_F(ProjectRerunTest, PeriodsAreRecordedFromTheReportStart) {
    load(stillWater("[TIMES]\nDuration 24:00\nHydraulic Timestep 1:00\nReport Timestep 1:00\n"
                    "Report Start 6:00\n"));
    ASSERT_EQ(project.openOutput(path("out.bin")), 0);
    ASSERT_EQ(run(), 0) << log();
    // 6:00, 7:00, ... 24:00.
    EXPECT_EQ(project.resultStore()->periodCount(), 19u);
    const std::string bytes = contents(path("out.bin"));
    int32_t periods = 0, firstTime = 0;
    std::memcpy(&periods, bytes.data() + 8, sizeof periods);
    std::memcpy(&firstTime, bytes.data() + 64, sizeof firstTime);
    EXPECT_EQ(periods, 19);
    EXPECT_EQ(firstTime, 6 * 3600);
}

TEST_F(ProjectRerunTest, TheEndOfARunHappensOnce) {
    load(R"([JUNCTIONS]
J1 0 100
J2 0 0
[RESERVOIRS]
R1 0
[PUMPS]
PU1 R1 J1 POWER 10
[PIPES]
P1 J1 J2 1000 12 100
[TIMES]
Duration 2:00
Hydraulic Timestep 1:00
)");
    ASSERT_EQ(project.openOutput(path("out.bin")), 0);
    ASSERT_EQ(run(), 0) << log();
    ASSERT_TRUE(project.isRunFinished());
    const std::size_t periods = project.resultStore()->periodCount();
    const std::size_t pumps = project.resultStore()->pumpEnergy.size();
    const std::string file = contents(path("out.bin"));
    EXPECT_EQ(periods, 3u);
    EXPECT_EQ(pumps, 1u);

    int t = 0, tstep = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(project.runSolver(t), 0);
        EXPECT_EQ(project.advanceSolver(tstep), 0);
        EXPECT_EQ(tstep, 0);
    }
    EXPECT_EQ(project.resultStore()->periodCount(), periods);
    EXPECT_EQ(project.resultStore()->pumpEnergy.size(), pumps);
    EXPECT_EQ(contents(path("out.bin")), file);
}

// The end of a run is told once: steps asked for after it write no second mass balance.
TEST_F(ProjectRerunTest, TheEndOfARunIsToldOnce) {
    load(stillWater("[TIMES]\nDuration 2:00\nHydraulic Timestep 1:00\n[OPTIONS]\nQuality Age\n"
                    "[REPORT]\nStatus Yes\n"));
    ASSERT_EQ(run(), 0) << log();
    ASSERT_TRUE(project.isRunFinished());
    int t = 0, tstep = 0;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(project.runSolver(t), 0);
        EXPECT_EQ(project.advanceSolver(tstep), 0);
        EXPECT_EQ(tstep, 0);
    }
    const std::string text = log();
    const std::string heading = "Water Quality Mass Balance";
    const std::size_t at = text.find(heading);
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find(heading, at + 1), std::string::npos) << text;
}

// ---------------------------------------------------------------------------------------------
// A save that fails

// Runs `save` in a child process whose files may not grow beyond `limit` bytes (the signal that
// a write beyond it raises is ignored, so the write just fails): whether it answered 308.
bool saveFailsWithSizeLimit(Project& project, const std::string& file, rlim_t limit) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(project.save(file) == 308 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ProjectRerunTest, FailedSaveKeepsTheOldFileAndItsMode) {
    load(STILL_WATER);
    const std::string saved = path("saved.inp");
    const std::string old(4096, ';');
    std::ofstream(saved, std::ios::binary) << old;
    ::chmod(saved.c_str(), 0640);

    // Room for less than the network's text: the write runs out of space part way.
    EXPECT_TRUE(saveFailsWithSizeLimit(project, saved, 64));
    EXPECT_EQ(contents(saved), old);
    struct stat info {};
    ASSERT_EQ(::stat(saved.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "saved.inp" || name == "net.inp") << "left behind: " << name;
    }

    // A save that succeeds replaces the text and still keeps the mode.
    ASSERT_EQ(project.save(saved), 0);
    EXPECT_NE(contents(saved), old);
    ASSERT_EQ(::stat(saved.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A report whose file may not grow any more (as on a full disk) fails, and the reasons it could
// not take stay in the message log. Run in a child process, which answers whether that held.
TEST_F(ProjectRerunTest, FailedReportKeepsTheReasonsInTheLog) {
    ASSERT_EQ(project.openReport(path("run.rpt")), 0);
    std::ofstream(path("bad.inp")) << "[JUNCTIONS]\nJ1 abc\n";
    ASSERT_EQ(project.load(path("bad.inp")), 200);
    ASSERT_NE(log().find("INVALID NUMBER abc"), std::string::npos) << log();
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct stat info {};
        ::stat(path("run.rpt").c_str(), &info);
        const rlim_t size = static_cast<rlim_t>(info.st_size);
        const rlimit rl{size, size};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        const bool failed = project.writeReport() != 0;
        const bool kept = log().find("INVALID NUMBER abc") != std::string::npos;
        ::_exit(failed && kept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
