#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Options.h"
#include "Project.h"
#include "Units.h"

namespace {

namespace fs = std::filesystem;

class ProjectLoad : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 (std::string("project_load_") + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string write(const std::string& text) {
        const fs::path path = folder / "net.inp";
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // The line of a text that begins with the keyword; "" when there is none.
    static std::string lineOf(const std::string& text, const std::string& keyword) {
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(pos, end - pos);
            if (line.rfind(keyword, 0) == 0) return line;
            pos = end + 1;
        }
        return "";
    }

    fs::path folder;
    Project project;
};

// ---------------------------------------------------------------------------------------------
// The shared benchmark networks

struct NetworkCase {
    const char* file;
    int junctions, reservoirs, tanks, pipes, pumps, valves, controls;
    int flowUnits;
    int duration, hydStep; // s
    // Lines that break the rules of the input format, as (code, section) pairs; such a file
    // fails a load and keeps everything but those lines under a forced load.
    std::vector<std::pair<int, std::string>> faults;
};

const std::vector<NetworkCase>& networkCases() {
    static const std::vector<NetworkCase> cases = {
        {"anytown.inp",
         22,
         1,
         2,
         43,
         3,
         0,
         0,
         Options::GPM,
         86400,
         60,
         // Tanks without a minimum volume, a stray number after each pump's pairs, and a start
         // time of "18 PM".
         {{202, "[TANK]"},
          {202, "[TANK]"},
          {202, "[PUMP]"},
          {202, "[PUMP]"},
          {202, "[PUMP]"},
          {207, "[TIME]"}}},
        {"bwsn1.inp",
         126,
         1,
         2,
         168,
         2,
         8,
         1,
         Options::GPM,
         345600,
         1800,
         // "Quality Chemical TIME": a chemical's units must be mg/L or ug/L.
         {{203, "[OPTION]"}}},
        {"c-town.inp", 388, 1, 7, 429, 11, 4, 20, Options::LPS, 86400, 300, {}},
        {"hanoi.inp", 31, 1, 0, 34, 0, 0, 0, Options::CMH, 0, 3600, {}},
        {"ky4.inp", 959, 1, 4, 1156, 2, 0, 2, Options::GPM, 0, 3600, {}},
        {"l-town.inp", 782, 2, 1, 905, 1, 3, 2, Options::CMH, 604800, 300, {}},
        {"modena.inp", 268, 4, 0, 317, 0, 0, 0, Options::LPS, 0, 3600, {}},
        {"richmond.inp", 865, 1, 6, 949, 7, 1, 16, Options::LPS, 86400, 3600, {}},
    };
    return cases;
}

TEST_F(ProjectLoad, SharedNetworksLoadWithTheirElementCounts) {
    const fs::path dir = NETWORKS_DIR;
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no shared networks at " << dir;
    for (const auto& c : networkCases()) {
        const std::string path = (dir / c.file).string();
        if (!fs::exists(path)) {
            ADD_FAILURE() << c.file << " is missing";
            continue;
        }
        // A project of its own for each load, so that each one's error list is its own.
        Project loaded;
        const int code = loaded.load(path);
        Project forced;
        Project& kept = c.faults.empty() ? loaded : forced;
        if (c.faults.empty()) {
            EXPECT_EQ(code, 0) << c.file << loaded.getNetwork()->msgLog.str();
        } else {
            EXPECT_EQ(code, 200) << c.file;
            EXPECT_TRUE(loaded.isEmpty()) << c.file;
            ASSERT_EQ(forced.forceLoad(path), 200) << c.file;
        }
        Network& net = *kept.getNetwork();

        std::vector<std::pair<int, std::string>> faults;
        for (const auto& error : net.inputErrors) {
            const auto* input = dynamic_cast<const InputError*>(error.get());
            if (input && input->code != 200) faults.emplace_back(input->code, input->section);
        }
        EXPECT_EQ(faults, c.faults) << c.file << net.msgLog.str();

        int count[3] = {0, 0, 0};
        for (Node* node : net.nodes()) ++count[node->type()];
        int links[3] = {0, 0, 0};
        for (Link* link : net.links()) ++links[link->type()];
        EXPECT_EQ(count[Node::JUNCTION], c.junctions) << c.file;
        EXPECT_EQ(count[Node::RESERVOIR], c.reservoirs) << c.file;
        EXPECT_EQ(count[Node::TANK], c.tanks) << c.file;
        EXPECT_EQ(links[Link::PIPE], c.pipes) << c.file;
        EXPECT_EQ(links[Link::PUMP], c.pumps) << c.file;
        EXPECT_EQ(links[Link::VALVE], c.valves) << c.file;
        EXPECT_EQ(net.count(Element::CONTROL), c.controls) << c.file;
        EXPECT_EQ(net.option(Options::FLOW_UNITS), c.flowUnits) << c.file;
        EXPECT_EQ(net.option(Options::TOTAL_DURATION), c.duration) << c.file;
        EXPECT_EQ(net.option(Options::HYD_STEP), c.hydStep) << c.file;
        for (Link* link : net.links()) {
            EXPECT_NE(link->fromNode, nullptr) << c.file << " " << link->name;
            EXPECT_NE(link->toNode, nullptr) << c.file << " " << link->name;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Options read from a file, seen through the project after the load has finished the network

TEST_F(ProjectLoad, OptionsReadFromAFile) {
    const char* text = R"([TITLE]
  Options check
[JUNCTIONS]
J1 10 1
[RESERVOIRS]
R1 50
[PIPES]
P1 R1 J1 100 200 0.1
[OPTIONS]
Units              LPS
Headloss           D-W
Quality            Chlorine mg/L
Trials             25
Unbalanced         Continue 10
Specific Gravity   0.9
[TIMES]
Duration           24 HOURS
Hydraulic Timestep 0:30
Quality Timestep   0:05
Report Start       2:00
Start ClockTime    6 AM
[REPORT]
Status             Yes
Summary            No
Nodes              All
)";
    ASSERT_EQ(project.load(write(text)), 0) << project.getNetwork()->msgLog.str();
    Network& net = *project.getNetwork();
    Options& o = net.options;

    EXPECT_EQ(o.indexOption(Options::FLOW_UNITS), Options::LPS);
    EXPECT_EQ(net.unitsLabel(Units::FLOW), "LPS");
    EXPECT_EQ(net.unitsLabel(Units::LENGTH), "m") << "a metric flow unit makes the system SI";
    EXPECT_EQ(o.stringOption(Options::HEADLOSS_MODEL), "D-W");
    EXPECT_EQ(o.stringOption(Options::QUAL_MODEL), "CHEMICAL");
    EXPECT_EQ(o.stringOption(Options::QUAL_NAME), "Chlorine");
    EXPECT_EQ(o.indexOption(Options::QUAL_TYPE), Options::CHEM);
    EXPECT_EQ(o.indexOption(Options::QUAL_UNITS), Options::MGL);
    EXPECT_EQ(o.indexOption(Options::MAX_TRIALS), 25);
    EXPECT_EQ(o.indexOption(Options::IF_UNBALANCED), Options::CONTINUE);
    EXPECT_DOUBLE_EQ(o.valueOption(Options::SPEC_GRAVITY), 0.9);

    EXPECT_EQ(o.timeOption(Options::TOTAL_DURATION), 86400);
    EXPECT_EQ(o.timeOption(Options::HYD_STEP), 1800);
    EXPECT_EQ(o.timeOption(Options::QUAL_STEP), 300);
    EXPECT_EQ(o.timeOption(Options::REPORT_START), 7200);
    EXPECT_EQ(o.timeOption(Options::START_TIME), 21600);

    EXPECT_EQ(o.indexOption(Options::REPORT_STATUS), 1);
    EXPECT_EQ(o.indexOption(Options::REPORT_SUMMARY), 0);
    EXPECT_EQ(o.indexOption(Options::REPORT_NODES), Options::ALL);

    // The option texts that a written file would carry show the same choices.
    const std::string hydraulics = o.hydraulicOptionsText();
    EXPECT_NE(lineOf(hydraulics, "FLOW_UNITS").find("LPS"), std::string::npos) << hydraulics;
    EXPECT_NE(lineOf(hydraulics, "HEADLOSS_MODEL").find("D-W"), std::string::npos) << hydraulics;
    const std::string times = o.timeOptionsText();
    EXPECT_NE(lineOf(times, "TOTAL DURATION").find("24:00:00"), std::string::npos) << times;
    EXPECT_NE(lineOf(times, "START CLOCKTIME").find("6:00:00"), std::string::npos) << times;

    ASSERT_EQ(net.title.size(), 1u);
    EXPECT_EQ(net.title[0], "Options check");
}

// ---------------------------------------------------------------------------------------------
// Forced loads of faulty files: after faults of the property pass the network is finished with
// what could be read, and the solver initialisation answers with a code instead of tripping over
// the gaps. After a fault of the object pass no property was read, so nothing is kept: the
// project is left empty as a failed load leaves it, and there is nothing to save.

TEST_F(ProjectLoad, ForcedLoadOfFaultyFilesThenInitSolver) {
    struct Case {
        const char* text;
        bool kept;
    };
    const Case cases[] = {
        // Object-pass faults: a duplicate node, so no property (no end node) is read at all.
        {"[JUNCTIONS]\nJ1 10\nJ1 20\n[RESERVOIRS]\nR1 50\n[PIPES]\nP1 R1 J1 100 10 100\n"
         "[PUMPS]\nPU1 J1 R1 HEAD C1\n[CURVES]\nC1 10 10\n[CONTROLS]\nLINK P1 OPEN AT TIME 1\n"
         "[TANKS]\nT1 1 1 1 1 1 1\n",
         false},
        // A header that names no section before the objects.
        {"[JUNK]\n[JUNCTIONS]\nJ1 10\n[PIPES]\nP1 J1 J1 1 1 1\n", false},
        // Data without any header.
        {"J1 10\nP1 J1 J1 1 1 1\n", false},
        // Property-pass faults: links without ends, a tank without levels, a pump without curve.
        {"[JUNCTIONS]\nJ1 10\n[RESERVOIRS]\nR1 50\n[TANKS]\nT1 x\n[PIPES]\nP1 R1 N9 100 10 100\n"
         "P2 R1 J1 100 10 100\n[PUMPS]\nPU1 J1 T1 HEAD C9\n[VALVES]\nV1 N8 J1 10 PRV 10\n"
         "[CONTROLS]\nLINK P1 OPEN IF NODE N9 ABOVE 1\n",
         true},
    };
    for (const Case& c : cases) {
        Project faulty;
        EXPECT_EQ(faulty.forceLoad(write(c.text)), 200) << c.text;
        EXPECT_EQ(faulty.isEmpty(), !c.kept) << c.text;
        EXPECT_FALSE(faulty.getNetwork()->msgLog.str().empty()) << c.text;
        EXPECT_FALSE(faulty.getNetwork()->inputErrors.empty()) << c.text;
        if (c.kept) {
            EXPECT_GE(faulty.initSolver(false), 0) << c.text;
            continue;
        }
        EXPECT_EQ(faulty.getNetwork()->count(Element::NODE), 0) << c.text;
        EXPECT_EQ(faulty.getNetwork()->count(Element::LINK), 0) << c.text;
        const fs::path saved = folder / "saved.inp";
        EXPECT_EQ(faulty.save(saved.string()), 308) << c.text;
        EXPECT_FALSE(fs::exists(saved)) << c.text;
        EXPECT_EQ(faulty.initSolver(false), 0) << "an empty project initialises to nothing";
    }
}

TEST_F(ProjectLoad, FailedLoadLeavesTheProjectEmpty) {
    EXPECT_EQ(project.load(write("[JUNCTIONS]\nJ1 x\n")), 200);
    EXPECT_TRUE(project.isEmpty());
    EXPECT_EQ(project.getNetwork()->count(Element::NODE), 0) << "nothing half-read is kept";
    EXPECT_EQ(project.save((folder / "saved.inp").string()), 308);
    EXPECT_EQ(project.initSolver(false), 0) << "an empty project initialises to nothing";
}

} // namespace
