// How the water entering a storage tank mixes with the water it holds: completely mixed
// ("MIXED"), a mixing zone above a stagnant zone ("2COMP"), plug flow first in first out
// ("FIFO") or last in first out ("LIFO"). Every tank carries one of these records.
#pragma once

#include <cstdint>

struct Segment;

class TankMixing {
public:
    enum MixingModel { MIX1, MIX2, FIFO, LIFO };

    int32_t model = MIX1;            // one of MixingModel
    double qualTolerance = 0.0;      // qualities closer than this count as equal (internal units)
    double mixingFraction = 0.0;     // share of the maximum volume taken by the mixing zone (2COMP)
    double tankQuality = 0.0;        // quality of the water leaving the tank (internal units)
    double mixingVolume = 0.0;       // ft^3, maximum volume * mixingFraction
    Segment *firstSegment = nullptr; // oldest water; the stagnant zone under 2COMP
    Segment *lastSegment = nullptr;  // newest water; the mixing zone under 2COMP
};
