// How the water entering a storage tank mixes with the water it holds: completely mixed
// ("MIXED"), a mixing zone above a stagnant zone ("2COMP"), plug flow first in first out
// ("FIFO") or last in first out ("LIFO"). Every tank carries one of these records.
#pragma once

#include <cstdint>

struct Segment;
class QualModel;
class SegmentPool;
class Tank;

class TankMixing {
public:
    enum MixingModel { MIX1, MIX2, FIFO, LIFO };

    // Fills the tank with its present volume at its present quality, as one segment (two for
    // 2COMP: the stagnant zone, then the mixing zone). Throws SystemError 101 when the pool is
    // out of memory.
    void init(Tank* tank, SegmentPool* pool, double tolerance);
    // The quality leaving the tank after a step in which vIn (ft^3) carrying mass wIn entered and
    // the stored volume changed by vNet (ft^3); also kept in tankQuality.
    double findQuality(double vNet, double vIn, double wIn, SegmentPool* pool);
    // Reacts the stored water for dt seconds; the mass that reacted away.
    double react(Tank* tank, QualModel* qualModel, double dt);
    // Mass held in the tank (internal concentration units * ft^3).
    double storedMass() const;

    int32_t model = MIX1;            // one of MixingModel
    double qualTolerance = 0.0;      // qualities closer than this count as equal (internal units)
    double mixingFraction = 0.0;     // share of the maximum volume taken by the mixing zone (2COMP)
    double tankQuality = 0.0;        // quality of the water leaving the tank (internal units)
    double mixingVolume = 0.0;       // ft^3, maximum volume * mixingFraction
    Segment* firstSegment = nullptr; // oldest water; the stagnant zone under 2COMP
    Segment* lastSegment = nullptr;  // newest water; the mixing zone under 2COMP

private:
    Segment* newSegment(SegmentPool* pool, double volume, double quality);
    double findMixedQuality(double vNet, double vIn, double wIn);
    double findTwoCompQuality(double vNet, double vIn, double wIn);
    double findFifoQuality(double vNet, double vIn, double wIn, SegmentPool* pool);
    double findLifoQuality(double vNet, double vIn, double wIn, SegmentPool* pool);
    // Takes up to `volume` (ft^3) from the front of the chain, segment by segment; the last
    // segment left only shrinks. Adds what it took to takenVolume and takenMass.
    void withdraw(double volume, SegmentPool* pool, double& takenVolume, double& takenMass);
};
