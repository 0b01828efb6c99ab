// The network's storage for elements and other small engine records: a chain of fixed-size
// blocks handed out by pointer bumps and emptied as a whole. A piece given back is handed out
// again to the next request of its size, so records that come and go do not grow the pool.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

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
    // Takes back a piece that alloc(size) gave, whose record has been destroyed; the next
    // alloc of the same size reuses it.
    void release(char* piece, std::size_t size);
    void reset();

    const MemBlock* firstBlock() const { return first; }
    const MemBlock* currentBlock() const { return current; }

private:
    static MemBlock* newBlock();

    static std::size_t rounded(std::size_t size) {
        return (size + ALIGNMENT - 1) & ~(ALIGNMENT - 1);
    }

    MemBlock* first = nullptr;
    MemBlock* current = nullptr;
    std::unordered_map<std::size_t, std::vector<char*>> released; // by rounded size
};
