// Brings the pages of a fresh region of memory in, on two threads of its own, a little ahead of
// the one thread that writes the region from its start, so that the writer rarely waits for
// the system to give it a page.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// The pages are asked for as writable without writing them: what the writer has written is
// never touched, so the threads share no data but the offsets below. On a system that cannot
// bring pages in that way, or give the toucher a thread, the writer takes each page as before.
class PageToucher {
public:
    // base and size: whole pages, none of which is in memory yet. The first wholeBytes are
    // wanted at once, all of them (the writer reaches into every page of them early on): they
    // are brought in from their end back to the start, so that a writer moving forwards through
    // them meets pages already in rather than pages being brought in.
    PageToucher(char* base, std::size_t size, std::size_t wholeBytes = 0);
    // Stops the threads, between two runs of pages at the latest.
    ~PageToucher();
    PageToucher(const PageToucher&) = delete;
    PageToucher& operator=(const PageToucher&) = delete;

    // The writer has reached offset bytes from the start: the pages up to AHEAD_BYTES beyond it
    // are to be brought in. Cheap when the pages asked for so far still reach far enough.
    void reached(std::size_t offset) {
        if (offset >= nextRequest) request(offset);
    }

    // How far ahead of the writer pages are brought in: enough for the records of several
    // periods of a large network, little enough that a run which ends early has not made the
    // system give it much it never used.
    static constexpr std::size_t AHEAD_BYTES = std::size_t(8) << 20;
    // The system's page: what is brought in is whole pages of it.
    static constexpr std::size_t PAGE_BYTES = 4096;

private:
    void request(std::size_t offset);
    // False in a copy of the process made (by fork) since the threads were started: it has none
    // of them.
    bool ownProcess() const;
    void touchPages();

    char* const base;
    const std::size_t size;
    std::size_t nextRequest = 0; // the writer's offset at which more pages are asked for
    const uint64_t process;      // which copy of the process started the threads

    // What the writer and the threads share, and the threads. A copy of the process (a fork) may
    // find the lock held or the threads waiting, by threads it does not have, and the system may
    // give their places to threads it starts: it leaves all of it as it is.
    struct Shared {
        std::mutex mutex;
        std::condition_variable wanted;
        std::size_t goal = 0; // the pages before this offset are wanted
        std::size_t down = 0; // the pages wanted at once not yet taken lie before this offset
        std::size_t next = 0; // the first page after them not yet taken by a thread
        bool stop = false;
    };
    std::unique_ptr<Shared> shared;
    // One system call brings pages in at about the speed a large network's records are written;
    // two keep ahead of them.
    std::unique_ptr<std::array<std::thread, 2>> threads;
};
