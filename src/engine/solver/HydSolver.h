// The family of network solvers that find the heads at all nodes and the flows in all links at
// one time point, built from the HYD_SOLVER option keyword.
#pragma once

#include <string>

class MatrixSolver;
class Network;

class HydSolver {
public:
    enum StatusCode { SUCCESSFUL, FAILED_NO_CONVERGENCE, FAILED_ILL_CONDITIONED };

    HydSolver(Network* network, MatrixSolver* matrixSolver)
        : network(network), matrixSolver(matrixSolver) {}
    virtual ~HydSolver() = default;
    HydSolver(const HydSolver&) = delete;
    HydSolver& operator=(const HydSolver&) = delete;

    // "GGA", matched whole and case-sensitively; null for any other text.
    static HydSolver* create(std::string name, Network* network, MatrixSolver* matrixSolver);

    // Solves the network at the current time; tstep (s) is the step that led to it, 0 at the
    // start of a run. Returns a StatusCode; trials receives the number of trials made.
    virtual int solve(double tstep, int& trials) = 0;

    Network* network;           // borrowed
    MatrixSolver* matrixSolver; // borrowed from the hydraulic simulator
};
