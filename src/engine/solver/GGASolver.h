// The global gradient solver finds the heads at every node and the flows in every link at one
// time by Newton's method: each trial linearises every link's head loss and every junction's
// outflow, solves one symmetric equation per node for the heads, derives the flow changes from
// them, and repeats until the heads and flows settle and no link changes its status.
#pragma once

#include <cstdint>
#include <vector>

#include "HydSolver.h"

// On x86-64 the passes that work four links or nodes at a time (GGASolverFourLanes.cpp) are built
// beside the others, and chosen when the solver is made if the processor has the instructions.
#if defined(__x86_64__) && defined(__GNUC__)
#define GGA_BY_FOURS 1
#endif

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
    double maxFlowError = 0.0;     // cfs, largest node flow imbalance
    double maxHeldFlowError = 0.0; // cfs, largest imbalance at a node a pressure valve holds
    double maxHeadError = 0.0;     // ft, largest departure of a link from its head-loss law
    double maxFlowChange = 0.0;    // cfs
    double flowChangeRatio = 0.0;
    int32_t maxHeadErrorLink = -1;
    int32_t maxFlowErrorNode = -1;
    int32_t maxFlowChangeLink = -1;

    std::vector<double> dH; // ft per node, head changes of the current trial
    std::vector<double> dQ; // cfs per link, flow changes of the current trial
    std::vector<double> xQ; // cfs per node, inflow minus outflow

protected:
    // With fourLanes false the solver keeps to the passes one link or node at a time whatever
    // the processor has: the tests hold the four-lane passes to the same answers with it.
    GGASolver(Network* network, MatrixSolver* matrixSolver, bool fourLanes);

private:
    // How a link's head loss is found inside the trials: an open Hazen-Williams pipe and a closed
    // pipe from the solver's own tables, any other link through its own operation.
    enum LossKind : uint8_t { OPEN_HW_PIPE, CLOSED_PIPE, LINK_OPERATION };

    void setConvergenceLimits();
    void setTimeWeight();
    // Reads into the solver's tables what the trials use (link ends, resistances, statuses,
    // heads, flows, demands), once per solve, so that the trials read plain arrays and edits made
    // between times (valve types, link ends) are still seen.
    void gatherElements();
    // The head-loss kinds of every link, from its present status, and the lists of each kind.
    void gatherLossKinds();
    // Marks the open pumps with a constant-power curve, whose flow changes are kept in bounds.
    void findPowerPumps();
    // Writes the tables' heads, flows, head losses, outflows and demands back to the elements.
    void storeSolution();
    void setFixedGradeNodes();
    double findErrorNorm(double lamda);
    // The trial flows at step lamda, their head losses and the nodes' outflows; with errors,
    // the error norm and the figures of the convergence test too (otherwise 0).
    template <bool withErrors> double evaluateTrial(double lamda);
    // The balances at the flows as they stand of the nodes whose outflow is their balance.
    void findStartBalances();
    // The imbalances left at the nodes: the largest (and its node, -1 when none is left), the
    // largest at a node a valve holds, and the sum of their squares.
    struct NodeErrors {
        double largest = 0.0;
        int32_t largestNode = -1;
        double largestHeld = 0.0;
        double squareSum = 0.0;
    };
    // Outflows, actual demands and the imbalance left at every junction at step lamda; the
    // imbalances' figures too when asked for.
    void findNodeOutflows(double lamda, NodeErrors* errors = nullptr);
    // The junctions' part of it; with fullDemandsOnly, for a network whose junctions only draw
    // their full demands (no leakage, emitters or demand model).
    // Nodes first to last - 1; with errors, their figures go on from those errors holds.
    template <bool fullDemandsOnly, bool withErrors>
    void findJunctionOutflows(double lamda, NodeErrors* errors, int first, int last);
    // The same for a network whose junctions only draw their full demands, nodes first to
    // last - 1; the figures go on from running.
    NodeErrors findFullDemandOutflows(int first, int last, bool withErrors, NodeErrors running);
    // The assembly's node terms of nodes first to last - 1 (outflows, tank storage, fixed heads).
    void addNodeTerms(int first, int last);
    // An open Hazen-Williams pipe's head loss and gradient at flow q.
    [[gnu::always_inline]] void findPipeHeadLoss(int i, double q);
    // The pipes of the list from first to last, at the flows q (indexed by link).
    void findPipeHeadLosses(const int32_t* first, const int32_t* last, const double* q);
    // Every open Hazen-Williams pipe's, at the flows q.
    void findOpenPipeHeadLosses(const double* q);
    void findLeakageFlows(double lamda);
    // Returns -1 when solved, otherwise the row at which the factorisation failed.
    int findHeadChanges();
    // The links joined to each node, for the balances of the valves' end nodes; listed again
    // when link ends move.
    void gatherNodeLinks();
    void findFlowChanges();
    // The flow changes of links first to last - 1 from the new heads.
    void findLinkFlowChanges(int first, int last);
    // How much a link's flow falls in this trial (the negative of its change).
    double flowDecrease(int i) const;
    void findValveFlows();
    void findValveEndBalances(bool fromChanges);
    // The end nodes of every active pressure valve, into valveEnds.
    void findValveEnds();
    // Solves again, on the same factor, until the flow each active pressure valve was given in
    // the equations of its other node is the flow that balances the node it holds.
    void settleValveFlows();
    double findStepSize();
    void updateSolution(double lamda);
    bool hasConverged() const;
    bool linksChangedStatus();
    void reportTrial(int trial, double lamda);

