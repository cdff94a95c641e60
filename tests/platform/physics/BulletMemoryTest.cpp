/*
 * Checks the allocator behind Bullet's aligned calls: freed small blocks are counted and handed
 * out again, and alignment holds across sizes.
 */
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>

#include "platform/physics/BulletMemory.h"

namespace engine::detail {
namespace {

TEST(BulletMemory, ReusesSmallBlocksAndHonoursAlignment) {
    if (!BulletMemory::Installed()) GTEST_SKIP() << "sanitizer builds keep Bullet's own allocator";
    void* a = btAlignedAlloc(40, 16);
    // Taken while the block is in use, so the free count must rise by its rounded size: 40 becomes
    // 48. A request for 33 rounds to 48 too and gets the same block back.
    const std::size_t before = BulletMemory::FreeBytes();
    btAlignedFree(a);
    EXPECT_EQ(BulletMemory::FreeBytes(), before + 48);
    void* b = btAlignedAlloc(33, 16);  // the same size class
    EXPECT_EQ(b, a);
    EXPECT_EQ(BulletMemory::FreeBytes(), before);
    btAlignedFree(b);

    struct Case {
        std::size_t size;
        int alignment;
    };
    for (Case c : {Case{1, 16}, Case{512, 16}, Case{513, 16}, Case{64, 64}, Case{5000, 16}}) {
        auto* p = static_cast<unsigned char*>(btAlignedAlloc(c.size, c.alignment));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(c.alignment), 0u)
            << c.size;
        // Writing every byte makes a block that is too short show up.
        for (std::size_t i = 0; i < c.size; ++i) p[i] = 0xab;  // the whole block is ours
        btAlignedFree(p);
    }
}

}  // namespace
}  // namespace engine::detail
