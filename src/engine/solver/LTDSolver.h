// The Lagrangian time-driven quality solver: every link holds a chain of water segments. In each
// step the water standing in the links reacts, then, link by link in the order the water passes
// them, water leaves the upstream node into the link and is pushed out of its downstream end
// into the next node, where the inflows mix; water reaching a junction or a tank leaves it in
// that step.
//
// A step costs what the links and nodes and the segments made and passed on in it cost, not the
// segments held: each link keeps the volume and mass of its segments as sums, and a segment's
// quality is kept relative to its link (see LinkWater), so that ageing and first-order reactions
// change two numbers of the link rather than every segment. Reactions that depend on the
// quality otherwise still visit every segment of the link.
#pragma once

#include <cstdint>
#include <vector>

#include "QualSolver.h"
#include "SegmentPool.h"

class Link;
class Pipe;
class Tank;

// The water a link holds, as sums over its segments. The water of a segment s of the link is of
// quality factor * s->quality + offset: the factor and the offset are shared by every segment
// of the link, so the water's ageing (the offset) and first-order reactions (the factor) change
// them once a step.
struct LinkWater {
    double volume = 0.0; // ft^3, of the segments
    double mass = 0.0;   // sum of each segment's volume times its kept quality
    double factor = 1.0;
    double offset = 0.0;   // internal quality units
    int32_t segments = 0;  // in the chain
    int32_t changes = 0;   // to the sums since they were last found from the segments
    bool negative = false; // a segment may hold water of a quality below 0

    // A quality of water (internal units) as a segment of the link keeps it.
    double kept(double quality) const {
        return factor == 1.0 ? quality - offset : (quality - offset) / factor;
    }
};

// How a pipe's water reacts over a step of `step` seconds at `flow`: every quality c >= 0 goes
// to scale * c + shift when `linear`.
struct PipeReaction {
    double flow = 0.0;  // cfs
    double step = -1.0; // s; below 0 until found
    double scale = 1.0;
    double shift = 0.0;
    bool linear = false;
};

class LTDSolver : public QualSolver {
public:
    explicit LTDSolver(Network* nw);
    ~LTDSolver() override = default;

    void init() override;
    void reverseSegments(int link) override;
    int solve(int* linkOrder, int tstep) override;

    // Mass (internal concentration units * ft^3) held in the links and the tanks, given the
    // links' share (each link's volume times its quality).
    double findStoredMass(double linkMass) const;

    // The quality (internal units) of the water of segment `s` of link `link`.
    double segmentQuality(int link, const Segment* s) const {
        return water[link].factor * s->quality + water[link].offset;
    }
    // Volume and mass of the water link `link` holds, from its kept sums.
    double heldVolume(int link) const { return water[link].volume; }
    double heldMass(int link) const {
        const LinkWater& w = water[link];
        return w.factor * w.mass + w.offset * w.volume;
    }
    // Gives every segment of the link its quality as it stands (factor 1, offset 0) and finds
    // the link's sums again from its segments.
    void settle(int link);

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
    std::vector<LinkWater> water;       // per link
    std::vector<double> linkVolume;     // ft^3, per link, as the run started
    std::vector<PipeReaction> reaction; // per link, for pipes
    std::vector<double> flows;          // cfs, per link, of the step being solved
    std::vector<int> fromIndex;         // per link, its start node
    std::vector<int> toIndex;           // per link, its end node
    std::vector<char> nodeKind;         // per node, its Node::NodeType
    std::vector<int> pipes;             // indexes of the links that are pipes
    std::vector<Tank*> tanks;
    // Per link: its first segment touches its end node (flow from start to end node when it
    // last carried water), else its start node.
    std::vector<char> firstAtEndNode;
    // Links of every node: those of node n are nodeLinks[nodeLinkStart[n] .. nodeLinkStart[n+1]).
    std::vector<int> nodeLinkStart;
    std::vector<int> nodeLinks;
    SegmentPool segPool;
    // Merge decisions taken within rounding of the tolerance, where the kept and the stepped
    // forms of a quality may decide differently.
    long mergesAtTolerance = 0;

private:
    static constexpr int PREFETCH_LINKS = 8;

    Segment* newSegment(double volume, double quality);
    // Puts `s` (quality as it stands) at the upstream end of link i's chain.
    void append(int i, Segment* s);
    // Counts a change to link i's sums; after many more changes than the link holds segments,
    // the sums are found again from the segments so that their rounding cannot grow.
    void noteChange(int i) {
        if (++water[i].changes > 16 * water[i].segments + 1024) recount(i);
    }
    // Finds link i's sums again from its segments.
    void recount(int i);
    // Reacts link i's water segment by segment; the mass that reacted away.
    double reactBySegments(int i, Pipe* pipe);
    void release(int link);
    void react();
    void transport(int link);
    void mixAtNode(int node);
    void fillTracedTank();
    void listNodeLinks();
    // The water standing at a node: its links' end segments there, by volume; false when none
    // of them holds any.
    bool findStandingQuality(int node, double& quality) const;
    // Sets every link's quality from its water; the links' mass (volume times quality).
    double updateLinkQualities();
};
