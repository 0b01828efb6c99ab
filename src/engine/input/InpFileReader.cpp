#include "InpFileReader.h"

#include <exception>
#include <new>

#include "ConversionCheckParser.h"
#include "Errors.h"
#include "InpFileLines.h"
#include "InpSection.h"
#include "InputParser.h"
#include "Network.h"
#include "ObjectParser.h"
#include "PropertyParser.h"
#include "TextUtilities.h"

namespace {

const char* const WHITE_SPACE = " \t\n\r\v\f";

// Editors that save as UTF-8 may put these three bytes before the first line; they are not part
// of the first header.
const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF";

} // namespace

std::string InpFileReader::firstWordOf(const std::string& line) {
    const std::size_t start = line.find_first_not_of(WHITE_SPACE);
    if (start == std::string::npos) return "";
    const std::size_t end = line.find_first_of(WHITE_SPACE, start);
    return line.substr(start, end == std::string::npos ? end : end - start);
}

void InpFileReader::openFile(const std::string& path, InpFileLines& file) {
    // A name the system would cut at a NUL names another file. A folder reads nothing, and a
    // device or a pipe cannot be read twice: neither is an input file (InpFileLines::open).
    if (path.find('\0') != std::string::npos || !file.open(path.c_str()))
        throw FileError(FileError::CANNOT_OPEN_INPUT_FILE);
}

void InpFileReader::readFile(const std::string& path, Network* network) {
    section = InpSection::NONE;
    propertyPassRan = false;
    InpFileLines file;
    openFile(path, file);
    try {
        ObjectParser objectParser(network);
        parseFile(file, &objectParser);
        propertyPassRan = true;
        PropertyParser propertyParser(network);
        parseFile(file, &propertyParser);
    } catch (HXerror& error) {
        if (network) error.notify(network);
        throw;
    }
}

void InpFileReader::checkConvertedValues(const std::string& path, Network* network) {
    // The file is read again only to find the lines of values that are known to be faulty.
    if (!network || !ConversionCheckParser::hasNonFiniteValues(*network)) return;
    section = InpSection::NONE;
    InpFileLines file;
    openFile(path, file);
    try {
        ConversionCheckParser checkParser(network);
        parseFile(file, &checkParser);
    } catch (HXerror& error) {
        if (network) error.notify(network);
        throw;
    }
}

void InpFileReader::trimLine(std::string& line) {
    const std::size_t comment = line.find(';');
    if (comment != std::string::npos) line.erase(comment);
    const std::size_t last = line.find_last_not_of(TextUtilities::TRIM_CHARACTERS);
    line.erase(last == std::string::npos ? 0 : last + 1);
}

std::size_t InpFileReader::prepareLine(std::string& line, bool firstLine) {
    if (firstLine && line.compare(0, BYTE_ORDER_MARK.size(), BYTE_ORDER_MARK) == 0)
        line.erase(0, BYTE_ORDER_MARK.size());
    trimLine(line);
    return line.find_first_not_of(WHITE_SPACE);
}

void InpFileReader::parseFile(InpFileLines& file, InputParser* parser) {
    if (!file.rewind()) throw FileError(FileError::CANNOT_OPEN_INPUT_FILE);
    section = InpSection::NONE;
    Network* network = parser->getNetwork();

    std::string line;
    bool firstLine = true;
    bool headerSeen = false;
    std::string firstDataLine; // of a file without headers so far
    while (file.nextLine(line)) {
        const std::size_t start = prepareLine(line, firstLine);
        firstLine = false;
        if (start == std::string::npos) continue;
        try {
            if (line[start] == '[') {
                headerSeen = true;
                findSection(firstWordOf(line));
            } else {
                if (!headerSeen && firstDataLine.empty()) firstDataLine = line;
                parser->parseLine(line, section);
            }
        } catch (HXerror& error) {
            reportError(error, line, network);
        } catch (const std::bad_alloc&) {
            SystemError error(SystemError::OUT_OF_MEMORY);
            reportError(error, line, network);
        } catch (const std::exception& failure) {
            InputError error(InputError::UNSPECIFIED, failure.what());
            reportError(error, line, network);
        } catch (...) {
            // The parsers reach into element and library code whose failures need not be of a
            // known type; one faulty line must neither end the load nor go unreported.
            InputError error(InputError::UNSPECIFIED, "");
            reportError(error, line, network);
        }
    }
    // A read that failed before the end of the file (an I/O error) ends the loop as the end
    // would; what was read is then only part of the file.
    if (file.errorNumber() != 0) throw FileError(FileError::CANNOT_OPEN_INPUT_FILE);
    // Data without any header is no network input file, whatever it is; an empty network
    // would hide that.
    if (!headerSeen && !firstDataLine.empty()) {
        InputError error(InputError::INVALID_KEYWORD, firstWordOf(firstDataLine));
        reportError(error, firstDataLine, network);
    }
    if (errorCount > 0) {
        reportCountedFaults(network);
        throw InputError(InputError::ERRORS_IN_INPUT_DATA, "");
    }
}

void InpFileReader::findSection(const std::string& word) {
    const int code = TextUtilities::findKeywordNoCase(word, InpSection::keywords);
    if (code < 0) throw InputError(InputError::INVALID_KEYWORD, word);
    section = code;
}

// The log shows the error, where it was met and the line itself; an input error also carries
// them for whoever reads the observer's copy. Past the first faults of a code only the count
// grows, so that a file of a million faulty lines costs no more memory than a good file of its
// size.
void InpFileReader::reportError(HXerror& error, const std::string& line, Network* network) {
    ++errorCount;
    if (++faultsByCode[error.code] > KEPT_FAULTS_PER_CODE) return;
    if (!network) return;
    const bool inSection = section >= 0 && section < InpSection::SECTION_COUNT;
    network->msgLog << error.fullText;
    if (inSection)
        network->msgLog << " at following line of " << InpSection::keywords[section]
                        << "] section:\n";
    else
        network->msgLog << " at following line of file:\n";
    network->msgLog << line << "\n";
    if (auto* inputError = dynamic_cast<InputError*>(&error)) {
        if (inSection) inputError->section = std::string(InpSection::keywords[section]) + "]";
        inputError->line = line;
    }
    error.notify(network);
}

// One closing line for each code whose faults were not all kept.
void InpFileReader::reportCountedFaults(Network* network) const {
    if (!network) return;
    for (const auto& [code, count] : faultsByCode) {
        if (count <= KEPT_FAULTS_PER_CODE) continue;
        network->msgLog << "\n... and " << count - KEPT_FAULTS_PER_CODE << " more input errors "
                        << code << "\n";
    }
}
