#include "RecordArena.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "PageToucher.h"

namespace {

// Room is asked for from the system in whole pages. A run that records more periods than were
// prepared takes its further blocks from regions of at least OVERFLOW_BYTES.
constexpr std::size_t PAGE_BYTES = PageToucher::PAGE_BYTES;
constexpr std::size_t OVERFLOW_BYTES = std::size_t(8) << 20;
// The room of a store that lets its records go is kept, up to this size, for the next store of
// the process that starts a run: its pages are in memory already, so a run in a new project
// writes its records without waiting for fresh pages.
constexpr std::size_t MAX_KEPT_BYTES = std::size_t(256) << 20;
// Every region begins with its own size, so that a kept region is one pointer.
constexpr std::size_t HEADER_BYTES = 64;

std::atomic<char*> keptRegion{nullptr};

std::size_t wholePages(std::size_t bytes) {
    return (bytes + HEADER_BYTES + PAGE_BYTES - 1) / PAGE_BYTES * PAGE_BYTES;
}

} // namespace

RecordArena::RecordArena() = default;

RecordArena::~RecordArena() { release(); }

RecordArena::Region RecordArena::map(std::size_t bytes) {
    Region region;
    region.size = wholePages(bytes);
#if defined(__linux__)
    void* base = ::mmap(nullptr, region.size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) throw std::bad_alloc();
    region.base = static_cast<char*>(base);
#else
    region.base = static_cast<char*>(::operator new(region.size));
#endif
    std::memcpy(region.base, &region.size, sizeof region.size);
    return region;
}

void RecordArena::unmap(const Region& region) {
#if defined(__linux__)
    ::munmap(region.base, region.size);
#else
    ::operator delete(region.base);
#endif
}

RecordArena::Region RecordArena::takeKept(std::size_t bytes) {
    Region region;
    region.base = keptRegion.exchange(nullptr);
    if (region.base == nullptr) return region;
    std::memcpy(&region.size, region.base, sizeof region.size);
    if (region.size >= wholePages(bytes)) return region;
    unmap(region);
    return Region();
}

void RecordArena::keep(const Region& region) {
    if (region.size > MAX_KEPT_BYTES) {
        unmap(region);
        return;
    }
    // The larger of the two is kept.
    char* other = keptRegion.exchange(region.base);
    if (other == nullptr) return;
    Region before{other, 0};
    std::memcpy(&before.size, other, sizeof before.size);
    if (before.size <= region.size) {
        unmap(before);
        return;
    }
    keep(before);
}

void RecordArena::prepare(std::size_t bytes, std::size_t wholeBytes) {
    // A run started again before it finished may not have had all its fresh pages brought in.
    if (toucher) firstPartlyIn = true;
    toucher.reset();
    // The first region stays when it is large enough: its pages are touched already, or they are
    // brought in again (those in already at little cost) when the run before stopped early.
    const bool firstFits = !regions.empty() && regions.front().size >= wholePages(bytes);
    for (std::size_t i = 1; i < regions.size(); ++i) unmap(regions[i]);
    if (!firstFits && !regions.empty()) keep(regions.front());
    regions.resize(firstFits ? 1 : 0);
    used = HEADER_BYTES;
    if (bytes == 0) return;
    if (firstFits) {
        if (firstPartlyIn) bringInAhead(wholeBytes);
        return;
    }
    Region region = takeKept(bytes);
    if (region.base != nullptr) {
        regions.push_back(region);
        firstPartlyIn = false;
        return;
    }
    regions.push_back(map(bytes));
    bringInAhead(wholeBytes);
}

void RecordArena::bringInAhead(std::size_t wholeBytes) {
    toucher = std::make_unique<PageToucher>(regions.front().base, regions.front().size,
                                            HEADER_BYTES + wholeBytes);
    firstPartlyIn = false;
}

void* RecordArena::take(std::size_t bytes) {
    bytes = pieceBytes(bytes);
    if (regions.empty() || regions.back().size - used < bytes) {
        regions.push_back(map(std::max(bytes, OVERFLOW_BYTES)));
        used = HEADER_BYTES;
    }
    void* piece = regions.back().base + used;
    used += bytes;
    if (toucher && regions.size() == 1) toucher->reached(used);
    return piece;
}

void RecordArena::release() {
    toucher.reset();
    firstPartlyIn = false;
    for (std::size_t i = 1; i < regions.size(); ++i) unmap(regions[i]);
    if (!regions.empty()) keep(regions.front());
    regions.clear();
    used = HEADER_BYTES;
}

void RecordArena::stopTouchingAhead() { toucher.reset(); }

void* takeRecordRoom(RecordArena* arena, std::size_t bytes) { return arena->take(bytes); }
