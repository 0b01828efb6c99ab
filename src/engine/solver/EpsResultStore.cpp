#include "EpsResultStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "Pump.h"
#include "PumpEnergyUsage.h"
#include "QualSource.h"

namespace {

// kWh per internal flow unit (cfs * h) turned into kWh per cubic metre or per million gallons.
constexpr double SI_ENERGY_FACTOR = 0.0098095765009633;
constexpr double US_ENERGY_FACTOR = 37.13350162236269;

// What the CONCEN factor always is: internal concentration to mg/L.
constexpr double LINK_QUALITY_FACTOR = 0.0353145;

// Beyond this many periods the lists grow as they are filled: a long run at a short reporting
// step should not claim its memory before it has produced anything.
constexpr int64_t MAX_RESERVED_PERIODS = 1 << 16;
// The most room prepared at the start of a run; a run that needs more takes it as it goes.
constexpr std::size_t MAX_PREPARED_BYTES = std::size_t(1) << 30;
// The longest list of an element's records that is kept in the room of the run.
constexpr std::size_t LIST_ROOM_BYTES = 4096;

// A run's records are many times what the caches hold, and are read only once the period is
// over: they are written straight to memory, past the caches, which keep what the solver and the
// recording read instead (the elements, their lists of records). A record is written whole, word
// by word, so that the processor gathers the words of each line of memory and sends it whole.
#if defined(__x86_64__)
template <typename Value> uint64_t wordOf(Value value) {
    static_assert(sizeof(Value) == sizeof(uint64_t), "one word");
    uint64_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

template <std::size_t COUNT> void writeWords(void* to, const uint64_t (&words)[COUNT]) {
    auto* out = static_cast<uint64_t*>(to);
    for (uint64_t word : words) {
        __asm__("movnti %1, %0" : "=m"(*out) : "r"(word));
        ++out;
    }
}

template <typename Record> void writeThrough(Record& to, const Record& from) {
    static_assert(sizeof(Record) % sizeof(uint64_t) == 0, "a record is whole words");
    uint64_t words[sizeof(Record) / sizeof(uint64_t)];
    std::memcpy(words, &from, sizeof words);
    writeWords(&to, words);
}

// A link record's status and the four bytes of padding after it are one word, made in a
// register: written to the record on the stack and read back as a word, as above, it would wait
// on the two stores each time.
void writeThrough(LinkEpsRecord& to, const LinkEpsRecord& from) {
    static_assert(sizeof(LinkEpsRecord) == 8 * sizeof(uint64_t), "eight words");
    static_assert(offsetof(LinkEpsRecord, status) == 5 * sizeof(uint64_t), "status is word 5");
    const uint64_t words[] = {wordOf(from.index),    wordOf(from.flow),
                              wordOf(from.leakage),  wordOf(from.velocity),
                              wordOf(from.headLoss), uint64_t(uint32_t(from.status)),
                              wordOf(from.setting),  wordOf(from.quality)};
    writeWords(&to, words);
}
#else
// A copy of the bytes, so that the padding written as zeros goes with the fields.
template <typename Record> void writeThrough(Record& to, const Record& from) {
    std::memcpy(&to, &from, sizeof to);
}
#endif

// The size of a line of memory, the unit the caches fetch.
constexpr std::uintptr_t LINE_BYTES = 64;

// A pointer appended to an element's list starts a new line of memory one period in eight: the
// line the next period appends to is asked for when the one before it is filled, so that it is
// at hand then instead of being waited for (on a run's fresh room, for the first time a line is
// written).
template <typename List> void askForNextLine(const List& list) {
    const auto* next = list.data() + list.size();
    if (reinterpret_cast<std::uintptr_t>(next) % LINE_BYTES == 0) __builtin_prefetch(next, 1, 3);
}

// Makes what was written straight to memory visible before anything written after it.
void finishWritingThrough() {
#if defined(__x86_64__)
    __asm__ __volatile__("sfence" ::: "memory");
#endif
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The store

void EpsResultStore::attach(Network* net) {
    network = net;
    clearRecords(true);
}

void EpsResultStore::discardForEdit() {
    // A store that held nothing has no results to be mistaken for others'.
    const bool held = editedSinceRun || !nodeResults.empty() || !pumpEnergy.empty();
    reset();
    editedSinceRun = held;
}

void EpsResultStore::indexElements() {
    // The list describes the network as it is now, however often it is asked for.
    pumpIndexes.clear();
    if (!network) return;
    // The head-loss model does not change during a run; its name is looked at once.
    darcyWeisbach = Pipe::usesDarcyWeisbach(network);
    listKinds();
    for (Link* link : network->links()) {
        if (link->type() == Link::PUMP) pumpIndexes.push_back(link->index);
    }
    reservePeriods();
}

void EpsResultStore::reservePeriods() {
    // A period falls at every multiple of the reporting step (the hydraulic step without one)
    // from 0 to the duration. Room for them all is made once, so that recording a period copies
    // the results and moves nothing; a run that ends early has asked for a little too much.
    const int64_t step = network->option(Options::REPORT_STEP) > 0
                             ? network->option(Options::REPORT_STEP)
                             : network->option(Options::HYD_STEP);
    const int64_t duration = std::max(network->option(Options::TOTAL_DURATION), 0);
    if (step <= 0) return;
    const std::size_t periods =
        static_cast<std::size_t>(std::min<int64_t>(duration / step + 1, MAX_RESERVED_PERIODS));
    nodeResults.reserve(periods);
    linkResults.reserve(periods);
    // Records already made stay where they are; further periods take room as they come.
    if (nodeResults.empty() && linkResults.empty()) {
        // The elements' lists of their records are made anew, before the room is prepared:
        // nothing of it is in use when it is. A list of at most a page is touched whole by the
        // first period (every list gets its first pointer), so such lists are kept in the room,
        // ahead of the records, and brought in with it; longer lists take their pages from the
        // heap as they fill, so that a long run claims no memory for periods not yet reached.
        const bool listsInRoom = periods * sizeof(void*) <= LIST_ROOM_BYTES;
        emptyLists(listsInRoom ? &arena : nullptr);
        const std::size_t elements = network->nodes().size() + network->links().size();
        const std::size_t listBytes =
            listsInRoom ? elements * RecordArena::pieceBytes(periods * sizeof(void*)) : 0;
        const std::size_t recordBytes = network->nodes().size() * sizeof(NodeEpsRecord) +
                                        network->links().size() * sizeof(LinkEpsRecord);
        arena.prepare(std::min(listBytes + periods * recordBytes, MAX_PREPARED_BYTES), listBytes);
    }
    for (Node* node : network->nodes()) node->results.reserve(periods);
    for (Link* link : network->links()) link->results.reserve(periods);
}

void EpsResultStore::emptyLists(RecordArena* room) {
    for (Node* node : network->nodes())
        node->results = decltype(node->results)(RecordAllocator<NodeEpsRecord*>(room));
    for (Link* link : network->links())
        link->results = decltype(link->results)(RecordAllocator<LinkEpsRecord*>(room));
}

void EpsResultStore::recordPeriod() {
    if (!network) return;
    // A store recording without a run started lists the kinds now.
    if (isJunction.size() != network->nodes().size() || isPipe.size() != network->links().size())
        listKinds();
    recordNodes();
    recordLinks();
    finishWritingThrough();
}

void EpsResultStore::listKinds() {
    isJunction.clear();
    for (const Node* node : network->nodes()) isJunction.push_back(node->type() == Node::JUNCTION);
    isPipe.clear();
    for (const Link* link : network->links()) isPipe.push_back(link->type() == Link::PIPE);
}

// Each record is written where it stays, in one pass over the nodes (then the links) that also
// gives every element the record's address.
void EpsResultStore::recordNodes() {
    const double lengthUcf = network->ucf(Units::LENGTH);
    const double pressureUcf = network->ucf(Units::PRESSURE);
    const double flowUcf = network->ucf(Units::FLOW);
    const double qualUcf = network->ucf(Units::CONCEN);

    // The block is sized before it is filled so the records never move: nodes keep pointers to
    // them until the next reset.
    const std::vector<Node*>& nodes = network->nodes();
    NodeRecordBlock& block =
        nodeResults.emplace_back(nodes.size(), RecordAllocator<NodeEpsRecord>(&arena));
    NodeEpsRecord* const records = block.data();
    const uint8_t* const junction = isJunction.data();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node* node = nodes[i];
        NodeEpsRecord record{};
        record.index = node->index;
        record.head = node->head * lengthUcf;
        record.pressure = (node->head - node->elevation) * pressureUcf;
        record.actualDemand = node->actualDemand * flowUcf;
        record.demandDeficit = (node->fullDemand - node->actualDemand) * flowUcf;
        // A tank's or reservoir's outflow is its net inflow; shown as what it supplies instead.
        double outflow = junction[i] ? node->outflow : -node->outflow;
        record.outflow = outflow * flowUcf;
        double quality = node->qualSource ? node->qualSource->quality : node->quality;
        record.quality = quality * qualUcf;
        writeThrough(records[i], record);
        node->results.push_back(&records[i]);
        askForNextLine(node->results);
    }
}

void EpsResultStore::recordLinks() {
    const double lengthUcf = network->ucf(Units::LENGTH);
    const double flowUcf = network->ucf(Units::FLOW);

    const std::vector<Link*>& links = network->links();
    LinkRecordBlock& block =
        linkResults.emplace_back(links.size(), RecordAllocator<LinkEpsRecord>(&arena));
    LinkEpsRecord* const records = block.data();
    const uint8_t* const pipeAt = isPipe.data();
    for (std::size_t i = 0; i < links.size(); ++i) {
        Link* link = links[i];
        // Its padding too is written to memory with it, as zeros.
        LinkEpsRecord record;
        std::memset(&record, 0, sizeof record);
        record.index = link->index;
        record.flow = link->flow * flowUcf;
        record.leakage = link->leakage * flowUcf;
        // Pipes, most of the links, are read without a call through the link; the length factor
        // also turns ft/s into m/s, and a pipe's loss per 1000 length units is the same number in
        // either unit system.
        if (pipeAt[i]) {
            const Pipe* pipe = static_cast<const Pipe*>(link);
            record.velocity = pipe->Pipe::getVelocity() * lengthUcf;
            record.headLoss = pipe->Pipe::getUnitHeadLoss();
            record.setting = pipe->roughnessSetting(darcyWeisbach, lengthUcf);
        } else {
            record.velocity = link->getVelocity() * lengthUcf;
            record.headLoss = link->getUnitHeadLoss() * lengthUcf;
            record.setting = link->getSetting(network);
        }
        record.status = link->status;
        record.quality = link->quality * LINK_QUALITY_FACTOR;
        writeThrough(records[i], record);
        link->results.push_back(&records[i]);
        askForNextLine(link->results);
    }
}

PumpEnergyEpsRecord EpsResultStore::pumpEnergyRecord(int64_t index, const PumpEnergyUsage& usage,
                                                     double runHours, int unitSystem) {
    double hours = (runHours == 0.0) ? 24.0 : runHours;
    double energyFactor = (unitSystem == Options::SI) ? SI_ENERGY_FACTOR : US_ENERGY_FACTOR;
    PumpEnergyEpsRecord record;
    record.index = index;
    record.onlinePercent = usage.hoursOnline / hours * 100.0;
    record.efficiency = usage.efficiency;
    record.kwhPerFlow = usage.kwPerFlow * energyFactor;
    record.averageKw = usage.kw;
    record.peakKw = usage.peakKw;
    record.costPerDay = usage.costRate * 24.0 / hours;
    return record;
}

void EpsResultStore::finish(double runHours) {
    arena.stopTouchingAhead();
    if (!network) return;
    // A run has one energy summary per pump, however often the end of the run is reported.
    pumpEnergy.clear();
    int unitSystem = network->option(Options::UNIT_SYSTEM);
    const std::vector<Link*>& links = network->links();
    for (int64_t index : pumpIndexes) {
        // The links may have been edited since the run began; a position that no longer holds
        // a pump has nothing to report.
        if (index < 0 || index >= static_cast<int64_t>(links.size())) continue;
        Link* link = links[static_cast<std::size_t>(index)];
        if (link->type() != Link::PUMP) continue;
        const Pump* pump = static_cast<const Pump*>(link);
        pumpEnergy.push_back(pumpEnergyRecord(index, pump->energyUsage, runHours, unitSystem));
    }
}

void EpsResultStore::reset() { clearRecords(false); }

void EpsResultStore::clearRecords(bool keepMemory) {
    if (network) {
        emptyLists(nullptr);
        for (Node* node : network->nodes()) node->resultIndex = -1;
        for (Link* link : network->links()) link->resultIndex = -1;
    }
    nodeResults.clear();
    linkResults.clear();
    if (keepMemory)
        arena.prepare(0);
    else
        arena.release();
    pumpEnergy.clear();
    pumpIndexes.clear();
    editedSinceRun = false;
    ++resets;
}
