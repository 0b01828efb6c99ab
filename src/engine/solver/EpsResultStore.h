// The in-memory results of an extended-period run, in user units: a record for every node and
// link at each reporting period and, once the run is over, an energy summary per pump. Nodes and
// links point into these records for their result getters; the Python snapshot reads them too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "RecordArena.h"

class Network;
class PumpEnergyUsage;

// A period's records are written whole by the store, straight to memory: they carry no default
// values, so that making a block of them writes nothing. A record made elsewhere is
// value-initialised (`NodeEpsRecord record{}`) when it is to start at zero.
struct NodeEpsRecord {
    int64_t index;        // node's position in the network's node list when recorded
    double head;          // user length units
    double pressure;      // user pressure units
    double actualDemand;  // user flow units
    double demandDeficit; // user flow units, full minus delivered demand
    double outflow;       // user flow units; for tanks and reservoirs, flow into the network
    double quality;       // user concentration units
};

struct LinkEpsRecord {
    int64_t index;   // link's position in the network's link list when recorded
    double flow;     // user flow units
    double leakage;  // user flow units
    double velocity; // user length units per second
    double headLoss; // pipes: per 1000 length units; pumps and valves: user length units
    int32_t status;  // link status code
    double setting;  // user units of the link's setting
    double quality;  // user concentration units
};

using NodeRecordBlock = std::vector<NodeEpsRecord, RecordAllocator<NodeEpsRecord>>;
using LinkRecordBlock = std::vector<LinkEpsRecord, RecordAllocator<LinkEpsRecord>>;

struct PumpEnergyEpsRecord {
    int64_t index = 0;          // pump's position in the network's link list
    double onlinePercent = 0.0; // percent of the run the pump ran
    double efficiency = 0.0;    // percent, time-weighted
    double kwhPerFlow = 0.0;    // kWh per million gallons (US) or per cubic metre (SI)
    double averageKw = 0.0;     // kW, time-weighted
    double peakKw = 0.0;        // kW
    double costPerDay = 0.0;    // cost per day of the run
};

class EpsResultStore {
public:
    EpsResultStore() = default;
    EpsResultStore(const EpsResultStore&) = delete;
    EpsResultStore& operator=(const EpsResultStore&) = delete;

    void attach(Network* network);
    void indexElements();
    void recordPeriod();
    void finish(double runHours);
    void reset();
    // Nodes or links were added or deleted: the records, kept by list position, would now be
    // read as other elements' results. They go as at the start of a run, and until the next run
    // the store says why it is empty (when it held any).
    void discardForEdit();
    bool discardedForEdit() const { return editedSinceRun; }
    std::size_t periodCount() const { return nodeResults.size(); }
    // Counts the resets: a reader that remembers it can tell that the records it knew are gone.
    uint64_t generation() const { return resets; }

    // The summary of one pump's energy account over a run of runHours (0 counts as 24 hours).
    // The results file computes its energy section with the same figures.
    static PumpEnergyEpsRecord pumpEnergyRecord(int64_t index, const PumpEnergyUsage& usage,
                                                double runHours, int unitSystem);

    Network* network = nullptr;                  // borrowed
    std::vector<NodeRecordBlock> nodeResults;    // one block per period, node-list order
    std::vector<LinkRecordBlock> linkResults;    // one block per period, link-list order
    std::vector<PumpEnergyEpsRecord> pumpEnergy; // one per pump, pump order
    std::vector<int64_t> pumpIndexes;            // link indexes of the pumps

private:
    // Makes room for every period the run will record.
    void reservePeriods();
    // Empties every element's list of its records; the lists then take their room from room,
    // or from the heap when it is null.
    void emptyLists(RecordArena* room);
    void recordNodes();
    void recordLinks();
    // Empties the store; with keepMemory, the arena keeps its room for the next run.
    void clearRecords(bool keepMemory);
    // The kinds of the elements, which do not change during a run, in list order.
    void listKinds();

    std::vector<uint8_t> isJunction; // per node, 1 for a junction
    std::vector<uint8_t> isPipe;     // per link, 1 for a pipe

    RecordArena arena;
    // The network's head-loss model gives pipes a Darcy-Weisbach roughness: decided when the run
    // starts, for every pipe setting it records.
    bool darcyWeisbach = false;
    uint64_t resets = 0;
    bool editedSinceRun = false;
};
