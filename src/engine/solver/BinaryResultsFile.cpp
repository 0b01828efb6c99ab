#include "BinaryResultsFile.h"

#include "Errors.h"

int BinaryResultsFile::open(const std::string& name, Project* owner) {
    close();
    fwdFile.open(name, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!fwdFile.is_open()) return FileError::CANNOT_OPEN_OUTPUT_FILE;
    fileName = name;
    project = owner;
    return 0;
}

int BinaryResultsFile::writeHeader() { return 0; }

int BinaryResultsFile::writePeriod() { return 0; }

int BinaryResultsFile::writeEnergy(double, double) { return 0; }

void BinaryResultsFile::close() {
    if (fwdFile.is_open()) fwdFile.close();
    if (bwdFile.is_open()) bwdFile.close();
    project = nullptr;
}
