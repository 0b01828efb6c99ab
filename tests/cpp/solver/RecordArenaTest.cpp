#include <gtest/gtest.h>

#include <cstdint>

#include "FreshPages.h"
#include "PageToucher.h"
#include "RecordArena.h"

namespace {

constexpr std::size_t MIB = std::size_t(1) << 20;

} // namespace

// Whatever was taken before, the next piece is aligned for the records.
TEST(RecordArenaTest, EveryPieceIsAlignedForRecords) {
    RecordArena arena;
    arena.prepare(1 << 16);
    for (std::size_t bytes : {4, 12, 1, 8, 60}) {
        const auto at = reinterpret_cast<std::uintptr_t>(arena.take(bytes));
        EXPECT_EQ(at % 8, 0u) << bytes;
    }
}

// A run started again before its fresh room was all brought in (a second start of a step-wise
// run, say) still has the pages ahead of its records brought in, in the room it keeps.
TEST(RecordArenaTest, RoomStartedAgainBeforeItWasAllInIsStillBroughtInAhead) {
    if (!systemBringsPagesIn()) GTEST_SKIP() << "the system cannot bring pages in ahead";
    const std::size_t ahead = PageToucher::AHEAD_BYTES;
    const std::size_t bytes = 8 * ahead;
    RecordArena arena;
    arena.prepare(bytes);
    const char* base = reinterpret_cast<const char*>(
        reinterpret_cast<std::uintptr_t>(arena.take(8)) / PAGE * PAGE);
    // Started again at once: the same room, taken from its start.
    arena.prepare(0);
    arena.prepare(bytes);
    const char* again = reinterpret_cast<const char*>(
        reinterpret_cast<std::uintptr_t>(arena.take(8)) / PAGE * PAGE);
    ASSERT_EQ(again, base);
    // The records reach 3 stretches in: the stretch after them comes in.
    arena.take(3 * ahead);
    EXPECT_EQ(residentAfterAWhile(base + 3 * ahead + MIB, ahead - 2 * MIB),
              (ahead - 2 * MIB) / PAGE);
}
