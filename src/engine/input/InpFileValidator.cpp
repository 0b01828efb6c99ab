#include "InpFileValidator.h"

#include <cerrno>
#include <cstddef>
#include <limits>

#include "ConversionCheckParser.h"
#include "Errors.h"
#include "InpFileLines.h"
#include "InpFileReader.h"
#include "InpSection.h"
#include "InputNameRegistry.h"
#include "Network.h"
#include "ObjectValidator.h"
#include "PropertyValidator.h"
#include "TextUtilities.h"
#include "Validator.h"

namespace {

// The reader's check of the values that the conversion to internal units made infinite, not a
// number or zero, over the lines of the file: each line it refuses gets the reader's message.
class ConversionValidator : public Validator {
public:
    ConversionValidator(Network* network, std::ostream& errors)
        : parser(network), errorStream(errors) {}

    bool validateLine(const std::string& line, int section) override {
        try {
            parser.parseLine(line, section);
        } catch (const InputError& error) {
            error.write(errorStream);
            return false;
        }
        return true;
    }

private:
    ConversionCheckParser parser;
    std::ostream& errorStream;
};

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
    if (!checkConvertedValues(path, file)) return fileFailed(file, fileErrorText);
    if (errorCount == 0) return true;

    // A line faulty in more than one pass keeps the first pass's message.
    lineMessages.clear();
    lineMessages.insert(pass1Messages.begin(), pass1Messages.end());
    lineMessages.insert(pass2Messages.begin(), pass2Messages.end());
    lineMessages.insert(conversionMessages.begin(), conversionMessages.end());
    return false;
}

// A value can be within its field's range as written and still become infinite, not a number
// or zero in internal units (1e308 m is past the largest double in feet), which only the
// network as read and converted shows. The file is read as a load reads it, into a network of
// its own, and the reader's conversion check then runs over the lines of the file, as a forced
// load runs it after reading the properties.
bool InpFileValidator::checkConvertedValues(const char* path, InpFileLines& file) {
    Network network;
    InpFileReader reader;
    try {
        reader.readFile(path, &network);
    } catch (const InputError&) {
        // Faulty lines have their messages already; what was read is checked all the same.
        if (!reader.propertiesWereRead()) return true;
    } catch (const HXerror&) {
        // The reader could not read the file the passes read: nothing to add.
        return true;
    }
    network.convertUnits();
    if (!ConversionCheckParser::hasNonFiniteValues(network)) return true;
    ConversionValidator conversion(&network, errorStream);
    messagesInUse = &conversionMessages;
    return checkFile(file, conversion);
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
