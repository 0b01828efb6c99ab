#include "SegmentPool.h"

#include <new>

#include "MemPool.h"

SegmentPool::SegmentPool() : memPool(new MemPool()) {}

SegmentPool::~SegmentPool() = default;

Segment* SegmentPool::newStorage(double volume, double quality) {
    char* storage = memPool->alloc(sizeof(Segment));
    if (!storage) return nullptr;
    // Segments are plain records: the pool's storage is reused without running destructors.
    Segment* segment = new (storage) Segment();
    segment->volume = volume;
    segment->quality = quality;
    return segment;
}

void SegmentPool::reset() {
    // Freed segments lie in the pool's storage, so the list cannot outlive its reset.
    freeList = nullptr;
    memPool->reset();
}
