#include "InpFileValidator.h"

#include <cerrno>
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

namespace {

const char* const WHITE_SPACE = " \t\n\r\v\f";
const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

std::string firstWord(const std::string& line, std::size_t start) {
    const std::size_t stop = line.find_first_of(WHITE_SPACE, start);
    return line.substr(start, stop == std::string::npos ? stop : stop - start);
}

} // namespace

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
        if (lineNumber == 1 && line.compare(0, 3, BYTE_ORDER_MARK) == 0) line.erase(0, 3);
        InpFileReader::trimLine(line);
        const std::size_t start = line.find_first_not_of(WHITE_SPACE);
        if (start == std::string::npos) continue;
        // An unknown header keeps the section before it, as the reader does, so the lines
        // after it are still checked.
        if (line[start] == '[') {
            headerSeen = true;
            if (!findSection(firstWord(line, start))) record(lineNumber);
            continue;
        }
        if (!headerSeen && firstDataLine == 0) {
            firstDataLine = lineNumber;
            firstDataWord = firstWord(line, start);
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
