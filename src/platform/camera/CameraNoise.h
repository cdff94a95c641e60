#pragma once
// Smooth hand-held shake for the virtual camera on the same object. The
// offsets scale linearly with amplitudeGain (0 = still), and frequencyGain
// speeds the noise up. Shakes tween amplitudeGain up and back to zero.
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class CameraNoise : public Component {
public:
    float amplitudeGain = 1.f;
    float frequencyGain = 1.f;
    // Peak offsets at gain 1: position in camera axes (world units), rotation
    // as pitch, yaw, roll in degrees.
    Vec3 positionAmplitude{0.05f, 0.05f, 0.f};
    Vec3 rotationAmplitude{1.2f, 1.2f, 0.6f};
    float frequency = 2.f;  // Hz at frequency gain 1
    std::uint32_t seed = 7;

    // Advances the noise clock (the virtual camera calls it once per update).
    void Advance(float dt) { time_ += dt * frequencyGain * frequency; }
    float noiseTime() const { return time_; }
    void Offsets(Vec3& position, Vec3& rotationDegrees) const;
    // Noise in -1..1 for one of six channels at noise time t.
    float Channel(int channel, float t) const;

private:
    float time_ = 0.f;
};

}  // namespace engine
