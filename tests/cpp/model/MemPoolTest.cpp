/*
 * Checks how a pool hands out memory from a chain of fixed-size blocks by moving a position
 * forward. Each test builds its own pool and compares the returned addresses with the start of the
 * first block and of the block linked after it. The cases cover small requests, the move to a
 * second block, reuse after a reset, and requests too big to serve.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "MemPool.h"

namespace {

constexpr std::size_t A = MemPool::ALIGNMENT;

TEST(MemPoolTest, SmallRequestsAdvanceByTheAlignment) {
    MemPool pool;
    char* start = pool.alloc(0);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(pool.alloc(0), start) << "a request of 0 does not advance";
    char* first = pool.alloc(1);
    EXPECT_EQ(first, start);
    char* second = pool.alloc(1);
    EXPECT_EQ(second, start + A);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second) % A, 0u);
}

TEST(MemPoolTest, PieceEndingExactlyAtTheBlockEndGoesToTheNextBlock) {
    MemPool pool;
    const std::size_t piece = 4000; // a multiple of the alignment
    ASSERT_EQ(piece % A, 0u);
    const MemBlock* firstBlock = pool.firstBlock();
    // Fifteen pieces take up offsets 0 to 60000. The sixteenth would end at offset 64000 and is
    // expected at the start of the next block instead.
    for (int i = 0; i < 15; ++i) {
        char* p = pool.alloc(piece);
        EXPECT_EQ(p, firstBlock->start + i * piece);
    }
    char* sixteenth = pool.alloc(piece);
    ASSERT_NE(firstBlock->next, nullptr);
    EXPECT_EQ(sixteenth, firstBlock->next->start);
    EXPECT_EQ(pool.currentBlock(), firstBlock->next);
}

TEST(MemPoolTest, ResetReusesTheBlocksItAlreadyHas) {
    MemPool pool;
    const MemBlock* firstBlock = pool.firstBlock();
    for (int i = 0; i < 20; ++i) pool.alloc(4000);
    const MemBlock* secondBlock = firstBlock->next;
    ASSERT_NE(secondBlock, nullptr);

    pool.reset();
    EXPECT_EQ(pool.alloc(8), firstBlock->start);
    // The 8 bytes taken above shift these pieces, so fifteen still fit in the first block and the
    // sixteenth needs the second.
    for (int i = 0; i < 16; ++i) pool.alloc(4000);
    EXPECT_EQ(firstBlock->next, secondBlock) << "the kept block is reused, not replaced";
    EXPECT_EQ(pool.currentBlock(), secondBlock);
    EXPECT_EQ(secondBlock->next, nullptr);
}

TEST(MemPoolTest, RequestsLargerThanABlockAreRefused) {
    MemPool pool;
    EXPECT_EQ(pool.alloc(MemPool::BLOCK_SIZE + 1), nullptr);
    EXPECT_EQ(pool.alloc(static_cast<std::size_t>(-1)), nullptr) << "no wrap-around on rounding";
    // A whole block is served from a fresh block even while the current one is still empty.
    char* whole = pool.alloc(MemPool::BLOCK_SIZE);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole, pool.firstBlock()->next->start);
}

} // namespace
