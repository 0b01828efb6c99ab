#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Errors.h"
#include "InpFileReader.h"
#include "InpFileValidator.h"
#include "Network.h"
#include "Project.h"

namespace {

namespace fs = std::filesystem;

// Metric units: a length in metres is 3.28 times larger in feet, a volume in cubic metres 35
// times larger in cubic feet, so values near the largest double overflow when converted.
const std::string BASE = R"([JUNCTIONS]
J1  100  1
J2  90
[RESERVOIRS]
R1  150
[TANKS]
T1  120  5  1  20  30  0
[PIPES]
P1  R1  J1  1000  100  100
P2  J1  J2  500  100  100
[PUMPS]
PU1  J2  T1  POWER 10
[VALVES]
V1  J1  T1  100  PRV  30
[OPTIONS]
UNITS LPS
)";

class ConversionCheck : public ::testing::Test {
protected:
    void SetUp() override {
        path = fs::temp_directory_path() /
               (std::string("conversion_check_") + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".inp");
    }
    void TearDown() override { fs::remove(path); }

    // Loads the base network with one line replaced (or, when `from` is empty, with lines
    // added at the end); the code of the load.
    int load(const std::string& from, const std::string& to) {
        std::string text = BASE;
        if (from.empty())
            text += to + "\n";
        else
            text.replace(text.find(from), from.size(), to);
        std::ofstream(path, std::ios::binary) << text;
        project = std::make_unique<Project>();
        return project->load(path.string());
    }

    // The number of the file's line that reads `line` after trimming (the first line is 1).
    uint64_t lineNumberOf(const std::string& line) const {
        std::ifstream file(path);
        std::string read;
        for (uint64_t number = 1; std::getline(file, read); ++number) {
            InpFileReader::trimLine(read);
            if (read == line) return number;
        }
        return 0;
    }

    const InputError* firstFault() {
        for (const auto& error : project->getNetwork()->inputErrors) {
            const auto* input = dynamic_cast<const InputError*>(error.get());
            if (input && input->code != 200) return input;
        }
        return nullptr;
    }

    fs::path path;
    std::unique_ptr<Project> project; // one for each load, so that each starts with no faults
};

