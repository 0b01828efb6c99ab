// Reads a network input file into a network in two passes over the same file: the first creates
// every named object, the second fills in their properties and the options, so a line may refer
// to an object defined further down. Each faulty line is reported with its section and text and
// reading goes on; a pass that met faults ends the load.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

class HXerror;
class InputParser;
class Network;

class InpFileReader {
public:
    InpFileReader() = default;

    // Reads the whole file or throws: FileError 302 when it cannot be opened, InputError 200
    // when a pass met faulty lines (the properties are read only after an object pass without
    // faults).
    void readFile(const std::string& path, Network* network);

    // Cuts a line at its first ";" and removes the trailing blanks, tabs and line ends.
    static void trimLine(std::string& line);

    // One pass over the open file with the given parser; readFile runs the object pass and then
    // the property pass through it. Throws InputError 200 when the load has met faulty lines.
    void parseFile(std::ifstream& file, InputParser* parser);

private:
    void findSection(const std::string& word);
    void reportError(HXerror& error, const std::string& line, Network* network);

    int32_t errorCount = 0; // faulty lines of this load, over both passes
    int32_t section = -1;   // InpSection code of the lines being read
};
