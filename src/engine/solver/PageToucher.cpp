#include "PageToucher.h"

#include <algorithm>
#include <atomic>
#include <exception>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#endif

namespace {

// Pages are asked for a run at a time: one call to the system for each. While a call brings its
// pages in, the writer cannot map or unmap memory (the solver's own allocations, say), so a run
// is kept short.
constexpr std::size_t RUN_BYTES = std::size_t(16) << 10;

// Brings in the pages of [start, start + bytes) writable, without changing a byte of them;
// false when the system cannot.
bool bringIn(char* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    return ::madvise(start, bytes, MADV_POPULATE_WRITE) == 0;
#else
    (void)start;
    (void)bytes;
    return false;
#endif
}

// A new thread starts on the processor of the thread that made it, and may take it over while
// its maker waits (for milliseconds here, until the system moves one of them): the new thread
// leaves that processor before anything else.
void leaveProcessor(int maker) {
#if defined(__linux__)
    cpu_set_t others;
    if (maker < 0 || ::sched_getaffinity(0, sizeof others, &others) != 0) return;
    CPU_CLR(maker, &others);
    if (CPU_COUNT(&others) > 0) ::sched_setaffinity(0, sizeof others, &others);
#else
    (void)maker;
#endif
}

// Counts the copies of the process made by fork since it started, in the copy: a toucher started
// before the last copy was made has no threads in this copy.
std::atomic<uint64_t> processCopies{0};

uint64_t currentProcess() {
#if defined(__linux__)
    static std::once_flag counting;
    std::call_once(counting,
                   [] { ::pthread_atfork(nullptr, nullptr, [] { processCopies.fetch_add(1); }); });
#endif
    return processCopies.load();
}

int currentProcessor() {
#if defined(__linux__)
    return ::sched_getcpu();
#else
    return -1;
#endif
}

} // namespace

PageToucher::PageToucher(char* base, std::size_t size, std::size_t wholeBytes)
    : base(base), size(size), process(currentProcess()), shared(std::make_unique<Shared>()),
      threads(std::make_unique<std::array<std::thread, 2>>()) {
    shared->down = std::min(size, (wholeBytes + PAGE_BYTES - 1) / PAGE_BYTES * PAGE_BYTES);
    shared->next = shared->down;
    request(0);
    const int maker = currentProcessor();
    for (std::thread& thread : *threads) {
        try {
            thread = std::thread([this, maker] {
                leaveProcessor(maker);
                touchPages();
            });
        } catch (const std::exception&) {
            // No thread to be had (a limit on threads, no memory for one): the pages are brought
            // in by fewer threads or, with none, by the writer as it reaches them.
            break;
        }
    }
}

PageToucher::~PageToucher() {
    if (!ownProcess()) {
        // A copy of the process made while the threads ran (a fork) has the toucher but not its
        // threads: nothing is waited for or locked, and what the threads were is left behind.
        threads.release();
        shared.release();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->stop = true;
    }
    shared->wanted.notify_all();
    for (std::thread& thread : *threads) {
        if (thread.joinable()) thread.join();
    }
}

bool PageToucher::ownProcess() const { return currentProcess() == process; }

void PageToucher::request(std::size_t offset) {
    // The writer asks again when it has used half of what lies ahead of it.
    nextRequest = offset + AHEAD_BYTES / 2;
    if (!ownProcess()) return;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->goal = std::min(size, (offset + AHEAD_BYTES) / PAGE_BYTES * PAGE_BYTES);
    }
    shared->wanted.notify_all();
}

void PageToucher::touchPages() {
    for (;;) {
        // The next run of pages nobody has taken, once it is wanted.
        std::size_t start;
        std::size_t end;
        {
            Shared& s = *shared;
            std::unique_lock<std::mutex> lock(s.mutex);
            s.wanted.wait(
                lock, [&] { return s.stop || s.down > 0 || s.goal > s.next || s.next >= size; });
            if (s.stop) return;
            if (s.down > 0) {
                end = s.down;
                start = end > RUN_BYTES ? end - RUN_BYTES : 0;
                s.down = start;
            } else {
                if (s.next >= size) return;
                start = s.next;
                end = std::min(s.goal, start + RUN_BYTES);
                s.next = end;
            }
        }
        if (!bringIn(base + start, end - start)) return;
    }
}
