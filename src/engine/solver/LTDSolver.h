// The Lagrangian time-driven quality solver: every link holds a chain of water segments. In each
// step the water standing in the links reacts, then, link by link in the order the water passes
// them, water leaves the upstream node into the link and is pushed out of its downstream end
// into the next node, where the inflows mix; water reaching a junction or a tank leaves it in
// that step.
#pragma once

#include <cstdint>
#include <vector>

#include "QualSolver.h"
#include "SegmentPool.h"

class Link;

class LTDSolver : public QualSolver {
public:
    explicit LTDSolver(Network* nw);
    ~LTDSolver() override = default;

    void init() override;
    void reverseSegments(int link) override;
    int solve(int* linkOrder, int tstep) override;

    // Mass (internal concentration units * ft^3) held in the links and the tanks.
    double findStoredMass() const;

    int32_t nodeCount = 0;
    int32_t linkCount = 0;
    double qualTolerance = 0.0; // internal concentration units
    double tstep = 0.0;         // s, the step being solved
    // ft^3 that reached each node and is not yet mixed into its quality: the step's inflow,
    // or at a junction on a flow loop the water that arrived after it had passed on its own
    std::vector<double> inflowVolume;
    std::vector<double> inflowMass;     // internal concentration units * ft^3, with that volume
    std::vector<char> mixed;            // per node: its quality for this step is computed
    int traceNode = -1;                 // the node whose water is traced, -1 for none
    std::vector<Segment*> firstSegment; // per link, at its downstream end
    std::vector<Segment*> lastSegment;  // per link, at its upstream end
    // Per link: its first segment touches its end node (flow from start to end node when it
    // last carried water), else its start node.
    std::vector<char> firstAtEndNode;
    // Links of every node: those of node n are nodeLinks[nodeLinkStart[n] .. nodeLinkStart[n+1]).
    std::vector<int> nodeLinkStart;
    std::vector<int> nodeLinks;
    SegmentPool segPool;

private:
    Segment* newSegment(double volume, double quality);
    void release(int link);
    void react();
    void transport(int link);
    void mixAtNode(int node);
    void fillTracedTank();
    void listNodeLinks();
    // The water standing at a node: its links' end segments there, by volume; false when none
    // of them holds any.
    bool findStandingQuality(int node, double& quality) const;
    void updateLinkQualities();
};
