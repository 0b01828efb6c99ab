// The Lagrangian time-driven quality solver: every link holds a chain of water segments, and in
// each step water leaves the upstream nodes into the links, reacts, and is pushed out of the
// links' downstream ends into the nodes, where the inflows mix.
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
    double qualTolerance = 0.0;         // internal concentration units
    double tstep = 0.0;                 // s, the step being solved
    std::vector<double> inflowVolume;   // ft^3 reaching each node in the step
    std::vector<double> inflowMass;     // internal concentration units * ft^3, with that volume
    std::vector<Segment*> firstSegment; // per link, at its downstream end
    std::vector<Segment*> lastSegment;  // per link, at its upstream end
    SegmentPool segPool;

private:
    Segment* newSegment(double volume, double quality);
    void release(int link);
    void react();
    void transport(int link);
    void updateNodeQualities();
    void updateLinkQualities();
    void updateMassBalance();
};
