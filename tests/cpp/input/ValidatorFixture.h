// Validates small input files written by the tests and states, line by line, the message each
// line is expected to get: a test is a table of lines and messages that reads like the file.
// The reader's side is at hand for tests that hold the two to the same verdict.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "InpFileValidator.h"
#include "ReaderFixture.h"

class ValidatorFixture : public ReaderFixture {
protected:
    // One line of a fixture and the message it must get; "" for a line that passes.
    struct Row {
        const char* line;
        const char* message;
    };

    // The messages of a file; passed tells whether the validator accepted it.
    InpFileValidator::LineMessages validate(const std::string& text) {
        return validatePath(write(text));
    }
    InpFileValidator::LineMessages validatePath(const std::string& path) {
        InpFileValidator validator;
        std::string fileErrorText;
        InpFileValidator::LineMessages messages;
        passed = validator.validateFile(path.c_str(), fileErrorText, messages);
        EXPECT_EQ(fileErrorText, "") << path;
        EXPECT_EQ(passed, messages.empty()) << path;
        return messages;
    }

    // Validates the rows as one file (row k is line k + 1) and checks every line's message.
    void expectMessages(const std::vector<Row>& rows) {
        std::string text;
        for (const Row& row : rows) text += std::string(row.line) + "\n";
        const InpFileValidator::LineMessages messages = validate(text);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const uint64_t lineNumber = i + 1;
            const auto found = messages.find(lineNumber);
            const std::string got = found == messages.end() ? "" : found->second;
            EXPECT_EQ(got, rows[i].message) << "line " << lineNumber << ": " << rows[i].line;
        }
        EXPECT_LE(messages.size(), rows.size());
    }

    bool passed = false;
};
