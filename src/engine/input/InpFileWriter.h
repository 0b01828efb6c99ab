// Writes a network back as an input file that loads again to the same network.
#pragma once

#include <string>

class Network;

class InpFileWriter {
public:
    // 0 when written (or when there is no network), 1 when the file cannot be opened.
    int writeFile(const std::string& path, Network* network);
};
