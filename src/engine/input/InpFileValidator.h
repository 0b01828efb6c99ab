// Checks a network input file line by line without building a network, and gives every faulty
// line one message under its line number, so that a user who is refused a file learns where
// and why. Like the reader it makes two passes: the first records the names the file declares,
// the second checks every line that refers to them.
#pragma once

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>

class InpFileLines;
class Validator;

class InpFileValidator {
public:
    // Line number (the first line of the file is 1) to the message of that line.
    using LineMessages = std::map<uint64_t, std::string>;

    InpFileValidator() = default;
    InpFileValidator(const InpFileValidator&) = delete;
    InpFileValidator& operator=(const InpFileValidator&) = delete;

    // True when the file was read and no line is faulty. False either with the faulty lines'
    // messages in lineMessages, or, when the file could not be opened or read to its end,
    // with the text of the file error in fileErrorText, lineMessages untouched and the
    // system's reason in fileErrorNumber(). A message is the short text of an input error, a
    // blank, the offending word and a newline; a line faulty in both passes keeps the first
    // pass's message.
    bool validateFile(const char* path, std::string& fileErrorText, LineMessages& lineMessages);

    // The system's error number of the failed open or read; 0 when the file was read.
    int fileErrorNumber() const { return fileError; }

private:
    using PassMessages = std::unordered_map<uint64_t, std::string>;

    // One pass over the whole file; false when the file could not be read to its end.
    bool checkFile(InpFileLines& file, Validator& validator);
    // The reader's check of the values converted to internal units; false when the file could
    // not be read to its end again.
    bool checkConvertedValues(const char* path, InpFileLines& file);
    bool findSection(const std::string& word);
    // Files the error stream's message under the line number.
    void record(uint64_t lineNumber);
    bool fileFailed(const InpFileLines& file, std::string& fileErrorText);

    std::ostringstream errorStream; // the current line's message
    int32_t errorCount = 0;         // faulty lines of both passes
    int32_t section = -1;           // InpSection code of the lines being checked
    PassMessages pass1Messages;
    PassMessages pass2Messages;
    PassMessages conversionMessages;
    PassMessages* messagesInUse = &pass1Messages;
    int fileError = 0;
};
