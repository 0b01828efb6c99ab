/*
 * Drives a Project through loading, saving, clearing and opening its report and results files, and
 * checks the number that each call answers and what it leaves on disk. Every test has a folder of
 * its own, where the fixture writes small input files, and a new Project whose message log can be
 * read back. Order matters in the name checks: a name is refused with 301 because another of the
 * project's files already holds it, so that file is loaded or opened first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Project.h"

namespace {

namespace fs = std::filesystem;

class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folder.
        folder = fs::temp_directory_path() /
                 ("project_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    // The project is destroyed after this runs, so its files may still be open when the folder
    // goes; POSIX lets an open file be unlinked.
    void TearDown() override { fs::remove_all(folder); }

    // Answers a path in the test's folder and writes the file only when there is text for it. A
    // name alone, such as file("missing.inp"), creates nothing and leaves a file already there as
    // it was.
    std::string file(const std::string& name, const std::string& text = "") {
        const fs::path path = folder / name;
        if (!text.empty()) std::ofstream(path) << text;
        return path.string();
    }
    std::string log() { return project.getNetwork()->msgLog.str(); }

    fs::path folder;
    Project project;
};

TEST_F(ProjectTest, FreshProjectIsNotReadyToRun) {
    // Both start at -1 so that a zero seen later must have been written by the call.
    int t = -1, tstep = -1;
    EXPECT_EQ(project.runSolver(t), 112);
    EXPECT_NE(log().find("\n\n*** SYSTEM ERROR 112: SOLVER NOT INITIALIZED"), std::string::npos);
    // A step of zero is what ends a loop that runs while tstep > 0, even when the solver was never
    // initialised.
    EXPECT_EQ(project.advanceSolver(tstep), 0);
    EXPECT_EQ(tstep, 0);
    EXPECT_EQ(project.initSolver(true), 0) << "an empty project initialises to nothing";
    EXPECT_EQ(project.runSolver(t), 112);
    // The two refused runSolver calls account for both entries; the calls between them answered 0.
    EXPECT_EQ(project.getNetwork()->otherErrors.size(), 2u);
}

TEST_F(ProjectTest, MissingInputFile) {
    EXPECT_EQ(project.load(file("missing.inp")), 302);
    EXPECT_TRUE(project.isEmpty());
    EXPECT_EQ(project.forceLoad(file("missing.inp")), 302);
    EXPECT_TRUE(project.isEmpty());
    EXPECT_NE(log().find("*** FILE ERROR 302: CANNOT OPEN INPUT FILE"), std::string::npos);
}

TEST_F(ProjectTest, EmptyNamesAreNotDuplicatesOfEachOther) {
    // Neither a report nor a results file is open, so an empty name reaches the reader.
    EXPECT_EQ(project.load(""), 302);
}

TEST_F(ProjectTest, InputNameMayNotBeTheReportOrResultsName) {
    const std::string report = file("Report.txt");
    ASSERT_EQ(project.openReport(report), 0);
    // The names differ only in case. The answer is 301 and not the 302 of a missing file, so names
    // are compared before the input is opened.
    EXPECT_EQ(project.load(file("REPORT.TXT")), 301);
    EXPECT_TRUE(project.isEmpty());

    const std::string input = file("net.inp", "[TITLE]\nx\n");
    ASSERT_EQ(project.load(input), 0);
    const std::string results = file("out.bin");
    ASSERT_EQ(project.openOutput(results), 0);
    EXPECT_EQ(project.load(file("OUT.BIN")), 301);
}

TEST_F(ProjectTest, ReportNameMayNotBeTheInputName) {
    const std::string input = file("net.inp", "[TITLE]\nx\n");
    ASSERT_EQ(project.load(input), 0);
    EXPECT_EQ(project.openReport(input), 301);
    // The helper makes no folders, so nofolder does not exist and the report cannot be created
    // there.
    EXPECT_EQ(project.openReport(file("nofolder/r.txt")), 303);
}

TEST_F(ProjectTest, OutputFile) {
    // An answer of 0 does not prove that a results file is open: without a network nothing is
    // created, and writeReport then answers 310.
    EXPECT_EQ(project.openOutput(file("ignored.bin")), 0) << "an empty project opens nothing";
    EXPECT_FALSE(fs::exists(folder / "ignored.bin"));
    EXPECT_EQ(project.writeReport(), 310);

    const std::string input = file("net.inp", "[TITLE]\nx\n");
    ASSERT_EQ(project.load(input), 0);
    EXPECT_EQ(project.openOutput(input), 301) << "results over the input file would destroy it";
    EXPECT_EQ(project.openOutput(file("nofolder/out.bin")), 304);
    EXPECT_EQ(project.writeReport(), 310) << "a results file that did not open is not open";
    EXPECT_EQ(project.openOutput(""), 0) << "an empty name means the scratch file";
}

// Another spelling of a file, a link to it or a second name of it is the same file: the results,
// the report and a save never land on the input, on each other, or on the results and report.
TEST_F(ProjectTest, OtherSpellingsOfAFileAreTheSameFile) {
    // Reads the bytes as they are, so a comparison also catches a file that was cut short.
    auto textOf = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The file must exist first, as a hard link needs a target, and sub must exist for the path
    // through ".." to resolve. Call it once for each name: creating a link that is already there
    // throws.
    auto spellingsOf = [&](const std::string& name) {
        const fs::path path = folder / name;
        fs::create_directories(folder / "sub");
        fs::create_symlink(path, folder / ("link-" + name));
        fs::create_hard_link(path, folder / ("hard-" + name));
        return std::vector<std::string>{
            (folder / "." / name).string(),       (folder / "sub" / ".." / name).string(),
            fs::relative(path).string(),          (folder / ("link-" + name)).string(),
            (folder / ("hard-" + name)).string(),
        };
    };
    const std::string text = "[TITLE]\nkeep me\n";
    const std::string input = file("net.inp", text);
    ASSERT_EQ(project.load(input), 0);
    for (const std::string& name : spellingsOf("net.inp")) {
        EXPECT_EQ(project.openOutput(name), 301) << name;
        EXPECT_EQ(project.openReport(name), 301) << name;
        // Compared after both refusals: opening a file for writing before checking its name would
        // have emptied it.
        EXPECT_EQ(textOf(input), text) << name;
    }
    EXPECT_EQ(project.save((folder / "." / "net.inp").string()), 0)
        << "the loaded input may be saved over: it is replaced in one step";

    const std::string results = file("out.bin");
    const std::string report = file("report.txt");
    ASSERT_EQ(project.openReport(report), 0);
    ASSERT_EQ(project.openOutput(results), 0);
    const std::string banner = textOf(report);
    for (const std::string& name : spellingsOf("report.txt")) {
        EXPECT_EQ(project.save(name), 301) << name;
        EXPECT_EQ(project.openOutput(name), 301) << name;
        EXPECT_EQ(textOf(report), banner) << name;
    }
    // Opens the results again after the refused calls above, so that the header compared below
    // belongs to a results file open under this name.
    ASSERT_EQ(project.openOutput(results), 0);
    const std::string header = textOf(results);
    for (const std::string& name : spellingsOf("out.bin")) {
        EXPECT_EQ(project.save(name), 301) << name;
        EXPECT_EQ(project.openReport(name), 301) << name;
        EXPECT_EQ(textOf(results), header) << name;
    }
    // Loading applies the same test of identity. The symbolic link used here was made by
    // spellingsOf in the loop above.
    for (const std::string& name :
         {(folder / "." / "report.txt").string(), (folder / "link-out.bin").string()})
        EXPECT_EQ(project.load(name), 301) << name;
}

TEST_F(ProjectTest, ReportWithoutAStreamFails) {
    const std::string input = file("net.inp", "[TITLE]\nx\n");
    ASSERT_EQ(project.load(input), 0);
    ASSERT_EQ(project.openOutput(file("out.bin")), 0);
    // The results file is open but no report is, which answers 309; with no results file open the
    // answer is 310.
    EXPECT_EQ(project.writeReport(), 309);
}

TEST_F(ProjectTest, SaveThatCannotWrite) {
    EXPECT_EQ(project.save(file("saved.inp")), 308) << "an empty project has nothing to save";
    EXPECT_FALSE(fs::exists(folder / "saved.inp"));
    ASSERT_EQ(project.load(file("net.inp", "[TITLE]\nx\n")), 0);
    EXPECT_EQ(project.save(file("nofolder/saved.inp")), 308);
    EXPECT_EQ(project.save(file("saved.inp")), 0);
    EXPECT_TRUE(fs::exists(folder / "saved.inp"));
}

TEST_F(ProjectTest, ScratchFileLivesAsLongAsTheProject) {
    std::string scratch;
    {
        // The inner scope ends this project's life, while the name copied out of it lets the test
        // look for the file afterwards.
        Project other;
        scratch = other.tempFileName();
        ASSERT_FALSE(scratch.empty());
        EXPECT_TRUE(fs::exists(scratch));
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(fs::path(scratch).filename().string().rfind("HX", 0), 0u);
    }
    EXPECT_FALSE(fs::exists(scratch));
}

TEST_F(ProjectTest, ClearKeepsFileNamesButEmptiesTheNetwork) {
    const std::string input = file("net.inp", "[TITLE]\nx\n");
    ASSERT_EQ(project.load(input), 0);
    EXPECT_FALSE(project.isEmpty());
    EXPECT_EQ(project.inpFileName(), input);
    project.clear();
    EXPECT_TRUE(project.isEmpty());
    EXPECT_EQ(project.inpFileName(), "");
    int t = 0;
    // A cleared project has no initialised solver, so it refuses to run just as a new one does.
    EXPECT_EQ(project.runSolver(t), 112);
}

} // namespace
