#include "platform/scene/FramePool.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// 64-byte steps up to 1 KiB, then doubling up to 16 KiB.
constexpr std::size_t kSmallStep = 64;
constexpr std::size_t kSmallClasses = 16;  // 64 .. 1024
constexpr std::size_t kLargeClasses = 4;   // 2K, 4K, 8K, 16K
constexpr std::size_t kClasses = kSmallClasses + kLargeClasses;
constexpr std::size_t kMaxPooled = 16384;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t ClassOf(std::size_t size) {
    if (size <= kSmallStep * kSmallClasses) return size == 0 ? 0 : (size - 1) / kSmallStep;
    std::size_t c = kSmallClasses;
    for (std::size_t cap = 2048; cap < size; cap *= 2) ++c;
    return c;
}

std::size_t ClassSize(std::size_t c) {
    if (c < kSmallClasses) return (c + 1) * kSmallStep;
    return std::size_t{2048} << (c - kSmallClasses);
}

// Blocks are carved from cache-line aligned slabs, so frames sit densely
// and a frame's first line holds its resume state.
constexpr std::size_t kSlabBytes = 65536;  // a crowd of 300 runs a routine or two each
constexpr std::size_t kMaxSlabBytes = 1 << 20;
constexpr std::size_t kLine = 64;

struct Pool {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> held{};  // blocks carved per class so far
    std::vector<void*> slabs;
    std::size_t cached = 0;
    ~Pool() {
        for (void* s : slabs) ::operator delete (s, std::align_val_t{kLine});
    }
    FreeBlock* Refill(std::size_t c) {
        const std::size_t size = ClassSize(c);
        // Each slab doubles what the class holds (up to a cap): a crowd whose
        // routines reach a new most takes memory a few times, not every slab's worth.
        const std::size_t count =
            std::max({std::size_t{1}, kSlabBytes / size, std::min(held[c], kMaxSlabBytes / size)});
        held[c] += count;
        auto* slab = static_cast<char*>(::operator new (size* count, std::align_val_t{kLine}));
        slabs.push_back(slab);
        for (std::size_t i = count; i-- > 1;) {
            auto* b = reinterpret_cast<FreeBlock*>(slab + i * size);
            b->next = heads[c];
            heads[c] = b;
            ++cached;
        }
        return reinterpret_cast<FreeBlock*>(slab);
    }
};

Pool& ThisThread() {
    thread_local Pool pool;
    return pool;
}

}  // namespace

void* FramePool::Allocate(std::size_t size) {
    if (!kPooled || size > kMaxPooled) return ::operator new(size);
    std::size_t c = ClassOf(size);
    Pool& p = ThisThread();
    if (FreeBlock* b = p.heads[c]) {
        p.heads[c] = b->next;
        --p.cached;
        return b;
    }
    return p.Refill(c);
}

void FramePool::Free(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    if (!kPooled || size > kMaxPooled) {
        ::operator delete(ptr);
        return;
    }
    Pool& p = ThisThread();
    auto* b = static_cast<FreeBlock*>(ptr);
    std::size_t c = ClassOf(size);
    b->next = p.heads[c];
    p.heads[c] = b;
    ++p.cached;
}

std::size_t FramePool::CachedBlocks() {
    return ThisThread().cached;
}

}  // namespace engine
