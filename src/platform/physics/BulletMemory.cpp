/*
 * Hands Bullet an allocator that rounds small requests up to a multiple of 16 bytes and reuses
 * returned blocks through one linked list per size. The tag in front of a block tells Release
 * where it belongs, since only the pointer comes back. The lists and the byte count are plain
 * globals without a lock.
 */
#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <new>

namespace engine::detail {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32;  // 16, 32, ... 512 bytes
constexpr std::uint32_t kLarge = 0xffffffffu;

// The 8 bytes before every block: its size class and how far back the heap block starts.
struct Tag {
    std::uint32_t sizeClass;
    std::uint32_t offset;
};

void* g_free[kClasses] = {};
std::size_t g_freeBytes = 0;

Tag* TagOf(void* block) {
    return reinterpret_cast<Tag*>(static_cast<char*>(block) - sizeof(Tag));
}

void* Allocate(std::size_t size, int alignment) {
    const std::size_t align =
        alignment > static_cast<int>(kGranule) ? static_cast<std::size_t>(alignment) : kGranule;
    if (align == kGranule && size <= kGranule * kClasses) {
        // Sizes 1 to 16 give class 0, 17 gives 1 and 512 gives 31. Zero is handled apart because
        // size - 1 would wrap around.
        const std::size_t c = size == 0 ? 0 : (size - 1) / kGranule;
        if (void* block = g_free[c]) {
            // A free block keeps the link to the next one in its own first bytes. Its tag lies
            // outside them and stays valid, so it is not written again on reuse.
            g_free[c] = *static_cast<void**>(block);
            g_freeBytes -= (c + 1) * kGranule;
            return block;
        }
        // operator new gives 16-byte alignment; the tag sits in the granule in front.
        char* raw = static_cast<char*>(::operator new(kGranule + (c + 1) * kGranule));
        void* block = raw + kGranule;
        *TagOf(block) = {static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(kGranule)};
        return block;
    }
    char* raw = static_cast<char*>(::operator new(size + align + kGranule));
    std::uintptr_t first = reinterpret_cast<std::uintptr_t>(raw) + sizeof(Tag);
    // Rounds up to the alignment while leaving room for the tag. With raw at 1024 and align 32,
    // first is 1032, the block starts at 1056 and the stored offset is 32.
    std::uintptr_t aligned = (first + align - 1) / align * align;
    void* block = reinterpret_cast<void*>(aligned);
    *TagOf(block) = {kLarge, static_cast<std::uint32_t>(aligned - reinterpret_cast<std::uintptr_t>(raw))};
    return block;
}

void Release(void* block) {
    if (!block) return;
    const Tag tag = *TagOf(block);
    if (tag.sizeClass == kLarge) {
        ::operator delete(static_cast<char*>(block) - tag.offset);
        return;
    }
    *static_cast<void**>(block) = g_free[tag.sizeClass];
    g_free[tag.sizeClass] = block;
    g_freeBytes += (tag.sizeClass + 1) * kGranule;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPool = false;
#else
constexpr bool kPool = true;
#endif

// Runs during static initialisation, before any Bullet object can exist.
const bool g_installed = [] {
    if (kPool) btAlignedAllocSetCustomAligned(&Allocate, &Release);
    return kPool;
}();

}  // namespace

bool BulletMemory::Installed() {
    return g_installed;
}
std::size_t BulletMemory::FreeBytes() {
    return g_freeBytes;
}

}  // namespace engine::detail
