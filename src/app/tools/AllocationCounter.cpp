// The one allocation counter: the game executable's debug overlay and every
// benchmark read it. Replaces the global operator new and delete.
#include "app/tools/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed order is enough for these atomics: they are plain counters and no other data is
// published through them.
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<int> g_traceLeft{0};
// Set while this thread prints a trace, so an operator new called from inside the tracing does not
// start another trace and recurse.
thread_local bool g_inTrace = false;

// Writes the call stack of an allocation to stderr (addresses; addr2line names them).
void MaybeTrace() {
    // Tested with <= 0 because threads that pass the check together can take the counter below
    // zero.
    if (g_traceLeft.load(std::memory_order_relaxed) <= 0 || g_inTrace) return;
    g_inTrace = true;
    g_traceLeft.fetch_sub(1, std::memory_order_relaxed);
    void* frames[24];
    const int n = backtrace(frames, 24);
    // A fixed array and a raw write to descriptor 2 need no heap; the length leaves out the
    // closing zero byte.
    const char line[] = "--- allocation\n";
    (void)!write(2, line, sizeof line - 1);
    backtrace_symbols_fd(frames, n, 2);
    g_inTrace = false;
}

void* CountedAlloc(std::size_t size) {
    // Counted before the attempt, so a failed allocation counts too.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    MaybeTrace();
    // operator new has to return a non-null pointer even for 0 bytes, while malloc(0) may return
    // null.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    MaybeTrace();
    std::size_t a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at
    // alignment 64 become (100 + 63) / 64 * 64 = 128. A size of 0 stays 0 and is raised to one
    // full block next.
    std::size_t rounded = (size + a - 1) / a * a;
    if (rounded == 0) rounded = a;
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return CountedAlloc(size);
}
// This form reports failure as null, so the bad_alloc from CountedAlloc must not leave it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) {
    return CountedAlignedAlloc(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return CountedAlignedAlloc(size, a);
}
// Every delete below ends in free, which takes memory from both malloc and aligned_alloc; the size
// and alignment arguments are not needed.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace om::allocations {

std::uint64_t Count() {
    return g_allocations.load(std::memory_order_relaxed);
}

void TraceNext(int count) {
    // Replaces what was left of an earlier request and does not add to it.
    g_traceLeft.store(count, std::memory_order_relaxed);
}

}  // namespace om::allocations
