// The binary results file of a run: a header describing the network and the run, the energy
// used by each pump, and the node and link values of every reporting period, as 32-bit floats
// in user units. The text report reads it back to print every stored period.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

class Link;
class Network;
class Node;
class Project;

class BinaryResultsFile {
public:
    static constexpr int32_t MAGIC_NUMBER = 1236385461;
    static constexpr int32_t VERSION = 30000;
    static constexpr int32_t HEADER_FIELDS = 21;
    static constexpr int32_t ENERGY_OFFSET = 4 * HEADER_FIELDS; // bytes
    static constexpr int NODE_VALUES = 6;
    static constexpr int LINK_VALUES = 7;
    static constexpr int PUMP_VALUES = 6;
    static constexpr int32_t PUMP_RECORD_SIZE = 4 + 4 * PUMP_VALUES; // bytes
    static constexpr int32_t NODE_RECORD_SIZE = 4 * NODE_VALUES;     // bytes
    static constexpr int32_t LINK_RECORD_SIZE = 4 * LINK_VALUES;     // bytes

    BinaryResultsFile() = default;
    ~BinaryResultsFile() { close(); }
    BinaryResultsFile(const BinaryResultsFile&) = delete;
    BinaryResultsFile& operator=(const BinaryResultsFile&) = delete;

    // Writing. Each answers with an index into the file-error table (0 when all went well).
    int open(const std::string& fileName, Project* project);
    int writeHeader();
    int writePeriod();
    int writeEnergy(double runHours, double peakKw);
    void close();

    // Reading back, for the report. Every step says whether it read what it should.
    bool reopenForReading();
    // 0 when the open file holds the header this object wrote and every period it counted, and
    // describes a network of the given one's size; else the index of "cannot write to output
    // file" (the file is not the one that was written).
    int checkContents(const Network& network);
    // 0 when every stored pump record names a pump of the network and every stored link status
    // is a status code; else the same index as checkContents.
    int checkRecords(const Network& network);
    bool seekEnergy();
    bool readPump(int& linkIndex);
    bool readFloat(float& value);
    bool seekResults();
    bool readNode();
    bool skipNodes();
    bool readLink();
    bool skipLinks();

    static int pumpCountOf(const Network& network);
    // One node's or link's values of the network's present state, as a period stores them.
    static void nodeValuesOf(const Network& network, const Node* node, float values[NODE_VALUES]);
    static void linkValuesOf(Network& network, const Link* link, float values[LINK_VALUES]);

    const std::string& name() const { return fileName; }
    int32_t nodes() const { return nodeCount; }
    int32_t links() const { return linkCount; }
    int32_t pumps() const { return pumpCount; }
    int32_t periods() const { return periodCount; }
    int32_t firstPeriodTime() const { return reportStart; } // s
    int32_t periodStep() const { return reportStep; }       // s
    bool hasEnergy() const { return energyWritten; }
    int64_t periodSize() const; // bytes

    float nodeValues[NODE_VALUES] = {};
    float linkValues[LINK_VALUES] = {};
    float pumpValues[PUMP_VALUES] = {};

private:
    bool resumeWriting();
    bool countsMatch(const Network& network) const;
    void writeInt(int32_t value);
    bool readBytes(char* buffer, int64_t size);

    std::string fileName;
    std::ofstream output;
    std::ifstream input;
    Project* project = nullptr; // borrowed; null when closed
    int32_t nodeCount = 0;
    int32_t linkCount = 0;
    int32_t pumpCount = 0;
    int32_t periodCount = 0; // periods written whole since the header
    int32_t reportStart = 0; // s, time of the first period
    int32_t reportStep = 0;  // s between periods: the report step, or the hydraulic step
    int32_t energyOffset = ENERGY_OFFSET;
    int32_t resultsOffset = ENERGY_OFFSET + 4; // bytes, offset of the first period
    bool energyWritten = false;
};
