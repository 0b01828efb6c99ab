/*
 * Hands out memory by advancing a pointer through a chain of fixed-size blocks, reusing released
 * pieces of the same rounded size first. Storage goes back to the system only when the pool is
 * destroyed; reset keeps the blocks for another round.
 */
#include "MemPool.h"

#include <new>

MemPool::MemPool() {
    first = newBlock();
    current = first;
}

// Frees raw storage only: no destructor runs here for objects built in the pool.
MemPool::~MemPool() {
    while (first) {
        MemBlock* next = first->next;
        ::operator delete(first->start, std::align_val_t(ALIGNMENT));
        delete first;
        first = next;
    }
}

// Returns null on failure of either allocation, giving back the block record if its storage could
// not be had.
MemBlock* MemPool::newBlock() {
    MemBlock* block = new (std::nothrow) MemBlock;
    if (!block) return nullptr;
    block->start =
        static_cast<char*>(::operator new(BLOCK_SIZE, std::align_val_t(ALIGNMENT), std::nothrow));
    if (!block->start) {
        delete block;
        return nullptr;
    }
    block->free = block->start;
    block->end = block->start + BLOCK_SIZE;
    return block;
}

char* MemPool::alloc(std::size_t size) {
    if (!current) return nullptr;
    // A request that cannot fit in any block is refused rather than overrunning one.
    if (size > BLOCK_SIZE) return nullptr;
    // The check before rounding keeps a huge size from wrapping around; the one after catches a
    // size that rounding pushed over the limit.
    size = rounded(size);
    if (size > BLOCK_SIZE) return nullptr;
    const auto given = released.find(size);
    if (given != released.end() && !given->second.empty()) {
        char* piece = given->second.back();
        given->second.pop_back();
        return piece;
    }

    // A piece that would reach the end of the block goes to the next block instead.
    if (static_cast<std::size_t>(current->end - current->free) > size) {
        char* piece = current->free;
        current->free += size;
        return piece;
    }
    if (current->next) {
        // A following block exists already only after a reset, and its free pointer is still the
        // old one until rewound here.
        current->next->free = current->next->start;
    } else {
        MemBlock* block = newBlock();
        if (!block) return nullptr;
        current->next = block;
    }
    current = current->next;
    char* piece = current->free;
    current->free += size;
    return piece;
}

// The size must be the one passed to alloc, as its rounded value selects the list for reuse.
void MemPool::release(char* piece, std::size_t size) {
    if (piece) released[rounded(size)].push_back(piece);
}

void MemPool::reset() {
    // Released pieces lie inside blocks about to be handed out afresh; keeping them listed would
    // give the same memory out twice.
    released.clear();
    if (!first) return;
    current = first;
    first->free = first->start;
}
