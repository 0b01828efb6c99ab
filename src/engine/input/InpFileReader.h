// Reads a network input file into a network: every section, in two passes (objects first, then
// their properties), reporting each faulty line with its section and line number.
#pragma once

#include <string>

class Network;

class InpFileReader {
public:
    // Reads the whole file or throws: FileError 302 when it cannot be opened, InputError 200
    // when a pass met faulty lines.
    void readFile(const std::string& path, Network* network);
};
