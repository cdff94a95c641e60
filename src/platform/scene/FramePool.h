#pragma once
// Recycles coroutine frames by size class, so starting a routine once the
// pool is warm allocates nothing. One pool per thread; frames larger than the
// biggest class go to the global heap; the others are carved from slabs that
// are kept for reuse until the thread ends. Under AddressSanitizer the pool is
// bypassed, so a use of a freed frame is still caught.
#include <cstddef>

namespace engine {

class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
    // Blocks currently held for reuse on this thread (for tests and benchmarks).
    static std::size_t CachedBlocks();
};

}  // namespace engine
