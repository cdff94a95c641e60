#pragma once
// The game's random numbers, drawn from the current runtime's RandomSource
// (seeded from RuntimeSettings::seed), or from a process-wide source when no
// runtime exists. Main thread only.
#include <cstdint>

#include "platform/math/RandomSource.h"

namespace engine {

class Random {
public:
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive) { return Source().Range(min, maxExclusive); }
    // Uniform float in [min, max].
    static float Range(float min, float max) { return Source().Range(min, max); }
    // Uniform float in [0, 1].
    static float value() { return Source().Value(); }
    static Vec2 insideUnitCircle() { return Source().InsideUnitCircle(); }
    static Vec3 insideUnitSphere() { return Source().InsideUnitSphere(); }
    static Vec3 onUnitSphere() { return Source().OnUnitSphere(); }
    // Reseeds the current source.
    static void InitState(std::uint64_t seed) { Source().Seed(seed); }

    static RandomSource& Source();
};

}  // namespace engine