#ifdef GGA_BY_FOURS
    // The passes four links or nodes at a time, each standing for the loop it is named after
    // (GGASolverFourLanes.cpp). Each does the first part of the work and returns where the
    // loop one at a time takes over, or does it all.
    void findOpenPipeHeadLossesByFours(const double* q);
    void findFullDemandOutflowsByFours(NodeErrors* errors);
    int addNodeTermsByFours();
    int findLinkFlowChangesByFours();
#endif

    // Tables of the network as it stands at the start of a solve; sized once when the solver
    // is made, so a trial allocates nothing.
    Node* const* nodes = nullptr; // the network's own lists
    Link* const* links = nullptr;
    bool hazenWilliams = false; // the network's head-loss model, for the pipes the tables serve
    bool fixedDemands = false;  // every junction draws its full demand whatever its pressure
    bool anyEmitter = false;    // some junction has an emitter
    // The processor has the instructions of the passes four links or nodes at a time (AVX2).
    bool byFours = false;
    bool kindsGathered = false; // nodeKind and linkType hold the network of kindsRevision
    uint64_t kindsRevision = 0;
    // The loss kinds and their lists were found from the statuses in linkStatus, under the
    // head-loss model of lossKindsHW, after the last gathering of the kinds.
    bool lossKindsListed = false;
    bool lossKindsHW = false;

    // Per link
    std::vector<int32_t> fromIndex;  // element index of its start node
    std::vector<int32_t> toIndex;    // element index of its end node
    std::vector<uint8_t> selfLoop;   // 1 when it joins a node to itself
    std::vector<uint8_t> linkType;   // its Link::LinkType
    std::vector<uint8_t> lossKind;   // LossKind
    std::vector<uint8_t> checkValve; // 1 for a pipe with a check valve
    std::vector<uint8_t> powerPump;  // 1 for an open pump with a constant-power curve
    std::vector<uint8_t> tankEnd;    // 1 for a link with a tank at an end
    std::vector<int32_t>
        linkStatus;                 // its Link::LinkStatus when the solve or the status check began
    std::vector<double> resistance; // of a pipe, as its head-loss model gives it
    std::vector<double> minorLoss;  // s^2/ft^5, a pipe's minor-loss factor
    std::vector<double> flow;       // cfs
    std::vector<double> headLoss;   // ft
    std::vector<double> gradient;   // s/ft^2
    // The inverse of the last flow magnitude whose friction power was worked out in full, and
    // that power: the powers of flows near it follow from it by a short series. The power
    // depends on the flow alone, so the record outlives a solve.
    std::vector<double> frictionInverse; // 1/cfs, -1 before any
    std::vector<double> frictionPower;
    // cfs, the flow at which an open Hazen-Williams pipe's head loss and gradient were last
    // found; NaN when they must be found again (a new pipe, resistance, status or result).
    std::vector<double> lossFlow;
    std::vector<double> trialFlow; // cfs, the flow an evaluation finds the head loss at
    double trialStep = -1.0;       // the step of those flows: flow + trialStep * dQ
    // ft per node, head + dH, found with the flow changes; current while neither has changed
    std::vector<double> newHead;
    bool newHeadsCurrent = false;
    std::vector<double> offDiag; // matrix coefficient of the link's entry
    // cfs; the flow an active pressure valve carries in the equation of its other node
    std::vector<double> valveFlow;

    // Per node
    std::vector<uint8_t> nodeKind; // its Node::NodeType
    std::vector<uint8_t> hasEmitter;
    std::vector<uint8_t> fixedGrade;
    std::vector<uint8_t> valveHeld;      // 1 while an active PRV or PSV fixes its head
    std::vector<int32_t> heldNodes;      // the nodes whose valveHeld is 1
    std::vector<double> head;            // ft
    std::vector<double> elevation;       // ft
    std::vector<double> fullDemand;      // cfs
    std::vector<double> actualDemand;    // cfs
    std::vector<double> outflow;         // cfs
    std::vector<double> outflowGradient; // cfs/ft
    std::vector<double> diag;            // matrix diagonal of the node's row
    std::vector<double> rhs;             // right-hand side of the node's row
    std::vector<double> nodeBalance;     // cfs, inflow minus outflow with the trial's new flows
    bool nodeLinksGathered = false;      // nodeLinks holds the present link ends
    std::vector<int32_t> nodeLinkStart;  // node n's links are nodeLinks[start[n] .. start[n+1])
    std::vector<int32_t> nodeLinkFill;
    std::vector<int32_t> nodeLinks;
    std::vector<uint8_t> valveEnd;  // 1 for a node in valveEnds
    std::vector<int32_t> valveEnds; // end nodes of the valves being settled in this trial

    // A list of link indexes refilled in place: room for every link is made once, and a fill
    // writes through a cursor the caller keeps, then ends where the cursor stopped.
    class IndexList {
    public:
        void makeRoom(std::size_t room) { items.assign(room, 0); }
        int32_t* fill() { return items.data(); }
        void endFill(const int32_t* cursor) { count = static_cast<int32_t>(cursor - items.data()); }
        const int32_t* begin() const { return items.data(); }
        const int32_t* end() const { return items.data() + count; }

    private:
        std::vector<int32_t> items;
        int32_t count = 0;
    };
    IndexList openPipes;                 // links of kind OPEN_HW_PIPE
    IndexList closedPipes;               // of kind CLOSED_PIPE
    IndexList operatedLinks;             // of kind LINK_OPERATION
    IndexList statusLinks;               // valves, links to a tank and links closed for now
    std::vector<int32_t> pressureValves; // links that are PRVs or PSVs
    std::vector<int32_t> tanks;          // nodes that are tanks
    std::vector<int32_t> leakingLinks;   // links that can leak
};
