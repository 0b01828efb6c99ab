// The binary results file: a header describing the network, the pump energy section, and the
// node and link values of every reporting period.
#pragma once

#include <fstream>
#include <string>

class Project;

class BinaryResultsFile {
public:
    BinaryResultsFile() = default;
    ~BinaryResultsFile() { close(); }

    // Each answers with an index into the file-error table (0 when all went well).
    int open(const std::string& fileName, Project* project);
    int writeHeader();
    int writePeriod();
    int writeEnergy(double runHours, double peakKw);
    void close();

    const std::string& name() const { return fileName; }

private:
    std::string fileName;
    Project* project = nullptr;
    std::ofstream fwdFile;
    std::ifstream bwdFile;
};
