#pragma once
// Maths shared by the tween system's sources (TweenSystem.cpp: pool, creation
// and controls; TweenPlayback.cpp: the frame, playback and the kinds (their
// table, reads, writes and interpolation), kept in one source because they are
// the per-frame path;
// TweenSequences.cpp: from-values and sequence building). Only those include it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/tween/TweenSystem.h"

namespace engine::tween_detail {
// Internal linkage in every source, as when these lived in one file: the
// optimiser then sees every caller and inlines as it did.
namespace {

// Frame times are floats summed into doubles; this tolerance lets a 1 s tween
// finish on frame 60 at 60 fps and on step 50 at 50 Hz despite rounding.
inline constexpr double kEps = 1e-5;
// Sequence playhead before its start: items at time 0 are "crossed" by the first update.
inline constexpr double kBefore = -1.0;
inline constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr std::uint8_t Bit(TweenEvent e) {
    return static_cast<std::uint8_t>(1u << static_cast<int>(e));
}

inline Quat ToQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}
inline Vec4 FromQuat(const Quat& q) {
    return Vec4(q.x, q.y, q.z, q.w);
}
// Exact at both ends (a * 0 + b), unlike a + (b - a) * t.
inline Vec4 Mix(const Vec4& a, const Vec4& b, float t) {
    return a * (1.f - t) + b * t;
}
inline Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    return a * (1.f - t) + b * t;
}

// q^k for a unit quaternion (k whole turns of the same rotation).
inline Quat Power(const Quat& q, float k) {
    float w = std::clamp(q.w, -1.f, 1.f);
    float angle = 2.f * std::acos(w);
    float s = std::sqrt(std::max(0.f, 1.f - w * w));
    if (s < 1e-6f) return math::Identity;
    Vec3 axis(q.x / s, q.y / s, q.z / s);
    return glm::angleAxis(angle * k, axis);
}

inline std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
// Uniform in [0, 1) from a seed and a draw number: any draw can be recomputed.
inline float Draw(std::uint32_t seed, std::uint32_t n) {
    std::uint64_t v = SplitMix((static_cast<std::uint64_t>(seed) << 32) | n);
    return static_cast<float>(v >> 40) / static_cast<float>(1ull << 24);
}
inline Vec3 RandomUnit(std::uint32_t seed, std::uint32_t n) {
    float z = Draw(seed, n * 4u) * 2.f - 1.f;
    float phi = Draw(seed, n * 4u + 1u) * 2.f * math::kPi;
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Punch curve: a kick towards `punch` that swings back and forth `vibrato`
// times while decaying to zero; back swings are scaled by elasticity.
inline Vec3 PunchOffset(const Vec3& punch, float t, int vibrato, float elasticity) {
    if (t <= 0.f || t >= 1.f) return Vec3(0.f);
    float wave = std::sin(math::kPi * static_cast<float>(vibrato) * t);
    if (wave < 0.f) wave *= elasticity;
    return punch * (wave * (1.f - t));
}

inline Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}

}  // namespace
}  // namespace engine::tween_detail
