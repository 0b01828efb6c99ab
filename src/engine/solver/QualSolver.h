// A quality solver moves the water-quality constituent through the links and nodes of the
// network over one quality time step, with the flows of the current hydraulic solution.
#pragma once

#include <string>

class Network;

class QualSolver {
public:
    explicit QualSolver(Network* nw) : network(nw) {}
    virtual ~QualSolver() = default;
    QualSolver(const QualSolver&) = delete;
    QualSolver& operator=(const QualSolver&) = delete;

    // A new "LTD" solver for the network; null for any other name.
    static QualSolver* create(const std::string& name, Network* nw);

    // Sets up the solver's state from the initial qualities at the start of a run.
    virtual void init() {}
    // The flow in link `link` has changed direction since the last step.
    virtual void reverseSegments(int /*link*/) {}
    // Carries the constituent for tstep seconds, treating the links in `linkOrder`.
    virtual int solve(int* linkOrder, int tstep) = 0;

    Network* network; // borrowed
};
