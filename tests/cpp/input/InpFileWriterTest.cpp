/*
 * Tests that a network saved to an input file loads again with the same values, and that a failed
 * save leaves the earlier file whole. A typical test loads a text into a project, saves it into a
 * scratch folder of its own, then compares the written lines with the column layout or loads the
 * copy into a second project. Other tests disturb the surroundings of the save: links, pipes,
 * permissions, a file size limit, the locale. The last group takes the shared networks through
 * load, save, load and save, and compares both the values and the bytes.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Control.h"
#include "Curve.h"
#include "Emitter.h"
#include "InpFileWriter.h"
#include "Junction.h"
#include "Network.h"
#include "Pattern.h"
#include "Pipe.h"
#include "Project.h"
#include "Pump.h"
#include "Reservoir.h"
#include "Tank.h"
#include "TextUtilities.h"
#include "Valve.h"
#include "VariablePattern.h"

namespace {

namespace fs = std::filesystem;

// A small network that uses most sections; US units (GPM, PSI).
const char* const TINY_NETWORK = R"([TITLE]
Tiny network
[JUNCTIONS]
J1   100   10  PAT1
J2   90.5
[RESERVOIRS]
R1   150
[TANKS]
T1   120  5  1  20  30  0
[PIPES]
P1   R1  J1  1000  12  100  0.5
P2   J1  J2  500   8   100  0   CLOSED
P3   J2  T1  800   10  100  0   CV
[PUMPS]
PU1  J1  J2  HEAD C1
[VALVES]
V1   J2  T1  6  PRV  50  0.3
[PATTERNS]
PAT1  1.0  1.1  1.2  1.3  1.4  1.5  1.6
[CURVES]
C1   1000  100
[STATUS]
PU1  CLOSED
P3   CLOSED
[CONTROLS]
LINK P2 OPEN AT TIME 2
[EMITTERS]
J2   2.5  0.5
[SOURCES]
R1   CONCEN  1.5  PAT1
[LEAKAGE]
P1   0.00001  0.5
[COORDINATES]
J1   10  20
)";

// Makes a folder the working folder for as long as it lives.
class WorkingFolder {
public:
    // The old folder is recorded in the initializer, before the body changes it. If the change
    // throws, the object never comes to exist, so no destructor runs and nothing needs to be put
    // back.
    explicit WorkingFolder(const fs::path& folder) : previous(fs::current_path()) {
        fs::current_path(folder);
    }
    ~WorkingFolder() { fs::current_path(previous); }
    // A copy would put the folder back a second time, at whatever moment the copy ended.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    // An absolute path, as current_path returns it, so going back works from wherever the process
    // stands by then.
    fs::path previous;
};

// Gives each test an empty project and a scratch folder that is removed with its contents
// afterwards. The helpers take bare file names and place them in that folder.
class InpFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name together keep apart tests that run at the same
        // time in several processes.
        folder = fs::temp_directory_path() /
                 ("writer_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Saves the project to the file of the scratch folder in a child process of an unprivileged
    // user: as the superuser, the child first hands the folder and the file to the user "nobody"
    // and becomes that user. The code of the save (0 or 308); -1 for any other answer, or when
    // the child could not become the user.
    int saveAsUnprivilegedUser(Project& from, const std::string& name) {
        constexpr uid_t NOBODY = 65534;
        const std::string file = path(name);
        // The child gets a copy of the parent's memory, so the loaded project is at hand without a
        // second load, and nothing the child does to it reaches the parent.
        const pid_t child = ::fork();
        if (child == 0) {
            // A process that is not the superuser is already unprivileged and saves as it is.
            if (::geteuid() == 0) {
                // The order matters: handing over the files, clearing the extra groups and
                // changing the group all need the superuser's rights, which setuid gives up for
                // good. The chain stops at the first step that fails.
                const bool dropped = ::chown(folder.c_str(), NOBODY, NOBODY) == 0 &&
                                     ::chown(file.c_str(), NOBODY, NOBODY) == 0 &&
                                     ::setgroups(0, nullptr) == 0 && ::setgid(NOBODY) == 0 &&
                                     ::setuid(NOBODY) == 0 && ::geteuid() == NOBODY;
                // The access check runs as the new user and also covers the folders above the
                // scratch folder, which that user may not be allowed to pass. Status 255 becomes
                // -1 in the parent, so a failed set-up is not mistaken for a refused save. Leaving
                // by _exit keeps the child from running the test program's own clean-up.
                if (!dropped || ::access(folder.c_str(), W_OK | X_OK) != 0) ::_exit(255);
            }
            const int code = from.save(file);
            ::_exit(code == 0 ? 0 : code == 308 ? 1 : 2);
        }
        int status = 0;
        // A child ended by a signal has no exit status to read, so it counts as "any other
        // answer".
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        // An exit status keeps only eight bits: 308 would arrive as 52. The child therefore sends
        // 1 in its place, and it is turned back here.
        switch (WEXITSTATUS(status)) {
        case 0: return 0;
        case 1: return 308;
        default: return -1;
        }
    }

    // Loads the text into the project; the code of the load.
    int load(Project& into, const std::string& text, const std::string& name = "in.inp") {
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // flushed and the file closed before the load on the next line opens it.
        std::ofstream(path(name), std::ios::binary) << text;
        return into.load(path(name));
    }

    // Saves the project and returns the file's text ("" when the save failed).
    std::string save(Project& from, const std::string& name = "out.inp") {
        // Since a failed save and an empty file look the same to the caller, tests that go on to
        // use the text first check that it is not empty.
        if (from.save(path(name)) != 0) return "";
        return read(path(name));
    }

    // Gives an empty string for a file that cannot be opened, so tests for a missing file ask the
    // file system instead.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The lines of one section of a written file, without its header.
    static std::vector<std::string> sectionLines(const std::string& text, const std::string& name) {
        // An absent section gives the same empty list as a section without lines, and the lines of
        // a section that occurs twice are joined.
        std::vector<std::string> lines;
        std::istringstream in(text);
        std::string line;
        bool inside = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '[') {
                // The whole line has to match, so a header that only starts with the name, or has
                // blanks after it, does not open the section. Any other header closes it.
                inside = line == "[" + name + "]";
                continue;
            }
            if (inside && !line.empty()) lines.push_back(line);
        }
        return lines;
    }

    // Builds a column as the writer lays it out: "J1" at width 16 gets 14 blanks, while a text of
    // 16 characters or more still gets one, so that it cannot run into the next column.
    static std::string padded(const std::string& text, std::size_t width) {
        return text + std::string(width > text.size() ? width - text.size() : 1, ' ');
    }

    fs::path folder;
    Project project;
};

// In these cases a number has at least four decimals and gets more only where its value needs
// them, up to ten significant digits: 114.83671234 becomes 114.8367123. Digits before the point
// are written in full, without an exponent, and negative zero loses its sign.
TEST_F(InpFileWriterTest, NumbersKeepTheDigitsThatReadBack) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0.0000"},
        {-0.0, "0.0000"},
        {100.0, "100.0000"},
        {0.5, "0.5000"},
        {0.00001, "0.00001"},
        {114.83671234, "114.8367123"},
        {1234567.5, "1234567.5000"},
        {-1e20, "-100000000000000000000.0000"},
        {1.0 / 3.0, "0.3333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtilities::numberText(c.value), c.text) << c.value;
}

// Fixed notation writes a number far from one as its exact expansion, hundreds of digits long;
// the reader rounds such a text to the nearest double, so load, save and load keep the value.
TEST_F(InpFileWriterTest, NumbersFarFromOneReadBackToTheSameDouble) {
    // With these units the stored elevations and lengths equal the numbers in the file, which the
    // exact comparisons below rely on. R1 has the largest finite double, so a text rounded upwards
    // could read back as infinity.
    const char* const network = R"([JUNCTIONS]
J1  1e300
J2  -1.2345678901234567e250
[RESERVOIRS]
R1  1.7976931348623157e308
[PIPES]
P1  R1  J1  1e-3  12  100
P2  J1  J2  4.5e15  12  100
[OPTIONS]
UNITS CFS
)";
    ASSERT_EQ(load(project, network), 0) << project.getNetwork()->msgLog.str();
    const std::string first = save(project);
    ASSERT_FALSE(first.empty());
    Project again;
    ASSERT_EQ(again.load(path("out.inp")), 0) << again.getNetwork()->msgLog.str();
    Network& net = *again.getNetwork();
    // Compared for equality and not for nearness, since the claim is that the very same double
    // comes back.
    EXPECT_EQ(net.findNode("J1")->elevation, 1e300);
    EXPECT_EQ(net.findNode("J2")->elevation, -1.2345678901234567e250);
    EXPECT_EQ(net.findNode("R1")->elevation, 1.7976931348623157e308);
    EXPECT_EQ(static_cast<Pipe*>(net.findLink("P2"))->length, 4.5e15);
    // A second save has to give the same bytes as the first, which also covers the values not
    // looked at above.
    EXPECT_EQ(save(again, "again.inp"), first);
}

// A null network is no error: the call returns 0 and does not even create the file.
TEST_F(InpFileWriterTest, NoNetworkWritesNothing) {
    InpFileWriter writer;
    EXPECT_EQ(writer.writeFile(path("none.inp"), nullptr), 0);
    EXPECT_FALSE(fs::exists(path("none.inp")));
}

// Sections without data still get their header, and the order is fixed. A section added to or
// moved in the writer has to be changed in this list too.
TEST_F(InpFileWriterTest, EmptyNetworkHasEverySectionInOrder) {
    Network network;
    InpFileWriter writer;
    ASSERT_EQ(writer.writeFile(path("empty.inp"), &network), 0);
    const std::string text = read(path("empty.inp"));
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the text begins with these lines.
    EXPECT_EQ(text.rfind("[TITLE]\n\n[JUNCTIONS]\n", 0), 0u);

    const std::vector<std::string> expected = {"[TITLE]",       "[JUNCTIONS]",
                                               "[RESERVOIRS]",  "[TANKS]",
                                               "[PIPES]",       "[PUMPS]",
                                               "[VALVES]",      "[DEMANDS]",
                                               "[EMITTERS]",    "[STATUS]",
                                               "[LEAKAGE]",     "[PATTERNS]",
                                               "[CURVES]",      "[CONTROLS]",
                                               "[ENERGY]",      "[QUALITY]",
                                               "[SOURCES]",     "[MIXING]",
                                               "[REACTIONS]",   "[OPTIONS]",
                                               "[TIMES]",       "[REPORT]",
                                               "[COORDINATES]", "[REGION]",
                                               "[BOUND]",       "[DATA_NODE_OF_REGION]",
                                               "[DMA]",         "[VD]",
                                               "[SA]",          "[DATA_REGION_OF_NODE]"};
    std::vector<std::string> headers;
    std::istringstream in(text);
    std::string line;
    // Any line that starts with a bracket counts as a header, which holds here because an empty
    // network has no title text that could start with one.
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '[') headers.push_back(line);
    EXPECT_EQ(headers, expected);
}

// Expects names in columns of 16, followed by one more blank after the first, and numbers in
// columns of 12. Trailing blanks count, since the lines are compared as whole strings.
TEST_F(InpFileWriterTest, ElementLinesFollowTheColumnLayout) {
    ASSERT_EQ(load(project, TINY_NETWORK), 0) << project.getNetwork()->msgLog.str();
    const std::string text = save(project);
    ASSERT_FALSE(text.empty());

    // The demand and pattern that J1 had on its input line are not written here; they turn up
    // under DEMANDS below. The pressure columns appear only with a pressure-dependent demand
    // model.
    EXPECT_EQ(sectionLines(text, "JUNCTIONS"),
              (std::vector<std::string>{padded("J1", 16) + " " + padded("100.0000", 12),
                                        padded("J2", 16) + " " + padded("90.5000", 12)}));
    EXPECT_EQ(sectionLines(text, "RESERVOIRS"),
              std::vector<std::string>{padded("R1", 16) + " " + padded("150.0000", 12)});
    EXPECT_EQ(sectionLines(text, "TANKS"),
              std::vector<std::string>{padded("T1", 16) + " " + padded("120.0000", 12) +
                                       padded("5.0000", 12) + padded("1.0000", 12) +
                                       padded("20.0000", 12) + padded("30.0000", 12) +
                                       padded("0.0000", 12)});
    const std::string pipeStart = padded("P2", 16) + " " + padded("J1", 16) + padded("J2", 16);
    // The last column holds one word or nothing: P1 is open and gets none, P2 gets CLOSED. P3 is
    // both closed and a check valve, and the column goes to CV.
    EXPECT_EQ(
        sectionLines(text, "PIPES"),
        (std::vector<std::string>{
            padded("P1", 16) + " " + padded("R1", 16) + padded("J1", 16) + padded("1000.0000", 12) +
                padded("12.0000", 12) + padded("100.0000", 12) + padded("0.5000", 12),
            pipeStart + padded("500.0000", 12) + padded("8.0000", 12) + padded("100.0000", 12) +
                padded("0.0000", 12) + "CLOSED",
            padded("P3", 16) + " " + padded("J2", 16) + padded("T1", 16) + padded("800.0000", 12) +
                padded("10.0000", 12) + padded("100.0000", 12) + padded("0.0000", 12) + "CV"}));
    // Speed 1 writes no SPEED entry.
    EXPECT_EQ(sectionLines(text, "PUMPS"),
              std::vector<std::string>{padded("PU1", 16) + " " + padded("J1", 16) +
                                       padded("J2", 16) + padded("HEAD", 8) + padded("C1", 16)});
    // The minor loss follows the setting.
    EXPECT_EQ(sectionLines(text, "VALVES"),
              std::vector<std::string>{padded("V1", 16) + " " + padded("J2", 16) +
                                       padded("T1", 16) + padded("6.0000", 12) + padded("PRV", 8) +
                                       padded("50.0000", 12) + padded("0.3000", 12)});
    // The junction's own demand comes back as its one demand category.
    EXPECT_EQ(sectionLines(text, "DEMANDS"),
              (std::vector<std::string>{padded("J1", 16) + " " + padded("10.0000", 12) +
                                            padded("PAT1", 16),
                                        padded("J2", 16) + " " + padded("0.0000", 12)}));
    // With PSI and exponent 0.5 the coefficient comes back as read.
    EXPECT_EQ(sectionLines(text, "EMITTERS"),
              std::vector<std::string>{padded("J2", 16) + " " + padded("2.5000", 12) +
                                       padded("0.5000", 12)});
    // The active valve is not listed; the closed check-valve pipe is, as its line has no room.
    EXPECT_EQ(
        sectionLines(text, "STATUS"),
        (std::vector<std::string>{padded("P3", 16) + "  CLOSED", padded("PU1", 16) + "  CLOSED"}));
    // The first coefficient shows why four decimals are not enough for every number: 0.00001 would
    // be written as 0.0000 and the leak would be lost.
    EXPECT_EQ(sectionLines(text, "LEAKAGE"),
              std::vector<std::string>{padded("P1", 16) + " " + padded("0.00001", 12) +
                                       padded("0.5000", 12)});
    // Factors are written five to a line, so the seven of PAT1 take two lines after the one that
    // names the kind of pattern.
    EXPECT_EQ(sectionLines(text, "PATTERNS"),
              (std::vector<std::string>{
                  padded("PAT1", 16) + " FIXED ",
                  padded("PAT1", 16) + "  " + padded("1.0000", 12) + padded("1.1000", 12) +
                      padded("1.2000", 12) + padded("1.3000", 12) + padded("1.4000", 12),
                  padded("PAT1", 16) + "  " + padded("1.5000", 12) + padded("1.6000", 12)}));
    // The input gives C1 no kind, but the saved text names it as a PUMP curve on a line of its own
    // ahead of the points.
    EXPECT_EQ(sectionLines(text, "CURVES"),
              (std::vector<std::string>{padded("C1", 16) + "  PUMP", padded("C1", 16) + "  " +
                                                                         padded("1000.0000", 12) +
                                                                         padded("100.0000", 12)}));
    EXPECT_EQ(sectionLines(text, "SOURCES"),
              std::vector<std::string>{padded("R1", 16) + " " + padded("CONCEN", 12) +
                                       padded("1.5000", 12) + "PAT1"});
    // The input has no MIXING section; the tank's default model is written out all the same.
    EXPECT_EQ(sectionLines(text, "MIXING"),
              std::vector<std::string>{padded("T1", 16) + " " + padded("MIXED", 12) + "0.0000"});
    // One line for each of the four nodes, in the order J1, J2, R1, T1. Only J1 was given a
    // position. The others hold -1e20 in both coordinates, which fixed notation writes with all
    // its digits.
    const auto coordinates = sectionLines(text, "COORDINATES");
    ASSERT_EQ(coordinates.size(), 4u);
    EXPECT_EQ(coordinates[0], padded("J1", 16) + " 10.0000 20.0000");
    EXPECT_EQ(coordinates[1],
              padded("J2", 16) + " -100000000000000000000.0000 -100000000000000000000.0000");
}

TEST_F(InpFileWriterTest, SavedFileReadsBackToTheSameValues) {
    ASSERT_EQ(load(project, TINY_NETWORK), 0);
    ASSERT_FALSE(save(project).empty());
    Project again;
    ASSERT_EQ(again.load(path("out.inp")), 0) << again.getNetwork()->msgLog.str();
    Network& net = *again.getNetwork();
    // Factor from the stored pressure unit to the PSI of the file. Stored values are multiplied by
    // it before they are compared with the numbers of the input text.
    const double psi = net.ucf(Units::PRESSURE);

    auto* p1 = static_cast<Pipe*>(net.findLink("P1"));
    EXPECT_DOUBLE_EQ(p1->leakCoeff1, 0.00001);
    EXPECT_DOUBLE_EQ(p1->leakCoeff2, 0.5);
    auto* p3 = static_cast<Pipe*>(net.findLink("P3"));
    // The two facts travel in different sections, CV on the pipe's line and CLOSED under STATUS,
    // and both have to arrive.
    EXPECT_TRUE(p3->hasCheckValve);
    EXPECT_EQ(p3->initialStatus, Link::LINK_CLOSED);
    auto* v1 = static_cast<Valve*>(net.findLink("V1"));
    EXPECT_DOUBLE_EQ(v1->lossCoeff, 0.3);
    EXPECT_NEAR(v1->initialSetting * psi, 50.0, 1e-9);
    // The saved file does not list an active valve under STATUS, so this status has to follow from
    // the valve's own line.
    EXPECT_EQ(v1->initialStatus, Link::VALVE_ACTIVE);
    EXPECT_EQ(net.findLink("PU1")->initialStatus, Link::LINK_CLOSED);
    auto* j2 = static_cast<Junction*>(net.findNode("J2"));
    ASSERT_NE(j2->emitter, nullptr);
    // Undoes the reader's conversion: flow goes to the file's unit, and the pressure factor is
    // raised to the emitter's exponent of 0.5, because the coefficient is a flow per unit of
    // pressure to that power.
    EXPECT_NEAR(j2->emitter->flowCoeff * net.ucf(Units::FLOW) / std::pow(psi, 0.5), 2.5, 1e-9);
    ASSERT_EQ(net.count(Element::CONTROL), 1);
    // Time 2 in the control line means hours, stored as 2 x 3600 = 7200 seconds.
    EXPECT_EQ(net.control(0)->time, 7200);
    ASSERT_EQ(net.title.size(), 1u);
    EXPECT_EQ(net.title[0], "Tiny network");
}

// Under this demand model a junction's line carries its pressure range in the fifth and sixth
// places. The demand and pattern ahead of them are filled with "*", which must be read as "not
// given here" and not as a value.
TEST_F(InpFileWriterTest, PressureRangeTravelsWithTheDemandModel) {
    const std::string text = std::string(TINY_NETWORK) + R"(
[OPTIONS]
DEMAND_MODEL CONSTRAINED
MINIMUM_PRESSURE 10
SERVICE_PRESSURE 30
)";
    // J3 has its own pressure range after the placeholder demand and pattern.
    const std::string withJ3 = text + "[JUNCTIONS]\nJ3 80 * * 15 35\n";
    // The sections added to the text repeat headers it already has; the reader goes on filling the
    // same network.
    ASSERT_EQ(load(project, withJ3), 0) << project.getNetwork()->msgLog.str();
    const std::string saved = save(project);
    const auto lines = sectionLines(saved, "JUNCTIONS");
    ASSERT_EQ(lines.size(), 3u);
    // J1 has no range of its own, so its line shows the 10 and 30 of the options.
    EXPECT_EQ(lines[0], padded("J1", 16) + " " + padded("100.0000", 12) + "*     *    " +
                            padded("10.0000", 12) + padded("30.0000", 12));
    // J3 was read last and so is the third junction line; its own 15 and 35 win over the options.
    EXPECT_EQ(lines[2], padded("J3", 16) + " " + padded("80.0000", 12) + "*     *    " +
                            padded("15.0000", 12) + padded("35.0000", 12));

    Project again;
    ASSERT_EQ(again.load(path("out.inp")), 0) << again.getNetwork()->msgLog.str();
    Network& net = *again.getNetwork();
    const auto* j3 = static_cast<Junction*>(net.findNode("J3"));
    EXPECT_NEAR(j3->minimumPressure * net.ucf(Units::PRESSURE), 15.0, 1e-9);
    EXPECT_NEAR(j3->fullPressure * net.ucf(Units::PRESSURE), 35.0, 1e-9);
    // The primary demand kept its value through the placeholder.
    const auto* j1 = static_cast<Junction*>(net.findNode("J1"));
    // The placeholder may add no second demand beside the one from the DEMANDS section, nor
    // replace its 10 by zero.
    ASSERT_EQ(j1->demands.size(), 1u);
    EXPECT_NEAR(j1->demands.front().baseDemand * net.ucf(Units::FLOW), 10.0, 1e-9);
}

// One name fills its column of 16 exactly and another is a character longer. Without a blank after
// them, the names on the pipe's line would join into one word and the file would not load.
TEST_F(InpFileWriterTest, NamesThatFillTheirColumnStaySeparate) {
    const std::string a(16, 'A'), b(17, 'B'), p(16, 'P');
    const std::string text = "[JUNCTIONS]\n" + a + " 10\n" + b +
                             " 20\n[RESERVOIRS]\nR 50\n"
                             "[PIPES]\n" +
                             p + " " + a + " " + b + " 100 6 100\n";
    ASSERT_EQ(load(project, text), 0);
    ASSERT_FALSE(save(project).empty());
    Project again;
    ASSERT_EQ(again.load(path("out.inp")), 0) << again.getNetwork()->msgLog.str();
    const Link* pipe = again.getNetwork()->findLink(p);
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->fromNode->name, a);
    EXPECT_EQ(pipe->toNode->name, b);
}

// A control written for P2 after its removal would refer to a link that the file does not declare,
// so the load at the end also guards against it.
TEST_F(InpFileWriterTest, ControlsOfRemovedLinksAreLeftOut) {
    ASSERT_EQ(load(project, TINY_NETWORK), 0);
    Network& net = *project.getNetwork();
    // A control whose link is removed can no longer act.
    ASSERT_TRUE(net.removeLink(net.findLink("P2")));
    const std::string text = save(project);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(sectionLines(text, "CONTROLS").empty());
    Project again;
    EXPECT_EQ(again.load(path("out.inp")), 0) << again.getNetwork()->msgLog.str();
}

// Whatever indentation a save puts before a title line has to be dropped by the load. Otherwise
// the second file would be wider than the first, and would grow with each further save.
TEST_F(InpFileWriterTest, TitleIndentationDoesNotGrow) {
    ASSERT_EQ(load(project, TINY_NETWORK), 0);
    const std::string first = save(project, "first.inp");
    Project again;
    ASSERT_EQ(again.load(path("first.inp")), 0);
    EXPECT_EQ(save(again, "second.inp"), first);
}

// A locale with a decimal comma and digit grouping, as a user's process might set.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: a stream that follows this locale writes 1234.5 with four decimals
    // as 1.234,5000, which the reader could not take for the same number.
    std::string do_grouping() const override { return "\3"; }
};

// The load comes before the change of locale, so only the save runs under it.
TEST_F(InpFileWriterTest, NumbersIgnoreTheProcessLocale) {
    ASSERT_EQ(load(project, "[JUNCTIONS]\nJ1 1234.5\n"), 0);
    // The new locale owns the facet and deletes it. The call returns the locale that was in force,
    // which is needed to put it back.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const std::string text = save(project);
    // Put back before anything is checked, so that a failed check cannot leave the comma locale to
    // later tests.
    std::locale::global(previous);
    EXPECT_EQ(sectionLines(text, "JUNCTIONS"),
              std::vector<std::string>{padded("J1", 16) + " " + padded("1234.5000", 12)});
}

TEST_F(InpFileWriterTest, FailedSaveLeavesTheTargetAlone) {
    ASSERT_EQ(load(project, TINY_NETWORK), 0);
    // No such folder, and a folder in place of the file.
    EXPECT_EQ(project.save(path("missing/out.inp")), 308);
    // A folder that bears the target's name cannot be written as a file, and must not be removed
    // to make room for one either.
    fs::create_directories(folder / "taken.inp");
    EXPECT_EQ(project.save(path("taken.inp")), 308);
    EXPECT_TRUE(fs::is_directory(folder / "taken.inp"));

    // A protected file is refused rather than replaced. The superuser may write anything, so
    // the save runs as an unprivileged user who owns the folder and the file, and may replace
    // the file by another only if the writer lets it.
    std::ofstream(path("locked.inp")) << "keep me";
    fs::permissions(path("locked.inp"), fs::perms::owner_read);
    // Replacing a file by renaming another over it needs write permission on the folder, not on
    // the file. The read-only mode would therefore not stop such a save by itself, and the writer
    // has to look at it.
    EXPECT_EQ(saveAsUnprivilegedUser(project, "locked.inp"), 308);
    EXPECT_EQ(read(path("locked.inp")), "keep me");

    // A successful save replaces the old text and leaves no scratch file behind.
    std::ofstream(path("old.inp")) << "old text";
    ASSERT_EQ(project.save(path("old.inp")), 0);
    EXPECT_NE(read(path("old.inp")), "old text");
    // Scratch files are recognised by ".~" in their names. The folder is searched after failed and
    // successful saves alike, so both have to clear up.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".~") != std::string::npos) ++files;
    EXPECT_EQ(files, 0);
}

TEST_F(InpFileWriterTest, SaveWritesThroughLinksAndRefusesWhatIsNotAFile) {
    // Relative links are resolved from their own folders. The working folder is moved two
    // levels into the scratch folder meanwhile, so that a link resolved from the working folder
    // instead would still write in the scratch folder, where it is seen.
    fs::create_directories(folder / "work" / "here");
    // Declared as a local object, so the old working folder is back before TearDown removes the
    // scratch folder.
    const WorkingFolder inScratch(folder / "work" / "here");
    ASSERT_EQ(load(project, TINY_NETWORK), 0);
    // The same project is saved through the links below, so each file reached must hold exactly
    // these bytes.
    const std::string expected = save(project, "expected.inp");
    ASSERT_FALSE(expected.empty());

    // A link, a link to a link, and a link to a file not yet made: the file named is written
    // and the links stay links.
    std::ofstream(path("target.inp")) << "old text";
    fs::create_symlink("target.inp", folder / "link.inp");
    // This link holds a full path, unlike the first, so both kinds occur on the way from link2.inp
    // to target.inp.
    fs::create_symlink(folder / "link.inp", folder / "link2.inp");
    fs::create_directories(folder / "sub");
    // Seen from the folder "sub", the link leads to new.inp in the scratch folder. The file does
    // not exist yet, and the save has to create it there and not put a file in place of the link.
    fs::create_symlink("../new.inp", folder / "sub" / "dangling.inp");
    for (const char* name : {"link.inp", "link2.inp"}) {
        // The old text is put back for each name, as otherwise the second save would find the
        // result of the first and prove nothing.
        std::ofstream(path("target.inp")) << "old text";
        EXPECT_EQ(project.save(path(name)), 0) << name;
        EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
        EXPECT_EQ(read(path("target.inp")), expected) << name;
    }
    EXPECT_EQ(project.save(path("sub/dangling.inp")), 0);
    EXPECT_TRUE(fs::is_symlink(folder / "sub" / "dangling.inp"));
    EXPECT_EQ(read(path("new.inp")), expected);
    // Links in a circle name no file.
    fs::create_symlink("loop-b.inp", folder / "loop-a.inp");
    fs::create_symlink("loop-a.inp", folder / "loop-b.inp");
    EXPECT_EQ(project.save(path("loop-a.inp")), 308);
    EXPECT_TRUE(fs::is_symlink(folder / "loop-a.inp"));

    // A pipe, and a link to a folder: refused and left as they were.
    ASSERT_EQ(::mkfifo(path("fifo.inp").c_str(), 0600), 0);
    // No process reads from the pipe, so opening it for writing in the usual way would block; the
    // save has to refuse it without waiting.
    EXPECT_EQ(project.save(path("fifo.inp")), 308);
    EXPECT_TRUE(fs::is_fifo(folder / "fifo.inp"));
    fs::create_directory_symlink("sub", folder / "folder-link.inp");
    EXPECT_EQ(project.save(path("folder-link.inp")), 308);
    EXPECT_TRUE(fs::is_symlink(folder / "folder-link.inp"));
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
    // Searches the subfolders too, since a scratch file may be made beside the file a link leads
    // to and not beside the link.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos)
            << entry.path() << " is a scratch file left behind";
    // A link to "target.inp" that was resolved from the working folder would leave its file here.
    EXPECT_TRUE(fs::is_empty(folder / "work" / "here")) << "written beside the working folder";
    // Resolved from the working folder, "../new.inp" would become new.inp in "work", and the count
    // would be 2. Only the folder "here" may be found.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "work"), fs::directory_iterator()), 1)
        << "written beside the working folder";
}

// A write that stops short (here at a file size limit, as on a full disk) fails the save, and
// the file that was there stays whole.
TEST_F(InpFileWriterTest, SaveThatCannotWriteEverythingLeavesTheTargetAlone) {
    ASSERT_EQ(load(project, TINY_NETWORK), 0);
    std::ofstream(path("kept.inp")) << "old text";
    ::rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default this signal ends the process when a write passes the limit. With the signal
    // ignored, the write fails with an error instead, which is what the writer has to notice.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::rlimit limited = previous;
    // Only the soft limit is lowered. The hard limit stays as it was, so that the old value can be
    // set again without special rights.
    limited.rlim_cur = 64; // bytes: far less than the network's text
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The codes are kept and checked only after the limit and the handler are restored, because
    // the limit holds for every file the process writes, a test report included.
    const int code = project.save(path("kept.inp"));
    const int fresh = project.save(path("fresh.inp"));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(code, 308);
    EXPECT_EQ(fresh, 308);
    EXPECT_EQ(read(path("kept.inp")), "old text");
    // Where no file existed before, a failed save must not leave a cut-off one in its place.
    EXPECT_FALSE(fs::exists(folder / "fresh.inp"));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos)
            << entry.path() << " is a scratch file left behind";
}

// A file only its owner may read stays so while it is saved over: every file the save makes
// beside it is, from the moment it exists, no more open to others than the file it replaces.
TEST_F(InpFileWriterTest, SaveOverAPrivateFileNeverShowsTheTextToOthers) {
    // Large enough that writing it takes a while.
    std::string text = "[RESERVOIRS]\nR 100\n[JUNCTIONS]\n";
    for (int i = 0; i < 20000; ++i) text += "J" + std::to_string(i) + " 10 1\n";
    text += "[PIPES]\n";
    // The pipes form one chain: P0 runs from R to J0, P1 from J0 to J1, and so on, so that every
    // junction is connected.
    for (int i = 0; i < 20000; ++i)
        text += "P" + std::to_string(i) + (i == 0 ? " R" : " J" + std::to_string(i - 1)) + " J" +
                std::to_string(i) + " 100 12 100\n";
    ASSERT_EQ(load(project, text), 0);
    const std::string target = path("private.inp");
    std::ofstream(target) << "old text";
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);

    // Non-blocking, so that the read loop below ends when the queue is empty instead of waiting
    // for further events.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // The watch has to stand before the saving thread starts, or the first file it creates could
    // be missed.
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
    // Under this mask a file created with the usual mode 0666 becomes 0644 and is open to others.
    // A stricter mask inherited from the shell would hide such a file from the test.
    const mode_t mask = ::umask(022);
    std::atomic<bool> done{false};
    int code = -1;
    // The code is stored before the flag is raised, and the main thread reads it only after the
    // join.
    std::thread saver([&] {
        code = project.save(target);
        done = true;
    });
    std::vector<mode_t> seen; // of each file made beside the target, as soon as it is seen
    // Aligned for the event structure, because the bytes are read through a pointer to it.
    alignas(inotify_event) char events[4096];
    for (bool last = false; !last;) {
        // The flag is read before the queue is emptied. When it is seen as true, this pass still
        // collects the events that came in up to the end of the save, and only then does the loop
        // stop.
        last = done;
        pollfd ready{watch, POLLIN, 0};
        ::poll(&ready, 1, 10);
        // One read may return several events, and the inner loop walks through all of them before
        // the next read.
        for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
            for (char* at = events; at < events + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                struct stat made {};
                // A scratch file may have been renamed or removed since its event was queued; stat
                // then fails and the event is passed over.
                if (event->len > 0 && ::stat(path(event->name).c_str(), &made) == 0)
                    seen.push_back(made.st_mode & 0777);
                // Events differ in length: the fixed part is followed by len bytes of name with
                // its padding, so both have to be skipped to reach the next event.
                at += sizeof(inotify_event) + event->len;
            }
        }
    }
    saver.join();
    ::umask(mask);
    ::close(watch);
    EXPECT_EQ(code, 0);
    // The mask 077 picks the rights of group and others, and none of them may be set on any file
    // that was seen.
    for (const mode_t mode : seen) EXPECT_EQ(mode & 077, 0u) << std::oct << mode;
    struct stat saved {};
    ASSERT_EQ(::stat(target.c_str(), &saved), 0);
    // The replaced file must have the mode 0600 of the old one, not the 0644 that the umask would
    // give a new file.
    EXPECT_EQ(saved.st_mode & 0777, 0600u);
}

// A minimum volume of 0 means the volume below the minimum level; the run works that volume out,
// but the saved file keeps the 0, so that a level control below the minimum level acts the same
// in the copy.
TEST_F(InpFileWriterTest, SavedTankKeepsItsGivenMinimumVolume) {
    ASSERT_EQ(load(project, "[RESERVOIRS]\nR1 150\n[TANKS]\nT1 100 5 2 20 30 0\n"
                            "[PIPES]\nP1 R1 T1 1000 12 100\n"),
              0);
    // The run has to be prepared before the save, as this is what fills in the working volume;
    // without it the test could not tell the two volumes apart.
    ASSERT_EQ(project.initSolver(false), 0) << project.getNetwork()->msgLog.str();
    const auto* tank = static_cast<const Tank*>(project.getNetwork()->findNode("T1"));
    // 30 ft across, 2 ft of minimum level: 2 x pi x 15^2 ft^3 in use, 0 as given.
    EXPECT_NEAR(tank->minimumVolume, 1413.7167, 1e-3);
    EXPECT_EQ(tank->givenMinimumVolume, 0.0);
    const std::vector<std::string> tanks = sectionLines(save(project), "TANKS");
    ASSERT_EQ(tanks.size(), 1u);
    // The minimum volume is the last column and is padded to 12 characters, so the end of the line
    // holds exactly that value.
    EXPECT_EQ(tanks[0].substr(tanks[0].size() - 12), padded("0.0000", 12));
}

// Edits that leave a value the reader would refuse: the save fails with the code the reader
// would give the line, names the element, writes nothing and leaves the old file as it was.
// Edits within the reader's ranges save and read back.
TEST_F(InpFileWriterTest, SaveNeverWritesWhatItsReaderRefuses) {
    using Edit = void (*)(Network&);
    struct Case {
        const char* what;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        Edit edit;
        int code;            // of the save; 0 when the edit saves and reads back
        const char* token;   // of the refusal
        const char* section; // of the refusal
    };
    // Where a number is refused, the token is the element's name with the number as it would be
    // written; for a missing part it is the name alone. For the emitter, the pressure factor,
    // below 1 for PSI, is raised to the power 1000 and underflows to 0, and dividing by it gives
    // the "inf" in the token.
    const Case cases[] = {
        {"a pipe added without its length",
         [](Network& n) {
             n.addElement(Element::LINK, Link::PIPE, "NEW");
             Link* pipe = n.findLink("NEW");
             // Both ends are set, so the pipe fails for its length of 0 and not for a missing
             // node.
             pipe->fromNode = n.findNode("J1");
             pipe->toNode = n.findNode("J2");
         },
         206, "NEW 0.0000", "[PIPES]"},
        {"a pump with neither power nor head curve",
         [](Network& n) { static_cast<Pump*>(n.findLink("PU1"))->pumpCurve.curve = nullptr; }, 202,
         "PU1", "[PUMPS]"},
        {"an emitter exponent whose pressure power is 0",
         [](Network& n) { static_cast<Junction*>(n.findNode("J2"))->emitter->exponent = 1000; },
         206, "J2 inf", "[EMITTERS]"},
        {"an elevation that is not a number",
         [](Network& n) { n.findNode("J1")->elevation = std::nan(""); }, 206, "J1 nan",
         "[JUNCTIONS]"},
        {"a negative minor loss",
         [](Network& n) { static_cast<Pipe*>(n.findLink("P1"))->lossCoeff = -1.0; }, 206,
         "P1 -1.0000", "[PIPES]"},
        {"a valve without bore",
         [](Network& n) { static_cast<Valve*>(n.findLink("V1"))->diameter = 0.0; }, 206,
         "V1 0.0000", "[VALVES]"},
        {"a mixing fraction above 1",
         [](Network& n) { static_cast<Tank*>(n.findNode("T1"))->mixing.mixingFraction = 2.0; }, 206,
         "T1 2.0000", "[MIXING]"},
        {"an infinite pattern factor",
         [](Network& n) { n.findPattern("PAT1")->factors[0] = HUGE_VAL; }, 206, "PAT1 inf",
         "[PATTERNS]"},
        {"a curve point that is not a number",
         [](Network& n) { n.findCurve("C1")->y[0] = std::nan(""); }, 206, "C1 nan", "[CURVES]"},
        // A link line names both end nodes; without them the file would hold one link fewer.
        {"a pipe added and not connected",
         [](Network& n) { n.addElement(Element::LINK, Link::PIPE, "LOOSE"); }, 205, "LOOSE",
         "[PIPES]"},
        {"a valve with only its start node",
         [](Network& n) {
             n.addElement(Element::LINK, Link::VALVE, "HALF");
             n.findLink("HALF")->fromNode = n.findNode("J1");
         },
         205, "HALF", "[VALVES]"},
        {"a general-purpose valve whose setting names no curve",
         [](Network& n) {
             auto* valve = static_cast<Valve*>(n.findLink("V1"));
             valve->valveType = Valve::GPV;
             // The setting of this kind of valve stands for a curve, and the network has just one,
             // so 7 leads to none.
             valve->initialSetting = 7.0;
         },
         205, "V1", "[VALVES]"},
        {"a variable pattern time before the start",
         [](Network& n) {
             n.addElement(Element::PATTERN, Pattern::VARIABLE, "VAR");
             auto* pattern = static_cast<VariablePattern*>(n.findPattern("VAR"));
             pattern->addTime(-5);
             // The pattern gets a factor for its time, so the negative time is the only fault in
             // it.
             pattern->factors.push_back(1.0);
         },
         207, "VAR -5", "[PATTERNS]"},
        {"an elevation far from one", [](Network& n) { n.findNode("J1")->elevation = 1e300; }, 0,
         "", ""},
        {"a pump of power only",
         [](Network& n) {
             auto* pump = static_cast<Pump*>(n.findLink("PU1"));
             // The counterpart of the refused pump above: with the head curve gone, a power of 5
             // is enough for a line that the reader takes.
             pump->pumpCurve.curve = nullptr;
             pump->pumpCurve.horsePower = 5.0;
         },
         0, "", ""},
    };
    for (const Case& c : cases) {
        // Each case edits a fresh network, so the damage done by one edit cannot reach the next.
        Project edited;
        ASSERT_EQ(load(edited, TINY_NETWORK), 0) << c.what;
        Network& net = *edited.getNetwork();
        // The edit writes straight to the loaded objects and so goes past the checks the reader
        // makes on a line.
        c.edit(net);
        std::ofstream(path("old.inp")) << "old text";
        const int code = edited.save(path("old.inp"));
        EXPECT_EQ(code, c.code) << c.what;
        if (c.code != 0) {
            EXPECT_EQ(read(path("old.inp")), "old text") << c.what;
            ASSERT_FALSE(net.inputErrors.empty()) << c.what;
            // The refusal is the last entry in the list. The cast gives null for an error of
            // another type, which is checked before its fields are read.
            const auto* error = dynamic_cast<const InputError*>(net.inputErrors.back().get());
            ASSERT_NE(error, nullptr) << c.what;
            EXPECT_EQ(error->token, c.token) << c.what;
            EXPECT_EQ(error->section, c.section) << c.what;
            continue;
        }
        Project again;
        // Reading the saved file back is the real proof for the edits within range: a code of 0
        // from the save alone would not show that the reader accepts the text.
        EXPECT_EQ(again.load(path("old.inp")), 0) << c.what << again.getNetwork()->msgLog.str();
    }
    int scratch = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".~") != std::string::npos) ++scratch;
    EXPECT_EQ(scratch, 0) << "a refused save leaves no scratch file";
}

// Loads every shared network, saves it, loads the copy, and compares; saving the copy again must
// give the same bytes.
class SharedNetworkRoundTrip : public InpFileWriterTest {
protected:
    // The relative part allows for numbers written with ten significant digits, whose rounding
    // changes them by at most 5e-10 of their size. The small fixed part lets values at or near
    // zero compare. For 1000 the two may differ by about 1e-6.
    static bool near(double a, double b) {
        return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) + 1e-12;
    }

    // Choices, times and texts must come back exactly. For the numeric options the limit is 5e-5,
    // half of the last of four decimals, and it grows with the size of values above 1.
    static void compareOptions(Network& a, Network& b, const std::string& file) {
        for (int i = 0; i < Options::MAX_INDEX_OPTIONS; ++i)
            EXPECT_EQ(a.options.indexOptions[i], b.options.indexOptions[i]) << file << " " << i;
        for (int i = 0; i < Options::MAX_TIME_OPTIONS; ++i)
            EXPECT_EQ(a.options.timeOptions[i], b.options.timeOptions[i]) << file << " " << i;
        for (int i = 0; i < Options::MAX_STRING_OPTIONS; ++i)
            EXPECT_EQ(a.options.stringOptions[i], b.options.stringOptions[i]) << file << " " << i;
        // The option texts keep 4 decimals.
        for (int i = 0; i < Options::MAX_VALUE_OPTIONS; ++i)
            EXPECT_NEAR(a.options.valueOptions[i], b.options.valueOptions[i],
                        5e-5 * std::max(1.0, std::fabs(a.options.valueOptions[i])))
                << file << " " << i;
    }

    // Elements are matched by their position, so their order has to survive the save as well as
    // their values. The counts are asserted first because the loops below index both networks by
    // the count of the first.
    static void compareNetworks(Network& a, Network& b, const std::string& file) {
        for (int kind = Element::NODE; kind <= Element::REGION; ++kind)
            ASSERT_EQ(a.count(kind), b.count(kind)) << file << " kind " << kind;

        for (int i = 0; i < a.count(Element::NODE); ++i) {
            const Node* n = a.node(i);
            const Node* m = b.node(i);
            ASSERT_EQ(n->name, m->name) << file;
            // The casts below are unchecked and rely on this: both nodes must be of the same type
            // before either is treated as a junction or a tank.
            ASSERT_EQ(n->type(), m->type()) << file << " " << n->name;
            EXPECT_TRUE(near(n->elevation, m->elevation)) << file << " " << n->name;
            EXPECT_TRUE(near(n->x, m->x) && near(n->y, m->y)) << file << " " << n->name;
            EXPECT_TRUE(near(n->initialQuality, m->initialQuality)) << file << " " << n->name;
            EXPECT_EQ(n->qualSource != nullptr, m->qualSource != nullptr) << file << " " << n->name;
            if (n->type() == Node::JUNCTION) {
                const auto* j = static_cast<const Junction*>(n);
                const auto* k = static_cast<const Junction*>(m);
                ASSERT_EQ(j->demands.size(), k->demands.size()) << file << " " << n->name;
                // Walks the second list in step with the first; the equal sizes asserted above
                // keep it from running past the end.
                auto d = k->demands.begin();
                for (const Demand& demand : j->demands) {
                    EXPECT_TRUE(near(demand.baseDemand, d->baseDemand)) << file << " " << n->name;
                    // A demand without a pattern counts as one with an empty name, so a pattern
                    // lost or gained on one side shows up as a difference.
                    EXPECT_EQ(demand.timePattern ? demand.timePattern->name : "",
                              d->timePattern ? d->timePattern->name : "")
                        << file << " " << n->name;
                    ++d;
                }
                EXPECT_TRUE(near(j->minimumPressure, k->minimumPressure)) << file;
                EXPECT_TRUE(near(j->fullPressure, k->fullPressure)) << file;
                EXPECT_EQ(j->emitter != nullptr, k->emitter != nullptr) << file << " " << n->name;
            } else if (n->type() == Node::TANK) {
                const auto* t = static_cast<const Tank*>(n);
                const auto* u = static_cast<const Tank*>(m);
                EXPECT_TRUE(near(t->initialHead, u->initialHead)) << file << " " << n->name;
                EXPECT_TRUE(near(t->minimumHead, u->minimumHead)) << file << " " << n->name;
                EXPECT_TRUE(near(t->maximumHead, u->maximumHead)) << file << " " << n->name;
                EXPECT_TRUE(near(t->diameter, u->diameter)) << file << " " << n->name;
                // The volume as given in the file is compared, not the one a run works out from
                // it.
                EXPECT_TRUE(near(t->givenMinimumVolume, u->givenMinimumVolume))
                    << file << " " << n->name;
                EXPECT_EQ(t->mixing.model, u->mixing.model) << file << " " << n->name;
                EXPECT_TRUE(near(t->bulkCoeff, u->bulkCoeff)) << file << " " << n->name;
            }
        }
        for (int i = 0; i < a.count(Element::LINK); ++i) {
            const Link* l = a.link(i);
            const Link* k = b.link(i);
            ASSERT_EQ(l->name, k->name) << file;
            // As with the nodes, the casts to pipe, pump and valve below depend on equal types.
            ASSERT_EQ(l->type(), k->type()) << file << " " << l->name;
            EXPECT_EQ(l->fromNode->name, k->fromNode->name) << file << " " << l->name;
            EXPECT_EQ(l->toNode->name, k->toNode->name) << file << " " << l->name;
            EXPECT_TRUE(near(l->diameter, k->diameter)) << file << " " << l->name;
            EXPECT_TRUE(near(l->lossCoeff, k->lossCoeff)) << file << " " << l->name;
            EXPECT_EQ(l->initialStatus, k->initialStatus) << file << " " << l->name;
            EXPECT_TRUE(near(l->initialSetting, k->initialSetting)) << file << " " << l->name;
            if (l->type() == Link::PIPE) {
                const auto* p = static_cast<const Pipe*>(l);
                const auto* q = static_cast<const Pipe*>(k);
                EXPECT_TRUE(near(p->length, q->length)) << file << " " << l->name;
                EXPECT_TRUE(near(p->roughness, q->roughness)) << file << " " << l->name;
                EXPECT_EQ(p->hasCheckValve, q->hasCheckValve) << file << " " << l->name;
                EXPECT_TRUE(near(p->leakCoeff1, q->leakCoeff1)) << file << " " << l->name;
                EXPECT_TRUE(near(p->bulkCoeff, q->bulkCoeff)) << file << " " << l->name;
                EXPECT_TRUE(near(p->wallCoeff, q->wallCoeff)) << file << " " << l->name;
            } else if (l->type() == Link::PUMP) {
                const auto* p = static_cast<const Pump*>(l);
                const auto* q = static_cast<const Pump*>(k);
                EXPECT_TRUE(near(p->pumpCurve.horsePower, q->pumpCurve.horsePower)) << file;
                // The curves belong to different networks, so their names are compared and not
                // their addresses.
                EXPECT_EQ(p->pumpCurve.curve ? p->pumpCurve.curve->name : "",
                          q->pumpCurve.curve ? q->pumpCurve.curve->name : "")
                    << file << " " << l->name;
                EXPECT_TRUE(near(p->speed, q->speed)) << file << " " << l->name;
                EXPECT_TRUE(near(p->costPerKwh, q->costPerKwh)) << file << " " << l->name;
            } else {
                EXPECT_EQ(static_cast<const Valve*>(l)->valveType,
                          static_cast<const Valve*>(k)->valveType)
                    << file << " " << l->name;
            }
        }
        for (int i = 0; i < a.count(Element::PATTERN); ++i) {
            ASSERT_EQ(a.pattern(i)->name, b.pattern(i)->name) << file;
            // Asserted because the factor loop runs by the first pattern's size and indexes both.
            ASSERT_EQ(a.pattern(i)->size(), b.pattern(i)->size()) << file;
            EXPECT_EQ(a.pattern(i)->interval, b.pattern(i)->interval) << file;
            for (int f = 0; f < a.pattern(i)->size(); ++f)
                EXPECT_TRUE(near(a.pattern(i)->factors[f], b.pattern(i)->factors[f])) << file;
        }
        for (int i = 0; i < a.count(Element::CURVE); ++i) {
            ASSERT_EQ(a.curve(i)->name, b.curve(i)->name) << file;
            ASSERT_EQ(a.curve(i)->size(), b.curve(i)->size()) << file;
            for (int p = 0; p < a.curve(i)->size(); ++p)
                EXPECT_TRUE(near(a.curve(i)->x[p], b.curve(i)->x[p]) &&
                            near(a.curve(i)->y[p], b.curve(i)->y[p]))
                    << file << " " << a.curve(i)->name;
        }
        // Controls are compared by the text they give, each with its own network passed in to
        // produce it.
        for (int i = 0; i < a.count(Element::CONTROL); ++i)
            EXPECT_EQ(a.control(i)->toString(a), b.control(i)->toString(b)) << file;
    }

    // Loads each shared network that this build can read, saves it, and loads the copy; the
    // check is given both networks and the two saved texts.
    template <typename Check> void roundTrip(Check check) {
        const fs::path shared = NETWORKS_DIR;
        // Skipping returns from this function only, so a test that calls it should do nothing more
        // afterwards.
        if (!fs::is_directory(shared)) GTEST_SKIP() << "no shared networks at " << shared;
        int tried = 0;
        std::string unreadable;
        for (const auto& entry : fs::directory_iterator(shared)) {
            if (entry.path().extension() != ".inp") continue;
            const std::string file = entry.path().filename().string();
            Project original;
            if (original.load(entry.path().string()) != 0) {
                // Files this build's reader refuses are the reader's concern, not the writer's.
                unreadable += " " + file;
                continue;
            }
            // Counted after the load has succeeded, so that a folder holding only refused files
            // ends in a skip and not in an empty pass.
            ++tried;
            // Both copies carry the network's own name, so the files of different networks do not
            // overwrite each other in the one scratch folder.
            const std::string first = path("first_" + file);
            const std::string second = path("second_" + file);
            ASSERT_EQ(original.save(first), 0) << file;
            Project copy;
            ASSERT_EQ(copy.load(first), 0) << file << copy.getNetwork()->msgLog.str();
            ASSERT_EQ(copy.save(second), 0) << file;
            // Both networks are still alive here; the check must not keep references to them, as
            // they end with this turn of the loop.
            check(*original.getNetwork(), *copy.getNetwork(), read(first), read(second), file);
        }
        if (!unreadable.empty())
            std::cout << "[ NOTE     ] not loadable here:" << unreadable << "\n";
        if (tried == 0) GTEST_SKIP() << "no shared network could be loaded";
    }
};

TEST_F(SharedNetworkRoundTrip, SaveLoadGivesTheSameElementsAndTheSameBytes) {
    roundTrip([](Network& a, Network& b, const std::string& first, const std::string& second,
                 const std::string& file) {
        compareNetworks(a, b, file);
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not two whole
        // network files.
        EXPECT_TRUE(first == second) << file << " changed on its second save";
    });
}

TEST_F(SharedNetworkRoundTrip, SaveLoadKeepsTheOptions) {
    // The two saved texts are not needed here, so their parameters stay unnamed; roundTrip passes
    // them to whatever check it is given.
    roundTrip([](Network& a, Network& b, const std::string&, const std::string&,
                 const std::string& file) { compareOptions(a, b, file); });
}

} // namespace
