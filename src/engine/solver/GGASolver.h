// The global gradient solver finds the heads at every node and the flows in every link at one
// time by Newton's method: each trial linearises every link's head loss and every junction's
// outflow, solves one symmetric equation per node for the heads, derives the flow changes from
// them, and repeats until the heads and flows settle and no link changes its status.
#pragma once

#include <cstdint>
#include <vector>

#include "HydSolver.h"

class Link;
class Node;

class GGASolver : public HydSolver {
public:
    enum StepSizing { FULL, RELAXATION, LINESEARCH };

    GGASolver(Network* network, MatrixSolver* matrixSolver);

    // 0 converged, 1 not converged within maxTrials (trials is then maxTrials + 1), 2 the node
    // equations could not be factorised. Heads, flows and outflows keep the last trial's values.
    int solve(double tstep, int& trials) override;

    int32_t nodeCount = 0; // of the network when the solver was made
    int32_t linkCount = 0;
    int32_t stepSizing = FULL;
    int32_t maxTrials = 0;
    bool reportTrials = false;
    double headTolerance = 0.0;    // ft
    double flowTolerance = 0.0;    // cfs
    double flowChangeLimit = 0.0;  // cfs
    double relativeAccuracy = 0.0; // sum of flow changes over sum of flows
    double tstep = 0.0;            // s, the step that led to the time being solved
    double theta = 0.0;            // weight of the new tank inflow in the tank equation
    double errorNorm = 0.0;
    double oldErrorNorm = 0.0;

    // The error-norm record of the last evaluation.
    double maxFlowError = 0.0;  // cfs, largest node flow imbalance
    double maxHeldFlowError = 0.0; // cfs, largest imbalance at a node a pressure valve holds
    double maxHeadError = 0.0;  // ft, largest departure of a link from its head-loss law
    double maxFlowChange = 0.0; // cfs
    double flowChangeRatio = 0.0;
    int32_t maxHeadErrorLink = -1;
    int32_t maxFlowErrorNode = -1;
    int32_t maxFlowChangeLink = -1;

    std::vector<double> dH; // ft per node, head changes of the current trial
    std::vector<double> dQ; // cfs per link, flow changes of the current trial
    std::vector<double> xQ; // cfs per node, inflow minus outflow

private:
    void setConvergenceLimits();
    void setTimeWeight();
    // Refreshes the per-link and per-node tables the trials read, so that edits made between
    // times (valve types, link ends) are seen without any work inside the trials.
    void gatherElements();
    void setFixedGradeNodes();
    double findErrorNorm(double lamda);
    void findLeakageFlows(double lamda);
    // Returns -1 when solved, otherwise the row at which the factorisation failed.
    int findHeadChanges();
    void findFlowChanges();
    double findStepSize();
    void updateSolution(double lamda);
    bool hasConverged() const;
    bool linksChangedStatus();
    // False, with a log line naming the link, when a closed link carries real flow.
    bool closedLinksCarryNoFlow();
    void reportTrial(int trial, double lamda);

    // Tables of the network as it stands at the start of a solve; sized once when the solver
    // is made, so a trial allocates nothing.
    Node* const* nodes = nullptr; // the network's own lists
    Link* const* links = nullptr;
    std::vector<int32_t> fromIndex;      // per link, the element index of its start node
    std::vector<int32_t> toIndex;        // per link, the element index of its end node
    std::vector<uint8_t> nodeKind;       // per node, its Node::NodeType
    std::vector<uint8_t> selfLoop;       // per link, 1 when it joins a node to itself
    std::vector<uint8_t> valveHeld;      // per node, 1 while an active PRV or PSV fixes its head
    std::vector<int32_t> pressureValves; // links that are PRVs or PSVs
    std::vector<int32_t> tanks;          // nodes that are tanks
    std::vector<int32_t> leakingLinks;   // links that can leak
};
