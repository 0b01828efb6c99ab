/*
 * Checks how error objects turn an error number into a code, a short text and a full text, and how
 * they are printed, cloned and handed to an observer. System, input, network and file errors have
 * their own numbering and code ranges; input and network errors also carry a token or an id that
 * ends their text. Out-of-range numbers are clamped for input errors but give code 0 for the other
 * kinds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Errors.h"

namespace {

struct CodeCase {
    int number;
    int code;
    const char* shortText;
};

TEST(ErrorsTest, SystemErrorCodesAndTexts) {
    // In these rows the code is 101 plus the number, so 9 gives 110.
    const CodeCase cases[] = {
        {0, 101, "OUT OF MEMORY"},
        {2, 103, "COULD NOT CREATE A HEAD LOSS MODEL"},
        {6, 107, "COULD NOT CREATE A MATRIX SOLVER"},
        {9, 110, "HYDRAULIC SOLVER FAILURE"},
        {11, 112, "SOLVER NOT INITIALIZED"},
    };
    for (const auto& c : cases) {
        SystemError e(c.number);
        EXPECT_EQ(e.code, c.code) << c.number;
        EXPECT_EQ(e.category, 1);
        EXPECT_EQ(e.shortText, c.shortText);
        EXPECT_EQ(e.fullText,
                  "\n\n*** SYSTEM ERROR " + std::to_string(c.code) + ": " + c.shortText);
    }
}

TEST(ErrorsTest, InputErrorCodesTextsAndClamp) {
    // The code is 200 plus the number up to 8, the unspecified error; 9 and -1 both fall back to
    // that entry.
    const CodeCase cases[] = {
        {0, 200, "ONE OR MORE ERRORS IN NETWORK INPUT DATA"},
        {4, 204, "DUPLICATE ID NAME"},
        {6, 206, "INVALID NUMBER"},
        {7, 207, "INVALID TIME"},
        {8, 208, "UNSPECIFIED INPUT ERROR"},
        {9, 208, "UNSPECIFIED INPUT ERROR"},
        {-1, 208, "UNSPECIFIED INPUT ERROR"},
    };
    for (const auto& c : cases) {
        InputError e(c.number, "tok");
        EXPECT_EQ(e.code, c.code) << c.number;
        EXPECT_EQ(e.category, 0);
        EXPECT_EQ(e.shortText, c.shortText);
        EXPECT_EQ(e.fullText,
                  "\n\n*** INPUT ERROR " + std::to_string(c.code) + ": " + c.shortText + " tok");
    }
    // The stored number is clamped too, not just the code.
    EXPECT_EQ(InputError(9, "").errorNumber, 8);
    EXPECT_EQ(InputError(-1, "").errorNumber, 8);
}

TEST(ErrorsTest, NetworkAndFileErrorCodes) {
    // Network codes are not the number plus a constant: 0 gives 220 but 1 gives 223, and 7 gives
    // 231 but 8 gives 233.
    const CodeCase networkCases[] = {
        {0, 220, "ILLEGAL CONNECTION FOR VALVE"}, {1, 223, "TOO FEW NODES IN NETWORK"},
        {5, 227, "INVALID PUMP CURVE FOR PUMP"},  {7, 231, "INVALID VOLUME CURVE FOR TANK"},
        {8, 233, "NO LINKS CONNECTED TO NODE"},
    };
    for (const auto& c : networkCases) {
        NetworkError e(c.number, "N7");
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.category, 1);
        EXPECT_EQ(e.fullText,
                  "\n\n NETWORK ERROR " + std::to_string(c.code) + ": " + c.shortText + " N7");
    }
    // File codes are 301 plus the number in these rows.
    const CodeCase fileCases[] = {
        {0, 301, "DUPLICATE FILE NAMES"},
        {1, 302, "CANNOT OPEN INPUT FILE"},
        {7, 308, "CANNOT WRITE TO OUTPUT FILE"},
        {9, 310, "NO RESULTS SAVED TO REPORT"},
    };
    for (const auto& c : fileCases) {
        FileError e(c.number);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.fullText, "\n\n*** FILE ERROR " + std::to_string(c.code) + ": " + c.shortText);
    }
}

TEST(ErrorsTest, NumbersOutOfRangeGiveCodeZeroAndEmptyTexts) {
    // 12 is one past the last system error, 11, so it has no code or text; printing it still ends
    // the line.
    SystemError system(12);
    EXPECT_EQ(system.code, 0);
    EXPECT_TRUE(system.fullText.empty());
    EXPECT_EQ(system.toString(), "\n");
    FileError file(10);
    EXPECT_EQ(file.code, 0);
    // The id is kept even though the number is unknown.
    NetworkError network(9, "N1");
    EXPECT_EQ(network.code, 0);
    EXPECT_EQ(network.id, "N1");
    EXPECT_TRUE(network.shortText.empty());
    EXPECT_EQ(SystemError(-1).code, 0);
}

TEST(ErrorsTest, EndOfPassErrorWritesShortTextAndBlank) {
    // With no section or line set, toString writes a single line.
    InputError e(0, "");
    EXPECT_EQ(e.fullText, "\n\n*** INPUT ERROR 200: ONE OR MORE ERRORS IN NETWORK INPUT DATA ");
    EXPECT_EQ(e.toString(), "ONE OR MORE ERRORS IN NETWORK INPUT DATA \n");
}

TEST(ErrorsTest, InputErrorWritesSectionAndLine) {
    InputError e(InputError::INVALID_NUMBER, "x");
    e.section = "[PIPE]";
    e.line = "P1 J1 J2 x";
    EXPECT_EQ(e.toString(), "INVALID NUMBER x\n  SECTION: [PIPE]\n  Line: P1 J1 J2 x\n");
    EXPECT_EQ(e.text(), e.toString());
}

TEST(ErrorsTest, NetworkErrorWritesId) {
    NetworkError e(NetworkError::UNCONNECTED_NODE, "N7");
    EXPECT_EQ(e.toString(), "NO LINKS CONNECTED TO NODE N7\n");
}

TEST(ErrorsTest, ClonesKeepEveryField) {
    InputError input(InputError::UNDEFINED_OBJECT, "J9");
    input.section = "[PIPES]";
    input.line = "P1 J1 J9 100 12 100";
    // clone returns the base type, so the cast proves that the copy is still an InputError with
    // its own fields and was not sliced to the base.
    std::unique_ptr<HXerror> copy = input.clone();
    auto* inputCopy = dynamic_cast<InputError*>(copy.get());
    ASSERT_NE(inputCopy, nullptr);
    EXPECT_EQ(inputCopy->code, 205);
    EXPECT_EQ(inputCopy->token, "J9");
    EXPECT_EQ(inputCopy->section, "[PIPES]");
    EXPECT_EQ(inputCopy->line, "P1 J1 J9 100 12 100");
    EXPECT_EQ(inputCopy->toString(), input.toString());

    NetworkError network(NetworkError::INVALID_TANK_LEVELS, "T1");
    auto networkCopy = network.clone();
    EXPECT_EQ(networkCopy->code, 225);
    EXPECT_EQ(dynamic_cast<NetworkError*>(networkCopy.get())->id, "T1");
    EXPECT_EQ(SystemError(3).clone()->fullText, SystemError(3).fullText);
    EXPECT_EQ(FileError(2).clone()->code, 303);
}

// Stores the code and not the reference, because the errors it receives below are temporaries that
// end with their statement.
struct RecordingObserver : IErrorObserver {
    std::vector<int> codes;
    void onError(HXerror& error) override { codes.push_back(error.code); }
};

TEST(ErrorsTest, NotifyHandsTheErrorToTheObserver) {
    RecordingObserver observer;
    FileError(FileError::CANNOT_OPEN_INPUT_FILE).notify(&observer);
    InputError(InputError::INVALID_TIME, "25:99").notify(&observer);
    EXPECT_EQ(observer.codes, (std::vector<int>{302, 207}));
}

} // namespace
