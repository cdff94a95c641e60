/*
 * Replaces the global operator new and delete with malloc and free, and counts allocations while a
 * flag is up; Start raises it and Stop lowers it. Flag and count are atomic because allocations
 * may come from several threads.
 */
#include "support/AllocationWindow.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

namespace engine::test {

void AllocationWindow::Start() {
    // Zeroed before the flag goes up, so the reset can't wipe an allocation of the new window.
    g_allocations = 0;
    g_counting = true;
}

long AllocationWindow::Stop() {
    g_counting = false;
    return g_allocations.load();
}

}  // namespace engine::test

// malloc and free pair up here; the compiler only sees new and free.
#ifndef __SANITIZE_ADDRESS__
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for exhausted memory, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif
