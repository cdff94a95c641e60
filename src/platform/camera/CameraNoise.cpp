/*
 * Turns the noise clock into position and rotation offsets, giving each axis its own channel of
 * summed sines. The result depends only on the fields and the clock, so equal seeds and times
 * repeat the same shake.
 */
#include "platform/camera/CameraNoise.h"

#include <cmath>

namespace engine {

float CameraNoise::Channel(int channel, float t) const {
    // Three sines at incommensurate rates with seeded phases: smooth and
    // never visibly periodic within a shake.
    std::uint32_t h = seed * 2654435761u + static_cast<std::uint32_t>(channel) * 40503u;
    // Hashes the seed, channel and sine index into a starting angle between 0 and 2 pi.
    auto phase = [&](int k) {
        std::uint32_t x = h ^ (static_cast<std::uint32_t>(k) * 0x9e3779b9u);
        x ^= x >> 15;
        x *= 0x2c1b3c6du;
        x ^= x >> 12;
        return static_cast<float>(x & 0xffffu) / 65535.f * 2.f * math::kPi;
    };
    const float tau = 2.f * math::kPi;
    // The weights add up to 1, which bounds the sum to -1..1.
    float v = 0.5f * std::sin(tau * t + phase(0)) + 0.3f * std::sin(tau * 2.13f * t + phase(1)) +
              0.2f * std::sin(tau * 3.71f * t + phase(2));
    return v;
}

void CameraNoise::Offsets(Vec3& position, Vec3& rotationDegrees) const {
    for (int i = 0; i < 3; ++i) {
        position[i] = positionAmplitude[i] * amplitudeGain * Channel(i, time_);
        // Rotation uses channels 3 to 5, so it does not move in step with position.
        rotationDegrees[i] = rotationAmplitude[i] * amplitudeGain * Channel(3 + i, time_);
    }
}

}  // namespace engine
