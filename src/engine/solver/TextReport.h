// The text report: banner, run summary, pump energy table, and node and link tables for each
// reporting period.
#pragma once

#include <ostream>
#include <string>

class BinaryResultsFile;
class Network;

class TextReport {
public:
    TextReport(std::ostream& out, Network* network) : sout(out), network(network) {}

    void writeBanner();
    void writeSummary(const std::string& inpFileName);
    void writeCurrentResults(int t);
    // Answers with an index into the file-error table (0 when all went well).
    int write(const std::string& inpFileName, BinaryResultsFile& resultsFile);

private:
    std::ostream& sout;
    Network* network;
};
