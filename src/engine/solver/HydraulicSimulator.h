// The extended-period driver of the hydraulic solution: it opens the models and solvers, sets the
// conditions of each time point, solves, and advances the clock from one time point to the next.
#pragma once

#include <cstdint>
#include <string>

class HydSolver;
class MatrixSolver;
class Network;

class HydraulicSimulator {
public:
    enum State { CLOSED, OPENED, INITIALIZED };

    HydraulicSimulator() = default;
    ~HydraulicSimulator();
    HydraulicSimulator(const HydraulicSimulator&) = delete;
    HydraulicSimulator& operator=(const HydraulicSimulator&) = delete;

    void open(Network* nw);
    void init(bool initFlows);
    int solve(int* t);
    void advance(int* tstep);
    void close();

    int32_t state = CLOSED;
    Network* network = nullptr;
    HydSolver* hydSolver = nullptr;
    MatrixSolver* matrixSolver = nullptr;
    bool halted = false;
    int32_t startTime = 0;      // s, clock time of day at which the run begins
    int32_t nextReportTime = 0; // s of elapsed time
    int32_t timeStep = 0;       // s
    int32_t currentTime = 0;    // s of elapsed time
    int32_t timeOfDay = 0;      // s after midnight
    double peakKw = 0.0;        // kW, largest total pump power of the run
    std::string timeStepReason;

private:
    void setupMatrix();
};
