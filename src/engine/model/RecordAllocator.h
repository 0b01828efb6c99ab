// The allocator of what holds a run's results (the records of each period, and each node's and
// link's list of its records): their memory comes from the results store's arena, and goes back
// with it when the store lets its records go; a list made without an arena lives on the heap.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

class RecordArena;

// bytes of the arena's room (rounded up to a multiple of 8), which stay where they are until the
// arena's next prepare or release; defined with the arena.
void* takeRecordRoom(RecordArena* arena, std::size_t bytes);

template <typename T> struct RecordAllocator {
    using value_type = T;
    // A list given an arena's allocator takes that allocator along when it is moved or swapped,
    // so that its memory is always given back to where it came from; a copy is made on the heap.
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    RecordAllocator() = default;
    explicit RecordAllocator(RecordArena* arena) : arena(arena) {}
    template <typename U> RecordAllocator(const RecordAllocator<U>& other) : arena(other.arena) {}

    T* allocate(std::size_t n) {
        if (!arena) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(takeRecordRoom(arena, n * sizeof(T)));
    }
    // The arena's room goes back as a whole, never a piece at a time.
    void deallocate(T* p, std::size_t) {
        if (!arena) ::operator delete(p);
    }
    // An element made without a value is default-initialised, not zeroed: a block of records
    // sized before it is filled is not written twice.
    template <typename U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    RecordAllocator select_on_container_copy_construction() const { return RecordAllocator(); }
    bool operator==(const RecordAllocator& other) const { return arena == other.arena; }
    bool operator!=(const RecordAllocator& other) const { return arena != other.arena; }

    RecordArena* arena = nullptr;
};
