/*
 * Serves segments from a last-in, first-out free list before drawing on the memory pool.
 */
#include "SegmentPool.h"

#include <new>

#include "MemPool.h"

SegmentPool::SegmentPool() : memPool(new MemPool()) {}

SegmentPool::~SegmentPool() = default;

Segment* SegmentPool::getSegment(double volume, double quality) {
    Segment* segment = freeList;
    if (segment) {
        freeList = segment->next;
    } else {
        char* storage = memPool->alloc(sizeof(Segment));
        if (!storage) return nullptr;
        // Segments are plain records: the pool's storage is reused without running destructors.
        segment = new (storage) Segment();
    }
    segment->volume = volume;
    segment->quality = quality;
    segment->next = nullptr;
    return segment;
}

void SegmentPool::freeSegment(Segment* segment) {
    // This overwrites the link, so a caller walking a chain must read next beforehand.
    segment->next = freeList;
    freeList = segment;
}

void SegmentPool::reset() {
    // Freed segments lie in the pool's storage, so the list cannot outlive its reset.
    freeList = nullptr;
    memPool->reset();
}
