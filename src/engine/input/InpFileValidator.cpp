#include "InpFileValidator.h"

#include <cerrno>
#include <cstddef>
#include <limits>

#include "Errors.h"
#include "InpFileLines.h"
#include "InpFileReader.h"
#include "InpSection.h"
#include "InputNameRegistry.h"
#include "ObjectValidator.h"
#include "PropertyValidator.h"
#include "TextUtilities.h"
#include "Validator.h"

bool InpFileValidator::validateFile(const char* path, std::string& fileErrorText,
                                    LineMessages& lineMessages) {
    section = InpSection::NONE;
    InpFileLines file;
    if (!path) {
        fileError = EINVAL;
        fileErrorText = FileError(FileError::CANNOT_OPEN_INPUT_FILE).text();
        return false;
    }
    if (!file.open(path)) return fileFailed(file, fileErrorText);

    errorCount = 0;
    InputNameRegistry registry;
    ObjectValidator objects(registry, errorStream);
    messagesInUse = &pass1Messages;
    if (!checkFile(file, objects)) return fileFailed(file, fileErrorText);
    PropertyValidator properties(registry, errorStream);
    messagesInUse = &pass2Messages;
    if (!checkFile(file, properties)) return fileFailed(file, fileErrorText);
    if (errorCount == 0) return true;

    // A line faulty in both passes keeps the first pass's message.
    lineMessages.clear();
    lineMessages.insert(pass1Messages.begin(), pass1Messages.end());
    lineMessages.insert(pass2Messages.begin(), pass2Messages.end());
    return false;
}

bool InpFileValidator::fileFailed(const InpFileLines& file, std::string& fileErrorText) {
    fileError = file.errorNumber();
    fileErrorText = FileError(FileError::CANNOT_OPEN_INPUT_FILE).text();
    return false;
}

bool InpFileValidator::checkFile(InpFileLines& file, Validator& validator) {
    if (!file.rewind()) return false;
    section = InpSection::NONE;
    uint64_t lineNumber = 0;
    bool headerSeen = false;    // a line that begins with "[", known or not
    uint64_t firstDataLine = 0; // the first data line of a file without a header so far
    std::string firstDataWord;
    std::string line;
    while (errorCount < std::numeric_limits<int32_t>::max() && file.nextLine(line)) {
        ++lineNumber; // blank and comment lines count too
        const std::size_t start = InpFileReader::prepareLine(line, lineNumber == 1);
        if (start == std::string::npos) continue;
        // An unknown header keeps the section before it, as the reader does, so the lines
        // after it are still checked.
        if (line[start] == '[') {
            headerSeen = true;
            if (!findSection(InpFileReader::firstWordOf(line))) record(lineNumber);
            continue;
        }
        if (!headerSeen && firstDataLine == 0) {
            firstDataLine = lineNumber;
            firstDataWord = InpFileReader::firstWordOf(line);
        }
        if (!validator.validateLine(line, section)) record(lineNumber);
    }
    if (file.errorNumber() != 0) return false;

    // Data lines with no section to belong to would be passed over without a word.
    if (!headerSeen && firstDataLine != 0 && errorCount < std::numeric_limits<int32_t>::max()) {
        InputError(InputError::INVALID_KEYWORD, firstDataWord).write(errorStream);
        record(firstDataLine);
    }
    return true;
}

bool InpFileValidator::findSection(const std::string& word) {
    const int code = TextUtilities::findKeywordNoCase(word, InpSection::keywords);
    if (code < 0) {
        InputError(InputError::INVALID_KEYWORD, word).write(errorStream);
        return false;
    }
    section = code;
    return true;
}

void InpFileValidator::record(uint64_t lineNumber) {
    (*messagesInUse)[lineNumber] = errorStream.str();
    errorStream.str(std::string());
    ++errorCount;
}