TEST_F(ConversionCheck, ValuesMadeInfiniteByTheConversionAreRefusedOnTheirLine) {
    struct Case {
        const char* from;
        const char* to; // the line that defines the value
        const char* token;
        const char* section;
    };
    const Case cases[] = {
        {"J1  100  1", "J1  1e308  1", "1e308", "[JUNCTION]"},
        {"R1  150", "R1  -1e308", "-1e308", "[RESERVOIR]"},
        {"T1  120  5  1  20  30  0", "T1  120  1e308  1  20  30  0", "1e308", "[TANK]"},
        {"T1  120  5  1  20  30  0", "T1  120  5  1  20  1e200  0", "1e200", "[TANK]"},
        {"T1  120  5  1  20  30  0", "T1  120  5  1  20  30  1e308", "1e308", "[TANK]"},
        {"P1  R1  J1  1000  100  100", "P1  R1  J1  1e308  100  100", "1e308", "[PIPE]"},
        // The minor-loss factor divides by the fourth power of the diameter.
        {"P1  R1  J1  1000  100  100", "P1  R1  J1  1000  1e-100  100", "1e-100", "[PIPE]"},
        // ... so the diameter is at fault when that power is 0, whatever the coefficient ...
        {"P1  R1  J1  1000  100  100", "P1  R1  J1  1000  1e-100  100  0.5", "1e-100", "[PIPE]"},
        {"P1  R1  J1  1000  100  100", "P1  R1  J1  1000  1e-320  100  0", "1e-320", "[PIPE]"},
        {"V1  J1  T1  100  PRV  30", "V1  J1  T1  1e-320  PRV  30  0", "1e-320", "[VALVE]"},
        // ... and the coefficient when it is too large for a diameter that is not.
        {"P1  R1  J1  1000  100  100", "P1  R1  J1  1000  0.001  100  1e300", "1e300", "[PIPE]"},
        {"PU1  J2  T1  POWER 10", "PU1  J2  T1  POWER 1.7e308", "1.7e308", "[PUMP]"},
        {"V1  J1  T1  100  PRV  30", "V1  J1  T1  100  PRV  1e308", "1e308", "[VALVE]"},
        {"", "[EMITTERS]\nJ2  1  1000", "1000", "[EMITTER]"},
        {"", "[EMITTERS]\nJ2  1  -1000", "-1000", "[EMITTER]"},
        {"", "[QUALITY]\nJ2  1e307", "1e307", "[QUALITY]"},
        {"", "[CONTROLS]\nLINK V1 1e308 AT TIME 1", "1e308", "[CONTROL]"},
        {"", "[CONTROLS]\nLINK P2 CLOSED IF NODE J2 ABOVE 1e308", "1e308", "[CONTROL]"},
        // A flow in million gallons a day is 1.547 times larger in cubic feet per second.
        {"UNITS LPS", "UNITS MGD\n[JUNCTIONS]\nJ3  0  1.7e308", "1.7e308", "[JUNCTION]"},
        {"UNITS LPS", "UNITS MGD\n[DEMANDS]\nJ2  1.7e308", "1.7e308", "[DEMAND]"},
        // From an option: the junction that takes it reports its own line.
        {"", "MINIMUM_PRESSURE 1e308", "J1", "[JUNCTION]"},
    };
    for (const Case& c : cases) {
        const std::string what = c.to;
        ASSERT_EQ(load(c.from, c.to), 200) << what;
        const InputError* fault = firstFault();
        ASSERT_NE(fault, nullptr) << what;
        EXPECT_EQ(fault->code, 206) << what;
        EXPECT_EQ(fault->token, c.token) << what;
        EXPECT_EQ(fault->section, c.section) << what;
        const std::string log = project->getNetwork()->msgLog.str();
        EXPECT_NE(log.find("*** INPUT ERROR 206"), std::string::npos) << log;

        // The validator refuses the same lines with the same messages.
        InpFileValidator::LineMessages expected;
        for (const auto& error : project->getNetwork()->inputErrors) {
            const auto* input = dynamic_cast<const InputError*>(error.get());
            if (input && input->code != 200)
                expected[lineNumberOf(input->line)] = "INVALID NUMBER " + input->token + "\n";
        }
        InpFileValidator validator;
        std::string fileError;
        InpFileValidator::LineMessages messages;
        EXPECT_FALSE(validator.validateFile(path.c_str(), fileError, messages)) << what;
        EXPECT_EQ(messages, expected) << what;
        EXPECT_EQ(messages[lineNumberOf(fault->line)],
                  "INVALID NUMBER " + std::string(c.token) + "\n")
            << what;
    }
}

TEST_F(ConversionCheck, TheValidatorAcceptsWhatTheConversionKeepsFinite) {
    for (const char* line : {"J1  1e307  1", "J1  100  1"}) {
        ASSERT_EQ(load("J1  100  1", line), 0) << line;
        InpFileValidator validator;
        std::string fileError;
        InpFileValidator::LineMessages messages;
        EXPECT_TRUE(validator.validateFile(path.c_str(), fileError, messages)) << line;
        EXPECT_TRUE(messages.empty()) << line;
    }
}

TEST_F(ConversionCheck, ValuesThatStayFiniteLoad) {
    EXPECT_EQ(load("J1  100  1", "J1  1e307  1"), 0);
    EXPECT_EQ(load("", "[EMITTERS]\nJ2  1  50"), 0);
    // In US units a length keeps its value: 1e308 ft stays finite.
    EXPECT_EQ(load("UNITS LPS", "UNITS CFS\n[JUNCTIONS]\nJ3  1e308"), 0);
}

TEST_F(ConversionCheck, AForcedLoadReportsTheValueAndKeepsTheNetwork) {
    std::string text = BASE;
    text.replace(text.find("J1  100  1"), 10, "J1  1e308  1");
    std::ofstream(path, std::ios::binary) << text;
    Project forced;
    EXPECT_EQ(forced.forceLoad(path.string()), 200);
    EXPECT_EQ(forced.getNetwork()->count(Element::NODE), 4);
}

} // namespace
