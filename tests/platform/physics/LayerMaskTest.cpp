/*
 * Checks the layer table shared by all physics code: names map to numbers and mask bits, and a
 * symmetric matrix says which layers collide.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using Layers = PhysicsTest;

TEST_F(Layers, NamesMasksAndTheMatrix) {
    ASSERT_TRUE(LayerMask::SetLayerName(6, "Player"));
    ASSERT_TRUE(LayerMask::SetLayerName(7, "Planet"));
    ASSERT_TRUE(LayerMask::SetLayerName(31, "Enemy"));
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Planet"), 7);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(6), "Player");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask("Player", "Planet"), (1 << 6) | (1 << 7));
    // Layer 31 is the sign bit, so the mask is negative; the unsigned shift avoids overflow.
    EXPECT_EQ(LayerMask::GetMask("Enemy"), static_cast<int>(1u << 31));
    EXPECT_TRUE(errors.empty());

    // An unknown name adds no bit and logs an error, while the plain lookups above stay silent.
    EXPECT_EQ(LayerMask::GetMask("Player", "Nope"), 1 << 6);
    EXPECT_FALSE(LayerMask::SetLayerName(32, "X"));
    EXPECT_FALSE(LayerMask::SetLayerName(8, "Player")) << "names are unique";
    EXPECT_EQ(errors.size(), 3u);

    EXPECT_TRUE(LayerMask::LayersCollide(6, 7));
    // Set as (7, 6) and read as (6, 7): the order of the pair does not matter.
    LayerMask::IgnoreLayerCollision(7, 6);
    EXPECT_TRUE(LayerMask::GetIgnoreLayerCollision(6, 7));
    EXPECT_FALSE(LayerMask::LayersCollide(6, 7));
    EXPECT_TRUE(LayerMask::LayersCollide(6, 6));
    LayerMask::IgnoreLayerCollision(6, 7, false);
    EXPECT_TRUE(LayerMask::LayersCollide(7, 6));
    EXPECT_FALSE(LayerMask::LayersCollide(-1, 0)) << "no layer outside 0..31";
}

}  // namespace
}  // namespace engine::test
