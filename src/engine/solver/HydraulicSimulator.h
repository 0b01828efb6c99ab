// The extended-period driver of the hydraulic solution: it opens the models and solvers, sets the
// conditions of each time point (demands, fixed heads, pump speeds, controls), solves, re-solves
// with reduced demands where pressures cannot deliver them, and advances the clock to the next
// time point, moving tank levels and adding up pump energy on the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HydSolver;
class Junction;
class Link;
class MatrixSolver;
class Network;
class Pump;
class Reservoir;
class Tank;

class HydraulicSimulator {
public:
    enum State { CLOSED, OPENED, INITIALIZED };

    HydraulicSimulator() = default;
    ~HydraulicSimulator();
    HydraulicSimulator(const HydraulicSimulator&) = delete;
    HydraulicSimulator& operator=(const HydraulicSimulator&) = delete;

    // Builds the network's models and the solvers; an open simulator is closed first.
    void open(Network* nw);
    // Starts a new run at time 0 from the elements' initial values.
    void init(bool initFlows);
    // Solves the current time point; t receives it (s). Returns the network solver's result;
    // throws SystemError 110 when the result halts the run.
    int solve(int* t);
    // Moves the clock to the next time point; tstep receives the step (s), 0 when the run is over.
    void advance(int* tstep);
    // Stops the run at the time just solved, as a halted solution would.
    void halt() { halted = true; }
    void close();

    int32_t state = CLOSED;
    Network* network = nullptr;           // borrowed
    HydSolver* hydSolver = nullptr;       // owned
    MatrixSolver* matrixSolver = nullptr; // owned
    bool halted = false;
    int32_t startTime = 0;      // s, clock time of day at which the run begins
    int32_t nextReportTime = 0; // s of elapsed time at which the next reporting period falls
    int32_t timeStep = 0;       // s, the step that led to the current time
    int32_t currentTime = 0;    // s of elapsed time
    int32_t timeOfDay = 0;      // s after midnight
    double peakKw = 0.0;        // kW, largest total pump power of the run
    std::string timeStepReason; // what ended the last step, for the status line
    int lastResult = 0;         // of the last solve: 0 balanced, 1 unbalanced, 2 ill-conditioned
    bool tankSetStep = false;   // the step being taken ends where a tank reaches a limit

private:
    void setupMatrix();
    void setTimeConditions();
    bool isPressureDeficient();
    int resolveWithReducedDemands(int& trials);
    // False, with a log line naming the link, when a closed link of the solution carries real
    // flow.
    bool closedLinksCarryNoFlow();
    void reportResult(int result, int trials);
    int findTimeStep();
    int reportStep() const;
    void passReportTime();
    void measureClosedLinkFlows();
    void updateEnergy();
    void updateTanks();
    void advancePatterns();
    void deleteSolvers();
    // The network's elements of each kind in node and link order, listed again when elements
    // are added or removed, so that a pass over a time point visits only the elements it acts on.
    void listElementKinds();
    const std::vector<Tank*>& networkTanks();
    const std::vector<Pump*>& networkPumps();

    std::vector<Junction*> junctionList;
    std::vector<Reservoir*> reservoirList;
    std::vector<Tank*> tankList;
    std::vector<Pump*> pumpList;
    // Every link end that is a tank, in link order and the start before the end of each link:
    // what a tank's closed links carry is added up in the order of a pass over all links.
    struct TankEnd {
        Tank* tank;
        const Link* link;
    };
    std::vector<TankEnd> tankEnds;
    bool kindsListed = false;
    uint64_t kindsRevision = 0;
};
