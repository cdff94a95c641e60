#pragma once
// A particle effect: emission over time and in bursts from a shape, start
// values picked per particle, gravity and drag, size and colour over each
// particle's life, drawn as camera-facing soft discs (or solid quads).
//
// Timing: the system's clock runs from 0 to `duration`; a looping system
// starts over (bursts fire again), a one-shot one stops emitting at the end
// and stops playing once its last particle has died. Simulation runs in the
// late update on game time (the effects system, order 900).
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderFrame.h"
#include "platform/scene/Component.h"

namespace engine {

// A value or a uniform random range.
struct MinMax {
    float min = 0.f, max = 0.f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
};

// A colour or a random blend between two.
struct MinMaxColor {
    Color min{1.f}, max{1.f};
    MinMaxColor() = default;
    MinMaxColor(const Color& c) : min(c), max(c) {}
    MinMaxColor(const Color& a, const Color& b) : min(a), max(b) {}
};

// Piecewise linear over 0..1; empty means constant 1.
struct FloatCurve {
    std::vector<Vec2> keys;  // (time, value), ascending time
    float Evaluate(float t) const;
};

// Piecewise linear colours over 0..1; empty means constant white.
struct ColorGradient {
    std::vector<std::pair<float, Color>> keys;  // ascending time
    Color Evaluate(float t) const;
};

struct ParticleBurst {
    float time = 0.f;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
};

enum class EmitShape { Point, Sphere, Hemisphere, Cone };
enum class SimulationSpace { Local, World };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component, public Drawable {
public:
    ParticleSystem();

    // ---- main
    float duration = 1.f;
    bool looping = true;
    // Plays from the first frame (Start) and whenever the object is re-activated.
    bool playOnAwake = true;
    MinMax startDelay{0.f};
    MinMax startLifetime{1.f};
    MinMax startSpeed{3.f};
    MinMax startSize{0.3f};
    MinMaxColor startColor;
    float gravityModifier = 0.f;  // times 9.81 down
    float drag = 0.f;             // fraction of speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 500;
    std::uint32_t seed = 0;  // 0 = picked from the creation order
    // ---- emission
    float rateOverTime = 10.f;
    std::vector<ParticleBurst> bursts;
    // ---- shape (cones and hemispheres open along the object's +Z)
    EmitShape shape = EmitShape::Cone;
    float shapeRadius = 0.1f;
    float shapeAngle = 25.f;  // cone half angle, degrees
    // ---- over lifetime
    FloatCurve sizeOverLifetime;
    ColorGradient colorOverLifetime;
    // ---- look
    BlendMode blend = BlendMode::Alpha;
    EffectShape look = EffectShape::SoftDisc;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits now, whether playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current loop.
    float time() const { return time_; }

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    // One simulation step (the effects system calls it each frame).
    void Simulate(float dt);
    void Collect(RenderFrame& frame) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float Random01();
    float Range(const MinMax& m) { return m.min + (m.max - m.min) * Random01(); }
    void EmitOne();
    void Restart();

    std::vector<Particle> particles_;
    EffectBatch batch_;
    float time_ = 0.f;
    float delayLeft_ = 0.f;
    float emitCarry_ = 0.f;
    std::vector<int> burstFired_;  // cycles fired per burst in this loop
    std::uint32_t rng_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
