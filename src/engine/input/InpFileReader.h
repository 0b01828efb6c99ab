// Reads a network input file into a network in two passes over the same file: the first creates
// every named object, the second fills in their properties and the options, so a line may refer
// to an object defined further down. Each faulty line is reported with its section and text and
// reading goes on; a pass that met faults ends the load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class HXerror;
class InpFileLines;
class InputParser;
class Network;

class InpFileReader {
public:
    InpFileReader() = default;

    // Faults of one code that are logged and kept in full; the rest of that code are counted.
    static constexpr int32_t KEPT_FAULTS_PER_CODE = 100;

    // Reads the whole file or throws: FileError 302 when it is not a regular file that can be
    // opened, InputError 200 when a pass met faulty lines (the properties are read only after
    // an object pass without faults).
    void readFile(const std::string& path, Network* network);

    // Whether the property pass ran: false after faults in the object pass, when no element
    // holds more than its defaults.
    bool propertiesWereRead() const { return propertyPassRan; }

    // After the network read from the file was converted to internal units: one more pass
    // that refuses, with 206 on its defining line, every value the conversion made infinite or
    // not a number. Throws InputError 200 when it met such a value. Run by a reader of its own.
    void checkConvertedValues(const std::string& path, Network* network);

    // Cuts a line at its first ";" and removes the trailing blanks, tabs and line ends.
    static void trimLine(std::string& line);
    // Makes a line of the file ready to be read: takes the byte order mark off the first line
    // and trims it. The position of its first word; npos for a line with nothing to read.
    static std::size_t prepareLine(std::string& line, bool firstLine);
    // The first word of a line, its words being separated by any white space; a section
    // header's keyword.
    static std::string firstWordOf(const std::string& line);

    // One pass over the open file with the given parser; readFile runs the object pass and then
    // the property pass through it. Throws InputError 200 when the load has met faulty lines.
    void parseFile(InpFileLines& file, InputParser* parser);

private:
    // Opens the file for the passes; FileError 302 when it is not a regular file that can be
    // opened.
    static void openFile(const std::string& path, InpFileLines& file);
    void findSection(const std::string& word);
    void reportError(HXerror& error, const std::string& line, Network* network);
    void reportCountedFaults(Network* network) const;

    int32_t errorCount = 0; // faulty lines of this load, over both passes
    int32_t section = -1;   // InpSection code of the lines being read
    bool propertyPassRan = false;
    std::map<int, int32_t> faultsByCode; // faulty lines of this load by error code
};
