/*
 * Steps a 64-bit linear congruential state and scrambles each old value into 32 output bits.
 * Integers, floats and points all draw from that one sequence, and the rejection loops use a
 * varying number of draws, so one extra call changes every later result.
 */
#include "platform/math/RandomSource.h"

#include <cmath>

namespace engine {

void RandomSource::Seed(std::uint64_t seed) {
    // Reference PCG32 seeding, with the seed also choosing the stream.
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    NextU32();
}

std::uint32_t RandomSource::NextU32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Lemire's multiply-and-reject: unbiased for every range size.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 modulo span, the count of low values to redraw. For a span of 6 it is 4, so
        // low values 0 to 3 are rejected.
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}

float RandomSource::Value() {
    // A float holds 24 bits exactly, so the low 8 are dropped first.
    return static_cast<float>(NextU32() >> 8) * (1.f / 16777215.f);
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vec2 RandomSource::InsideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec3 RandomSource::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec3 RandomSource::OnUnitSphere() {
    for (;;) {
        Vec3 p = InsideUnitSphere();
        float l2 = glm::dot(p, p);
        // Points within 0.001 of the centre are redrawn, since dividing by so small a length would
        // magnify rounding.
        if (l2 > 1e-6f) return p / std::sqrt(l2);
    }
}

}  // namespace engine
