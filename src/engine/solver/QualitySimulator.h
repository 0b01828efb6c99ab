// The water-quality driver: it carries the constituent through pipes and tanks over each
// hydraulic time step.
#pragma once

#include <cstdint>
#include <vector>

class Network;
class QualSolver;

class QualitySimulator {
public:
    enum State { CLOSED, OPENED, INITIALIZED };

    QualitySimulator() = default;
    ~QualitySimulator();
    QualitySimulator(const QualitySimulator&) = delete;
    QualitySimulator& operator=(const QualitySimulator&) = delete;

    // Builds the network's quality model and the solver; stays closed when the network asks for
    // no water quality. Throws SystemError 106 or 109 when either cannot be made.
    void open(Network* nw);
    // Starts a run from the initial qualities.
    void init();
    // Holds every source's strength for the step about to start, from the patterns in force
    // now: called before the hydraulic clock moves them on to the end of that step.
    void takeSourceStrengths();
    // Carries the constituent over tstep seconds of the present hydraulic solution.
    void solve(int tstep);
    void close();

    int32_t state = CLOSED;
    Network* network = nullptr;       // borrowed
    QualSolver* qualSolver = nullptr; // owned
    int32_t linkCount = 0;
    int32_t elapsed = 0;               // s of quality simulated in this run
    int32_t qualStep = 0;              // s, the longest step the solver is given
    std::vector<int> linkOrder;        // the order in which the solver treats the links: by flow
    std::vector<int8_t> flowDirection; // per link: +1 for flow >= 0, -1 for reverse flow

private:
    void setFlowDirections();
    void setSourceOutflows();
    void followSourcesThrough();
};
