// The water-quality driver: it carries the constituent through pipes and tanks over each
// hydraulic time step.
#pragma once

#include <cstdint>

class Network;

class QualitySimulator {
public:
    enum State { CLOSED, OPENED, INITIALIZED };

    QualitySimulator() = default;
    ~QualitySimulator() { close(); }
    QualitySimulator(const QualitySimulator&) = delete;
    QualitySimulator& operator=(const QualitySimulator&) = delete;

    void open(Network* nw);
    void init();
    void solve(int tstep);
    void close();

    int32_t state = CLOSED;
    Network* network = nullptr;
};
