// Fresh memory for the tests of what brings pages in: a region none of whose pages is in memory
// yet, and counts of the pages of a stretch that are.
#pragma once

#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include <sys/mman.h>

#include "PageToucher.h"

constexpr std::size_t PAGE = PageToucher::PAGE_BYTES;

// Pages of [start, start + bytes) that are in memory.
inline std::size_t residentPages(const char* start, std::size_t bytes) {
    std::vector<unsigned char> in(bytes / PAGE);
    if (::mincore(const_cast<char*>(start), bytes, in.data()) != 0) return 0;
    std::size_t count = 0;
    for (unsigned char page : in) count += page & 1;
    return count;
}

// The same, once they have had time to come in: threads that bring pages in take their time on
// a busy machine, and are given up to a minute.
inline std::size_t residentAfterAWhile(const char* start, std::size_t bytes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (residentPages(start, bytes) < bytes / PAGE &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return residentPages(start, bytes);
}

struct FreshRegion {
    explicit FreshRegion(std::size_t size) : size(size) {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        base = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
        // Pages of 4 KiB only, so that what is in memory is what was brought in.
        if (base) ::madvise(base, size, MADV_NOHUGEPAGE);
    }
    ~FreshRegion() {
        if (base) ::munmap(base, size);
    }
    FreshRegion(const FreshRegion&) = delete;
    FreshRegion& operator=(const FreshRegion&) = delete;
    char* base = nullptr;
    std::size_t size;
};

inline bool systemBringsPagesIn() {
#if defined(MADV_POPULATE_WRITE)
    FreshRegion probe(PAGE);
    return probe.base && ::madvise(probe.base, PAGE, MADV_POPULATE_WRITE) == 0;
#else
    return false;
#endif
}
