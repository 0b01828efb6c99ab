// The text report of a run: a banner, the run summary, the pump energy table, and node and link
// tables for each reporting period, in user units and rounded for reading.
#pragma once

#include <ostream>
#include <string>

class BinaryResultsFile;
class Link;
class Network;
class Node;

class TextReport {
public:
    // Status words of the link tables, indexed by the link status code.
    static const char* const linkStatusWords[4];

    TextReport(std::ostream& out, Network* network);

    void writeBanner();
    void writeSummary(const std::string& inpFileName);
    void writeCurrentResults(int t);
    // The full report on the stream: the message log, the energy table and every stored period
    // of the results file. Answers with an index into the file-error table (0 when all went
    // well).
    int write(const std::string& inpFileName, BinaryResultsFile& resultsFile);
    // Moves the network's message log into the report. Messages that do not reach it stay in
    // the log, so that a failed report loses no reason; false then.
    bool writePendingLog();

    // Building blocks of the report.
    int writeEnergy(BinaryResultsFile& resultsFile);
    int writeStoredResults(BinaryResultsFile& resultsFile);
    void writeEnergyHeader();
    void writePumpRow(const Link* pump, const float values[6]);
    void writeNodeHeader();
    void writeNodeRow(const Node* node, const float values[6]);
    void writeLinkHeader();
    void writeLinkRow(const Link* link, const float values[5]);
    void formatNumber(float x, int width, int precision);

private:
    bool hasQuality() const;
    void writeNodeTitle(const std::string& timeText);
    void writeLinkTitle(const std::string& timeText);

    std::ostream* sout; // the project's report stream
    Network* network;
};
