/*
 * Checks the validator of network input files by the messages it gives for whole texts, for
 * unreadable paths and for networks on disk. A text goes through the fixture's validate, which
 * returns pairs of line number and message, and the pairs are compared as a whole, so an extra
 * message fails a test just as a missing one does. Other tests hold the validator against the
 * engine, by the faults the reader records for the same text or by the code a load returns.
 * Networks that load are also saved, and the saved file must pass as well.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Errors.h"
#include "InpFileValidator.h"
#include "Project.h"
#include "ValidatorFixture.h"

namespace {

namespace fs = std::filesystem;
using Messages = InpFileValidator::LineMessages;

class InpFileValidatorTest : public ValidatorFixture {};

// Lines are counted from 1, and a message ends with a line feed of its own. A case with an empty
// list must pass; the others must give the listed messages and no more.
TEST_F(InpFileValidatorTest, WholeFilesGiveTheirFaultyLinesAndNothingElse) {
    struct Case {
        const char* what;
        std::string text;
        Messages expected;
    };
    const std::vector<Case> cases = {
        {"empty file", "", {}},
        {"comments and blank lines", "; a network\n\n   \t\n;[JUNCTIONS]\n", {}},
        {"data before the first header of a file that has one",
         "J1 100\n[JUNCTIONS]\nJ2 100\n",
         {}},
        {"no section header at all", "; notes\nJ1 100\nJ2 x\n", {{2, "INVALID KEYWORD J1\n"}}},
        {"an unknown header is a header", "[XYZ]\nJ1 100\n", {{1, "INVALID KEYWORD [XYZ]\n"}}},
        {"byte-order mark before the first header",
         "\xEF\xBB\xBF[JUNCTIONS]\nJ1 x\n",
         {{2, "INVALID NUMBER x\n"}}},
        {"lines ended by CR LF", "[JUNCTIONS]\r\nJ1 100\r\nJ2 x\r\n", {{3, "INVALID NUMBER x\n"}}},
        {"last line without a line feed", "[JUNCTIONS]\nJ1 100\nJ2 x", {{3, "INVALID NUMBER x\n"}}},
        {"comments cut off the data",
         "[JUNCTIONS]\nJ1 100 ; x y\n; J2 x\nJ3 x ; 100\n",
         {{4, "INVALID NUMBER x\n"}}},
        {"headers in any case, abbreviated or long",
         "[junctions] ; nodes\nJ1 100\n[J\nJ2 x\n",
         {{4, "INVALID NUMBER x\n"}}},
        {"a lone bracket opens the title", "[\nanything at all\n", {}},
        {"an unknown header keeps the section before it and checking goes on",
         "[JUNCTIONS]\nJ1 100\n[XYZ]\nJ2 x\n[PIPES]\nP1 J1 J9 1 1 1\n",
         {{3, "INVALID KEYWORD [XYZ]\n"}, {4, "INVALID NUMBER x\n"}, {6, "UNDEFINED OBJECT J9\n"}}},
        {"a second junction of the same name keeps its first-pass message",
         "[JUNCTIONS]\nJ7 100\nJ7 x\n",
         {{3, "DUPLICATE ID NAME J7\n"}}},
        {"a junction and a tank may not share a name",
         "[JUNCTIONS]\nJ1 100\n[TANKS]\nJ1 100 1 0 5 10 0\n",
         {{4, "DUPLICATE ID NAME J1\n"}}},
        {"a pipe and a junction may share a name",
         "[JUNCTIONS]\nJ1 100\nJ2 100\n[PIPES]\nJ1 J1 J2 100 12 100\n",
         {}},
        {"names may be used before the lines that declare them",
         "[PIPES]\nP1 J1 J2 100 12 100\n[JUNCTIONS]\nJ1 100\nJ2 100\n",
         {}},
        {"line numbers are those of the file, counted past 9 as numbers",
         "[JUNCTIONS]\n\n\n\n\n\n\n\nJ1 x\nJ2 y\nJ3 100\n",
         {{9, "INVALID NUMBER x\n"}, {10, "INVALID NUMBER y\n"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validate(c.text), c.expected) << c.what;
        // Read after validate, whose verdict it holds: a file passes exactly when no line of it
        // has a message.
        EXPECT_EQ(passed, c.expected.empty()) << c.what;
    }
}

// A path that gives no text is reported through fileErrorText and an error number, apart from the
// line messages. The text is the same for all five paths; the number carries the reason.
TEST_F(InpFileValidatorTest, FileThatCannotBeReadIsAFileErrorWithItsReason) {
    const fs::path missing = folder / "missing.inp";
    struct Case {
        std::string path;
        int errorNumber;
    };
    const fs::path pipe = folder / "pipe.inp";
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait without
    // end. The validator has to turn it down without such a wait.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The device /dev/zero never reaches an end, so it too has to be refused before its contents
    // are read through.
    for (const Case& c : {Case{missing.string(), ENOENT}, Case{folder.string(), EISDIR},
                          Case{pipe.string(), EINVAL}, Case{"/dev/zero", EINVAL},
                          // Opens as a file, and fails at its first read.
                          Case{"/proc/self/mem", EIO}}) {
        InpFileValidator validator;
        std::string fileErrorText;
        // An entry is put in beforehand to show that a file error leaves the caller's list as it
        // was, neither emptied nor added to.
        Messages messages = {{1, "kept"}};
        EXPECT_FALSE(validator.validateFile(c.path.c_str(), fileErrorText, messages)) << c.path;
        EXPECT_EQ(fileErrorText, "CANNOT OPEN INPUT FILE\n") << c.path;
        EXPECT_EQ(validator.fileErrorNumber(), c.errorNumber) << c.path;
        EXPECT_EQ(messages, (Messages{{1, "kept"}})) << c.path;
    }
}

TEST_F(InpFileValidatorTest, LinesLongerThanTheReadBufferAreWhole) {
    std::string pattern = "[PATTERNS]\nP1";
    for (int i = 0; i < 40000; ++i) pattern += " 1.0";
    pattern += " x\nP1 1.0\n";
    EXPECT_EQ(validate(pattern), (Messages{{2, "INVALID NUMBER x\n"}}));
}

// The reader and the validator must refuse the same lines: a file that the one accepts and the
// other refuses would leave a user without a reason, or with a false one.
TEST_F(InpFileValidatorTest, RefusesWhatTheReaderRefusesWithTheSameMessage) {
    // Ends with a line feed, so the header at the start of each tried text opens its section
    // afresh. It declares J1, J2, T1, P1 and PAT for those texts to refer to, while J9 and R9 stay
    // undeclared.
    const std::string base = "[JUNCTIONS]\nJ1 100\nJ2 100\n[TANKS]\nT1 100 10 0 20 30 0\n"
                             "[PIPES]\nP1 J1 J2 100 12 100\n[PATTERNS]\nPAT 1.0\n";
    // No entry is marked as good or bad: the reader's own answer decides what is expected of the
    // validator.
    const std::vector<std::string> lines = {
        "[JUNCTIONS]\nJ3 12abc",
        "[JUNCTIONS]\nJ3 1e5x",
        "[JUNCTIONS]\nJ3 1,5",
        "[JUNCTIONS]\nJ3 5.",
        "[JUNCTIONS]\nJ3 .5",
        "[JUNCTIONS]\nJ3 -",
        "[JUNCTIONS]\nJ3 .",
        "[JUNCTIONS]\nJ3 100 * * 20 30",
        "[JUNCTIONS]\nJ3 100 5 PAT x",
        "[OPTIONS]\nMAXIMUM_TRIALS 40x",
        "[OPTIONS]\nTRIALS 40.7",
        "[OPTIONS]\nTRIALS 99999999999",
        "[REPORT]\nPressure PRECISION 2.5",
        "[TIMES]\nHYDRAULIC_TIMESTEP 1:00",
        "[TIMES]\nDURATION 24 HOURS",
        "[TIMES]\nSTART CLOCKTIME 18 PM",
        "[CONTROLS]\nLINK P1 OPEN AT TIME 6",
        "[CONTROLS]\nLINK P1 OPEN AT TIME 6\nLINK P1 CLOSED AT TIME 9",
        "[CONTROLS]\nLINK P1 OPEN IF NODE T1 ABOVE 1e400",
        "[PIPES]\nP2 J1 J2 nan 12 100",
        "[PIPES]\nP2 J1 J2 inf 12 100",
        "[STATUS]\nP1 0x10",
        "[COORDINATES]\nJ1 +5 -7e2",
        "[OPTIONS]\nQUALITY Chlorine mg/L",
        "[OPTIONS]\nHEADLOSS_MODEL h-w",
        "[PUMPS]\nPU2 J1 J2 POWER 0",
        "[OPTIONS]\nRELATIVE_ACCURACY -1",
        "[OPTIONS]\nHEAD_TOLERANCE -0.5",
        "[PATTERNS]\nPAT FIXED 0:00",
        "[CURVES]\nC1 UNKNOWN",
        // Region sections: a faulty fraction or coordinate is named, a name of no node is a
        // fault whatever the region's kind, and a line about no region is faulted for that name
        // before its words are counted.
        "[REGION]\nD1 DMA\nD1 XYZ",
        "[REGION]\nS1 SERVICE\n[DATA_REGION_OF_NODE]\nJ1 S1 J2 abc",
        "[REGION]\nS1 SERVICE\n[DATA_REGION_OF_NODE]\nJ1 S1 J2 0.5x",
        "[REGION]\nS1 SERVICE\n[DATA_REGION_OF_NODE]\nJ1 S1 J2 0.5",
        "[REGION]\nW1 DISTRIBUTION\n[BOUND]\nW1 5 y",
        "[REGION]\nW1 DISTRIBUTION\n[BOUND]\nW1 x 5",
        "[REGION]\nW1 DISTRIBUTION\n[VD]\nW1 P1",
        "[REGION]\nW1 DISTRIBUTION\n[SA]\nW1 J9",
        "[REGION]\nW1 DISTRIBUTION\n[VD]\nW1 J1",
        "[REGION]\nV1 VIRTUAL\n[SA]\nV1 J1",
        "[BOUND]\nR9 5",
        "[DATA_NODE_OF_REGION]\nR9",
        "[DATA_REGION_OF_NODE]\nJ9",
        "[DMA]\nR9",
        "[SA]\nR9",
        "[VD]\nR9",
    };
    std::vector<std::string> texts;
    for (const std::string& line : lines) texts.push_back(base + line + "\n");
    // Whole files, for the rules about headers and the start of the file.
    for (const char* file : {"; notes\nJ1 100\n", "\xEF\xBB\xBF[JUNCTIONS]\nJ1 x\n",
                             "[XYZ]\nJ1 100\n", "[JUNCTIONS]\nJ1 100\n[XYZ]\nJ2 x\n"})
        texts.push_back(file);
    for (const std::string& text : texts) {
        const int code = read(text);
        const Messages messages = validate(text);
        ASSERT_EQ(code != 0, !messages.empty()) << text;
        if (messages.empty()) continue;
        // Holds the faults of the read call above. Taking the front of an empty list is undefined,
        // hence the check before it is used.
        const auto readerFaults = faults();
        ASSERT_FALSE(readerFaults.empty()) << text;
        const InputError& first = *readerFaults.front();
        // Only the first fault of each side is compared. For the line "J1 x" the short text and
        // the token join to "INVALID NUMBER x" and a line feed.
        EXPECT_EQ(messages.begin()->second, first.shortText + " " + first.token + "\n") << text;
    }
}

// The writer puts "*" in place of a junction's demand and pattern when it writes the pressure
// range for a pressure-dependent demand model; its file must pass.
TEST_F(InpFileValidatorTest, SavedPressureDependentNetworkPasses) {
    const std::string text = R"([JUNCTIONS]
J1 100 5 * 10 30
J2 90
[RESERVOIRS]
R1 150
[PIPES]
P1 R1 J1 1000 12 100
P2 J1 J2 1000 12 100
[DEMANDS]
J2 3
[CONTROLS]
LINK P2 CLOSED AT TIME 2
LINK P2 OPEN AT TIME 4
[OPTIONS]
DEMAND_MODEL CONSTRAINED
)";
    // Checked before the save, so that a message further down can only come from what the writer
    // made of the network.
    ASSERT_EQ(validate(text), Messages{});
    Project project;
    ASSERT_EQ(project.load(write(text)), 0);
    const std::string saved = (folder / "saved.inp").string();
    ASSERT_EQ(project.save(saved), 0);
    EXPECT_EQ(validatePath(saved), Messages{});
}

// Every shared network the engine loads without a fault validates without a message, and so
// does the file the writer makes of it; the two that the reader refuses get a message on every
// line it refuses, and on no other.
class SharedNetworkValidation : public ValidatorFixture,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(SharedNetworkValidation, PassesWhenItLoadsAndNamesEveryRefusedLine) {
    const fs::path path = fs::path(NETWORKS_DIR) / GetParam();
    if (!fs::exists(path)) GTEST_SKIP() << path << " is not available";
    const std::string name = GetParam();
    Project project;
    const int code = project.load(path.string());
    const Messages messages = validatePath(path.string());
    if (name == "anytown.inp") {
        EXPECT_EQ(code, 200);
        // The blank before the line feed in these messages is followed by the token, which is
        // empty here.
        EXPECT_EQ(messages, (Messages{{43, "TOO FEW ITEMS \n"},
                                      {44, "TOO FEW ITEMS \n"},
                                      {102, "TOO FEW ITEMS \n"},
                                      {103, "TOO FEW ITEMS \n"},
                                      {104, "TOO FEW ITEMS \n"},
                                      {160, "INVALID TIME 18 PM\n"}}));
        return;
    }
    if (name == "bwsn1.inp") {
        EXPECT_EQ(code, 200);
        EXPECT_EQ(messages, (Messages{{509, "INVALID KEYWORD TIME\n"}}));
        return;
    }
    ASSERT_EQ(code, 0);
    EXPECT_EQ(messages, Messages{});
    const std::string saved = (folder / "saved.inp").string();
    ASSERT_EQ(project.save(saved), 0);
    EXPECT_EQ(validatePath(saved), Messages{});
}

INSTANTIATE_TEST_SUITE_P(SharedNetworks, SharedNetworkValidation,
                         ::testing::Values("anytown.inp", "bwsn1.inp", "c-town.inp", "hanoi.inp",
                                           "ky4.inp", "l-town.inp", "modena.inp", "richmond.inp"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so dots
                             // and hyphens are replaced: c-town.inp becomes c_town_inp.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '.' || c == '-') c = '_';
                             return name;
                         });

} // namespace
