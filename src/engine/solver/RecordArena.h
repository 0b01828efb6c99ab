// The memory the results of a run are kept in: one region made when the run starts, from which
// each period's blocks of records are taken in turn, and which is given back as a whole.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "RecordAllocator.h"

class PageToucher;

// When a run starts, room for every period it will record is made in one region; each period's
// blocks are then taken from it in turn. What a run has taken is given back as a whole: the next
// run of the same store, or of the next store in the process, takes the room again, and its
// pages are in memory already. A region fresh from the system has no page in memory yet; while
// the run fills it, threads of their own bring the pages in a little ahead of the records (the
// elements' lists of their records first), so that the run does not wait for each page as its
// records first reach it.
class RecordArena {
public:
    RecordArena();
    ~RecordArena();
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;

    // Gives up everything taken and makes sure that bytes can be taken before any more memory is
    // asked for. The first wholeBytes taken are written all over from the start (the elements'
    // lists of their records), the rest in the order taken.
    void prepare(std::size_t bytes, std::size_t wholeBytes = 0);
    // bytes, rounded up to pieceBytes(bytes) so that whatever is taken next is aligned for
    // records, that stay where they are until the next prepare or release.
    void* take(std::size_t bytes);
    // The room a piece of bytes takes: a whole number of 8-byte words.
    static constexpr std::size_t pieceBytes(std::size_t bytes) { return (bytes + 7) / 8 * 8; }
    void release();
    // The run has recorded all it will: no more pages are brought in ahead of it.
    void stopTouchingAhead();

private:
    struct Region {
        char* base = nullptr;
        std::size_t size = 0;
    };
    static Region map(std::size_t bytes);
    static void unmap(const Region& region);
    // The region kept by a store that let its records go, when it holds bytes; else none.
    static Region takeKept(std::size_t bytes);
    static void keep(const Region& region);

    std::vector<Region> regions; // the first holds the room prepared; later ones what overflowed
    std::size_t used = 0;        // bytes taken from the last region, its size included
    // Brings the first region's pages in ahead of the records, those of the first wholeBytes at
    // once.
    void bringInAhead(std::size_t wholeBytes);

    std::unique_ptr<PageToucher> toucher; // while a fresh first region is being filled
    bool firstPartlyIn = false; // the first region's toucher was stopped before the run ended
};
