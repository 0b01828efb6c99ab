// The network's storage for elements and other small engine records: a chain of fixed-size
// blocks handed out by pointer bumps and emptied only as a whole.
#pragma once

#include <cstddef>

struct MemBlock {
    MemBlock* next = nullptr;
    char* start = nullptr;
    char* free = nullptr;
    char* end = nullptr;
};

class MemPool {
public:
    static constexpr std::size_t BLOCK_SIZE = 64000; // bytes of storage per block
    // Every piece starts on this boundary, so any class built in the pool is correctly aligned.
    static constexpr std::size_t ALIGNMENT = alignof(std::max_align_t);

    MemPool();
    ~MemPool();
    MemPool(const MemPool&) = delete;
    MemPool& operator=(const MemPool&) = delete;

    // A piece of at least `size` bytes, or null when no block can hold it.
    char* alloc(std::size_t size);
    void reset();

    const MemBlock* firstBlock() const { return first; }
    const MemBlock* currentBlock() const { return current; }

private:
    static MemBlock* newBlock();

    MemBlock* first = nullptr;
    MemBlock* current = nullptr;
};
