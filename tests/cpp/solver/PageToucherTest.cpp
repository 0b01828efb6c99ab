#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FreshPages.h"
#include "PageToucher.h"

// The toucher writes nothing: a writer filling the region from its start while the pages are
// brought in ahead of it finds every word it wrote, and the pages it has not reached yet are
// still zero.
TEST(PageToucherTest, WhatTheWriterWroteStaysAsWritten) {
    const std::size_t size = 3 * PageToucher::AHEAD_BYTES;
    FreshRegion region(size);
    ASSERT_NE(region.base, nullptr);
    auto* words = reinterpret_cast<uint64_t*>(region.base);
    const std::size_t written = size / 2 / sizeof(uint64_t);
    {
        PageToucher toucher(region.base, size);
        for (std::size_t i = 0; i < written; ++i) {
            words[i] = i * 2654435761u + 1;
            if (i % 512 == 0) toucher.reached(i * sizeof(uint64_t));
        }
    }
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < written; ++i) wrong += words[i] != i * 2654435761u + 1;
    for (std::size_t i = written; i < size / sizeof(uint64_t); ++i) wrong += words[i] != 0;
    EXPECT_EQ(wrong, 0u);
}

// Pages ahead of the writer are brought in without the writer touching them, and no further
// than asked: the pages wanted at once (none, or about two stretches) and a stretch beyond the
// writer, first at the start and then where the writer says it has reached; nothing beyond.
TEST(PageToucherTest, BringsInThePagesWantedAndNoFurther) {
    if (!systemBringsPagesIn()) GTEST_SKIP() << "the system cannot bring pages in ahead";
    const std::size_t ahead = PageToucher::AHEAD_BYTES;
    const std::size_t size = 6 * ahead;
    for (const std::size_t whole : {std::size_t(0), 2 * ahead - 100}) {
        FreshRegion region(size);
        ASSERT_NE(region.base, nullptr);
        PageToucher toucher(region.base, size, whole);
        const std::size_t wholePages = (whole + PAGE - 1) / PAGE * PAGE;
        const std::size_t first = std::max(wholePages, ahead);
        EXPECT_EQ(residentAfterAWhile(region.base, first), first / PAGE) << whole;
        EXPECT_EQ(residentPages(region.base + first, size - first), 0u) << whole;

        const std::size_t writer = wholePages + ahead / 2;
        toucher.reached(writer);
        const std::size_t then = writer + ahead;
        EXPECT_EQ(residentAfterAWhile(region.base, then), then / PAGE) << whole;
        EXPECT_EQ(residentPages(region.base + then, size - then), 0u) << whole;
    }
}

// A toucher destroyed at once, before its threads have started, stops them and leaves.
TEST(PageToucherTest, StopsWhenDestroyedAtOnce) {
    FreshRegion region(2 * PageToucher::AHEAD_BYTES);
    ASSERT_NE(region.base, nullptr);
    for (int i = 0; i < 20; ++i) PageToucher toucher(region.base, region.size);
}

// A copy of the process made while the threads run (a fork) has none of them: its toucher is
// used and destroyed without waiting for them, whatever they were doing when it was made, and
// without disturbing a toucher the copy starts itself (whose threads may take the places the
// system freed).
TEST(PageToucherTest, ACopyOfTheProcessMadeWhileItRunsDoesNotWaitForItsThreads) {
    const std::size_t size = 4 * PageToucher::AHEAD_BYTES;
    FreshRegion region(size);
    ASSERT_NE(region.base, nullptr);
    auto* toucher = new PageToucher(region.base, size);
    // Once the first stretch is in, the threads wait for the writer: the copy then finds them
    // waiting, the hardest case for it.
    const std::size_t ahead = PageToucher::AHEAD_BYTES;
    if (systemBringsPagesIn()) residentAfterAWhile(region.base, ahead);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FreshRegion own(size);
        auto* ownToucher = new PageToucher(own.base, size);
        for (std::size_t offset = 0; offset < size; offset += PAGE) {
            region.base[offset] = 1;
            toucher->reached(offset);
            own.base[offset] = 1;
            ownToucher->reached(offset);
        }
        delete toucher;
        delete ownToucher;
        ::_exit(0);
    }
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "the copy of the process waited for threads it does not have";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    delete toucher;
}
