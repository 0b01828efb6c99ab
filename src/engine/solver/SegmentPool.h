// A segment is a parcel of water of one quality inside a link or a tank. The segment pool keeps
// them in storage of its own and recycles the ones that have left the network, so that a
// quality step seldom needs new memory.
#pragma once

#include <memory>

class MemPool;

struct Segment {
    double volume = 0.0;     // ft^3
    double quality = 0.0;    // internal concentration units; in a link, kept relative to the
                             // link's shared factor and offset (see LTDSolver's LinkWater)
    Segment* next = nullptr; // the next segment towards the upstream end (or the newer water)
};

class SegmentPool {
public:
    SegmentPool();
    ~SegmentPool();
    SegmentPool(const SegmentPool&) = delete;
    SegmentPool& operator=(const SegmentPool&) = delete;

    // A segment holding `volume` (ft^3) at `quality`, not linked to any other; null when the
    // memory pool cannot supply the bytes.
    // Inline: every quality step takes and gives back segments for most links.
    Segment* getSegment(double volume, double quality) {
        Segment* segment = freeList;
        if (!segment) return newStorage(volume, quality);
        freeList = segment->next;
        segment->volume = volume;
        segment->quality = quality;
        segment->next = nullptr;
        return segment;
    }
    void freeSegment(Segment* segment) {
        segment->next = freeList;
        freeList = segment;
    }
    // Forgets every segment handed out; their storage is released as a whole.
    void reset();

private:
    // A segment in storage never handed out before.
    Segment* newStorage(double volume, double quality);

    Segment* freeList = nullptr;
    std::unique_ptr<MemPool> memPool;
};
