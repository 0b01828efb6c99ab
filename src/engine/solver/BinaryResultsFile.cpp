#include "BinaryResultsFile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "EpsResultStore.h"
#include "Errors.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Options.h"
#include "Project.h"
#include "Pump.h"
#include "QualSource.h"

namespace {

// Byte positions of the header fields that are written or checked after the header itself.
constexpr std::streamoff PERIOD_COUNT_OFFSET = 8;
constexpr int VALUES_PER_NODE_FIELD = 18; // header field index of the record sizes
// What the CONCEN factor always is: internal concentration to mg/L (links keep no own factor).
constexpr double LINK_QUALITY_FACTOR = 0.0353145;
// Offset of the status within a link record: after flow, leakage, velocity and head loss.
constexpr int STATUS_POSITION = 4 * 4;

// The file is little-endian whatever the machine: every field is put together byte by byte.
void appendInt(std::string& buffer, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        buffer.push_back(static_cast<char>((bits >> shift) & 0xFFu));
}

void appendFloat(std::string& buffer, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    appendInt(buffer, static_cast<int32_t>(bits));
}

int32_t intAt(const char* bytes) {
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
    return static_cast<int32_t>(bits);
}

float floatAt(const char* bytes) {
    const auto bits = static_cast<uint32_t>(intAt(bytes));
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The step between stored periods: the periods are recorded at every hydraulic step when the
// report step is 0.
int32_t periodStepOf(const Network& network) {
    const int step = network.option(Options::REPORT_STEP);
    return step > 0 ? step : network.option(Options::HYD_STEP);
}

} // namespace

// -------------------------------------------------------------------------------------------
// Values of the present state

int BinaryResultsFile::pumpCountOf(const Network& network) {
    int count = 0;
    for (const Link* link : network.links())
        if (link->type() == Link::PUMP) ++count;
    return count;
}

void BinaryResultsFile::nodeValuesOf(const Network& network, const Node* node,
                                     float values[NODE_VALUES]) {
    const double lengthUcf = network.ucf(Units::LENGTH);
    const double flowUcf = network.ucf(Units::FLOW);
    // A tank's or reservoir's outflow is its net inflow; it is shown as what it supplies.
    const double outflow = node->type() == Node::JUNCTION ? node->outflow : -node->outflow;
    const double quality = node->qualSource ? node->qualSource->quality : node->quality;
    values[0] = static_cast<float>(node->head * lengthUcf);
    values[1] = static_cast<float>((node->head - node->elevation) * network.ucf(Units::PRESSURE));
    values[2] = static_cast<float>(node->actualDemand * flowUcf);
    values[3] = static_cast<float>((node->fullDemand - node->actualDemand) * flowUcf);
    values[4] = static_cast<float>(outflow * flowUcf);
    values[5] = static_cast<float>(quality * network.ucf(Units::CONCEN));
}

void BinaryResultsFile::linkValuesOf(Network& network, const Link* link,
                                     float values[LINK_VALUES]) {
    const double lengthUcf = network.ucf(Units::LENGTH);
    const double flowUcf = network.ucf(Units::FLOW);
    // A pipe's loss per 1000 length units is the same number in either unit system.
    double headLoss = link->getUnitHeadLoss();
    if (link->type() != Link::PIPE) headLoss *= lengthUcf;
    values[0] = static_cast<float>(link->flow * flowUcf);
    values[1] = static_cast<float>(link->leakage * flowUcf);
    values[2] = static_cast<float>(link->getVelocity() * lengthUcf);
    values[3] = static_cast<float>(headLoss);
    values[4] = static_cast<float>(link->status);
    values[5] = static_cast<float>(link->getSetting(&network));
    values[6] = static_cast<float>(link->quality * LINK_QUALITY_FACTOR);
}

// -------------------------------------------------------------------------------------------
// Writing

int64_t BinaryResultsFile::periodSize() const {
    return static_cast<int64_t>(nodeCount) * NODE_RECORD_SIZE +
           static_cast<int64_t>(linkCount) * LINK_RECORD_SIZE;
}

bool BinaryResultsFile::countsMatch(const Network& network) const {
    return network.count(Element::NODE) == nodeCount && network.count(Element::LINK) == linkCount &&
           pumpCountOf(network) == pumpCount;
}

void BinaryResultsFile::writeInt(int32_t value) {
    std::string bytes;
    appendInt(bytes, value);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int BinaryResultsFile::open(const std::string& name, Project* owner) {
    close();
    // A new file holds nothing yet, whatever the previous one held.
    nodeCount = linkCount = pumpCount = periodCount = 0;
    energyWritten = false;
    output.clear();
    output.open(name, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!output.is_open()) return FileError::CANNOT_OPEN_OUTPUT_FILE;
    fileName = name;
    project = owner;
    return 0;
}

int BinaryResultsFile::writeHeader() {
    // A file that the report reopened for reading is still this project's results file: a new
    // run writes it afresh. A closed file gets nothing of the new run, so it no longer holds
    // periods of the project's results.
    if (!project) {
        periodCount = 0;
        energyWritten = false;
        return 0;
    }
    // A new run starts the file afresh.
    output.close();
    input.close();
    periodCount = 0;
    energyWritten = false;
    output.clear();
    output.open(fileName, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!output.is_open()) return FileError::CANNOT_OPEN_OUTPUT_FILE;

    const Network& network = *project->getNetwork();
    nodeCount = network.count(Element::NODE);
    linkCount = network.count(Element::LINK);
    pumpCount = pumpCountOf(network);
    reportStart = network.option(Options::REPORT_START);
    reportStep = periodStepOf(network);
    energyOffset = ENERGY_OFFSET;
    resultsOffset = ENERGY_OFFSET + pumpCount * PUMP_RECORD_SIZE + 4;

    const int32_t fields[HEADER_FIELDS] = {MAGIC_NUMBER,
                                           VERSION,
                                           0,
                                           0,
                                           energyOffset,
                                           resultsOffset,
                                           nodeCount,
                                           linkCount,
                                           pumpCount,
                                           network.option(Options::QUAL_TYPE),
                                           network.option(Options::TRACE_NODE),
                                           network.option(Options::UNIT_SYSTEM),
                                           network.option(Options::FLOW_UNITS),
                                           network.option(Options::PRESSURE_UNITS),
                                           network.option(Options::QUAL_UNITS),
                                           network.option(Options::REPORT_STATISTIC),
                                           reportStart,
                                           reportStep,
                                           NODE_VALUES,
                                           LINK_VALUES,
                                           PUMP_VALUES};
    std::string bytes;
    for (int32_t field : fields) appendInt(bytes, field);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    output.flush();
    if (!output) return FileError::CANNOT_WRITE_TO_OUTPUT_FILE;
    output.seekp(resultsOffset);
    return output ? 0 : FileError::CANNOT_WRITE_TO_OUTPUT_FILE;
}

int BinaryResultsFile::writePeriod() {
    if (!project) return 0;
    if (!resumeWriting() || !output) return FileError::CANNOT_WRITE_TO_OUTPUT_FILE;
    Network& network = *project->getNetwork();
    // Records of a network of another size would not fit the layout the header promises.
    if (!countsMatch(network)) return FileError::CANNOT_WRITE_TO_OUTPUT_FILE;

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(periodSize()));
    float values[LINK_VALUES];
    for (const Node* node : network.nodes()) {
        nodeValuesOf(network, node, values);
        for (int i = 0; i < NODE_VALUES; ++i) appendFloat(bytes, values[i]);
        std::copy(values, values + NODE_VALUES, nodeValues);
    }
    for (const Link* link : network.links()) {
        linkValuesOf(network, link, values);
        for (int i = 0; i < LINK_VALUES; ++i) appendFloat(bytes, values[i]);
        std::copy(values, values + LINK_VALUES, linkValues);
    }

    // Each period has a place of its own, so a period written after the energy section (an
    // explicit save once the run is over) cannot land inside the header.
    output.seekp(static_cast<std::streamoff>(resultsOffset + periodCount * periodSize()));
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing now charges a failed write to the period that made it.
    output.flush();
    if (!output) return FileError::CANNOT_WRITE_TO_OUTPUT_FILE;
    ++periodCount;

    // Once the count has been published it follows every further period.
    if (energyWritten) {
        output.seekp(PERIOD_COUNT_OFFSET);
        writeInt(periodCount);
        output.flush();
        if (!output) return FileError::CANNOT_WRITE_TO_OUTPUT_FILE;
    }
    return 0;
}

int BinaryResultsFile::writeEnergy(double runHours, double peakKw) {
    if (!project) return 0;
    if (!resumeWriting() || !output) return FileError::CANNOT_WRITE_TO_OUTPUT_FILE;
    Network& network = *project->getNetwork();
    // A different number of pumps would make the section overrun the first period.
    if (!countsMatch(network)) return FileError::CANNOT_WRITE_TO_OUTPUT_FILE;

    const int unitSystem = network.option(Options::UNIT_SYSTEM);
    std::string bytes;
    for (const Link* link : network.links()) {
        if (link->type() != Link::PUMP) continue;
        const auto* pump = static_cast<const Pump*>(link);
        const PumpEnergyEpsRecord record =
            EpsResultStore::pumpEnergyRecord(link->index, pump->energyUsage, runHours, unitSystem);
        const double figures[PUMP_VALUES] = {record.onlinePercent, record.efficiency,
                                             record.kwhPerFlow,    record.averageKw,
                                             record.peakKw,        record.costPerDay};
        appendInt(bytes, link->index);
        for (int i = 0; i < PUMP_VALUES; ++i) {
            pumpValues[i] = static_cast<float>(figures[i]);
            appendFloat(bytes, pumpValues[i]);
        }
    }
    appendFloat(bytes, static_cast<float>(peakKw * network.option(Options::PEAKING_CHARGE)));

    output.seekp(energyOffset);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    output.seekp(PERIOD_COUNT_OFFSET);
    writeInt(periodCount);
    output.flush();
    if (!output) return FileError::CANNOT_WRITE_TO_OUTPUT_FILE;
    energyWritten = true;
    return 0;
}

// After the report has read the file back, the write side is closed; it is opened again on the
// same file, keeping what it holds, so later periods are not lost.
bool BinaryResultsFile::resumeWriting() {
    if (output.is_open()) return true;
    if (input.is_open()) input.close();
    output.clear();
    output.open(fileName, std::ios::in | std::ios::out | std::ios::binary);
    return output.is_open();
}

void BinaryResultsFile::close() {
    if (output.is_open()) output.close();
    if (input.is_open()) input.close();
    project = nullptr;
}

// -------------------------------------------------------------------------------------------
// Reading back

bool BinaryResultsFile::reopenForReading() {
    if (output.is_open()) output.close();
    if (input.is_open()) input.close();
    input.clear();
    input.open(fileName, std::ios::in | std::ios::binary);
    return input.is_open();
}

bool BinaryResultsFile::readBytes(char* buffer, int64_t size) {
    input.read(buffer, static_cast<std::streamsize>(size));
    return input && input.gcount() == static_cast<std::streamsize>(size);
}

int BinaryResultsFile::checkContents(const Network& network) {
    constexpr int BAD_FILE = FileError::CANNOT_WRITE_TO_OUTPUT_FILE;
    if (!input.is_open() || !countsMatch(network)) return BAD_FILE;

    char header[ENERGY_OFFSET];
    input.clear();
    input.seekg(0);
    if (!readBytes(header, ENERGY_OFFSET)) return BAD_FILE;
    const int32_t expected[][2] = {{0, MAGIC_NUMBER},
                                   {1, VERSION},
                                   {2, energyWritten ? periodCount : 0},
                                   {4, energyOffset},
                                   {5, resultsOffset},
                                   {6, nodeCount},
                                   {7, linkCount},
                                   {8, pumpCount},
                                   {16, reportStart},
                                   {17, reportStep},
                                   {VALUES_PER_NODE_FIELD, NODE_VALUES},
                                   {VALUES_PER_NODE_FIELD + 1, LINK_VALUES},
                                   {VALUES_PER_NODE_FIELD + 2, PUMP_VALUES}};
    for (const auto& field : expected)
        if (intAt(header + 4 * field[0]) != field[1]) return BAD_FILE;

    input.seekg(0, std::ios::end);
    const std::streamoff size = input.tellg();
    input.seekg(0);
    if (!input || size < resultsOffset + periodCount * periodSize()) return BAD_FILE;
    return 0;
}

int BinaryResultsFile::checkRecords(const Network& network) {
    constexpr int BAD_FILE = FileError::CANNOT_WRITE_TO_OUTPUT_FILE;
    if (energyWritten) {
        if (!seekEnergy()) return BAD_FILE;
        for (int i = 0; i < pumpCount; ++i) {
            int index = -1;
            if (!readPump(index)) return BAD_FILE;
            if (index < 0 || index >= network.count(Element::LINK)) return BAD_FILE;
            if (network.link(index)->type() != Link::PUMP) return BAD_FILE;
        }
    }
    std::vector<char> block(static_cast<std::size_t>(linkCount) * LINK_RECORD_SIZE);
    for (int32_t k = 0; k < periodCount; ++k) {
        const int64_t linksAt =
            resultsOffset + k * periodSize() + static_cast<int64_t>(nodeCount) * NODE_RECORD_SIZE;
        input.seekg(static_cast<std::streamoff>(linksAt));
        if (!input || !readBytes(block.data(), static_cast<int64_t>(block.size()))) return BAD_FILE;
        for (int32_t j = 0; j < linkCount; ++j) {
            const float status = floatAt(block.data() + j * LINK_RECORD_SIZE + STATUS_POSITION);
            if (!(status >= 0.0f && status < 4.0f)) return BAD_FILE;
        }
    }
    return 0;
}

bool BinaryResultsFile::seekEnergy() {
    input.clear();
    input.seekg(energyOffset);
    return static_cast<bool>(input);
}

bool BinaryResultsFile::readPump(int& linkIndex) {
    char bytes[PUMP_RECORD_SIZE];
    if (!readBytes(bytes, PUMP_RECORD_SIZE)) return false;
    linkIndex = intAt(bytes);
    for (int i = 0; i < PUMP_VALUES; ++i) pumpValues[i] = floatAt(bytes + 4 + 4 * i);
    return true;
}

bool BinaryResultsFile::readFloat(float& value) {
    char bytes[4];
    if (!readBytes(bytes, 4)) return false;
    value = floatAt(bytes);
    return true;
}

bool BinaryResultsFile::seekResults() {
    input.clear();
    input.seekg(resultsOffset);
    return static_cast<bool>(input);
}

bool BinaryResultsFile::readNode() {
    char bytes[NODE_RECORD_SIZE];
    if (!readBytes(bytes, NODE_RECORD_SIZE)) return false;
    for (int i = 0; i < NODE_VALUES; ++i) nodeValues[i] = floatAt(bytes + 4 * i);
    return true;
}

bool BinaryResultsFile::skipNodes() {
    input.seekg(static_cast<std::streamoff>(nodeCount) * NODE_RECORD_SIZE, std::ios::cur);
    return static_cast<bool>(input);
}

bool BinaryResultsFile::readLink() {
    char bytes[LINK_RECORD_SIZE];
    if (!readBytes(bytes, LINK_RECORD_SIZE)) return false;
    for (int i = 0; i < LINK_VALUES; ++i) linkValues[i] = floatAt(bytes + 4 * i);
    return true;
}

bool BinaryResultsFile::skipLinks() {
    input.seekg(static_cast<std::streamoff>(linkCount) * LINK_RECORD_SIZE, std::ios::cur);
    return static_cast<bool>(input);
}
