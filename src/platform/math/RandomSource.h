#pragma once
// A seedable random generator (PCG32): the same seed gives the same sequence
// on every machine, so a headless run replays exactly. Not thread-safe; the
// runtime owns one (Runtime::Rand(), seeded from RuntimeSettings::seed).
#include <cstdint>

#include "platform/math/Math.h"

namespace engine {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // Uniform 32 random bits.
    std::uint32_t NextU32();
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform float in [min, max] (either order).
    float Range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    float Value();
    // Uniform point in the unit disc / ball, and on the unit sphere.
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

}  // namespace engine
