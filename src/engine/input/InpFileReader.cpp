#include "InpFileReader.h"

#include <fstream>

#include "Errors.h"
#include "Network.h"

void InpFileReader::readFile(const std::string& path, Network*) {
    std::ifstream file(path);
    if (!file.is_open()) throw FileError(FileError::CANNOT_OPEN_INPUT_FILE);
}
