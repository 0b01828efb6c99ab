#include <gtest/gtest.h>

#include <set>

#include "SegmentPool.h"

namespace {

TEST(SegmentPoolTest, FreedSegmentsAreHandedOutAgain) {
    SegmentPool pool;
    Segment* a = pool.getSegment(10.0, 1.0);
    Segment* b = pool.getSegment(20.0, 2.0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    b->next = a;
    pool.freeSegment(a);
    pool.freeSegment(b);
    // Last freed, first reused; the record comes back fully set and unlinked.
    Segment* c = pool.getSegment(5.0, 7.0);
    EXPECT_EQ(c, b);
    EXPECT_EQ(c->volume, 5.0);
    EXPECT_EQ(c->quality, 7.0);
    EXPECT_EQ(c->next, nullptr);
    EXPECT_EQ(pool.getSegment(1.0, 1.0), a);
}

TEST(SegmentPoolTest, ManySegmentsAreDistinctAndResetStartsAfresh) {
    SegmentPool pool;
    std::set<Segment*> seen;
    // Enough segments to need more than one block of storage.
    for (int i = 0; i < 10000; ++i) {
        Segment* s = pool.getSegment(i, i);
        ASSERT_NE(s, nullptr);
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 10000u);
    Segment* freed = pool.getSegment(1.0, 1.0);
    pool.freeSegment(freed);
    pool.reset();
    // After a reset the free list is gone and storage is handed out from the start again.
    Segment* first = pool.getSegment(3.0, 4.0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->volume, 3.0);
    EXPECT_TRUE(seen.count(first) == 1);
}

} // namespace
