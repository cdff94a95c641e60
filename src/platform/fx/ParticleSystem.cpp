/*
 * Simulates a particle effect and turns it into camera-facing quads. Play starts the clock,
 * Simulate ages and moves the particles and then emits new ones from bursts and the rate, and
 * Collect fills batch_ and hands the frame a pointer to it. Two flags carry the state: emitting_
 * says new particles may come, while playing_ lasts until the final one has died. The FxSystem
 * calls Simulate between enable and disable, and all randomness comes from one generator per
 * system, so adding or reordering draws changes the look of a given seed.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/fx/FxSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace engine {
namespace {

// Every particle system of the tree, inactive ones too, depth-first. Walked
// in place: Play runs on every muzzle flash and hit, so it must not allocate.
template <typename F>
void ForEachInTree(const GameObject& go, F&& f) {
    // Walks the live component and child lists, so the callback must not add or remove components
    // or children.
    for (const auto& c : go.components())
        if (!c->IsDestroying())
            if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) f(*p);
    const auto& children = go.transform()->children();
    for (size_t i = 0; i < children.size(); ++i) ForEachInTree(*children[i]->gameObject(), f);
}

}  // namespace

// Linear between keys, which must be sorted by x, and held flat outside them. With keys (0, 1),
// (0.5, 0.2) and (1, 0), t = 0.75 lies halfway along the last span and gives 0.1. No keys means a
// factor of 1.
float FloatCurve::Evaluate(float t) const {
    if (keys.empty()) return 1.f;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            float span = keys[i].x - keys[i - 1].x;
            float u = span > 0.f ? (t - keys[i - 1].x) / span : 1.f;
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * u;
        }
    return keys.back().y;
}

// Same scheme as FloatCurve::Evaluate; without keys it returns all ones, which leaves the
// particle's colour unchanged when multiplied.
Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return Color(1.f);
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            float u = span > 0.f ? (t - keys[i - 1].first) / span : 1.f;
            return glm::mix(keys[i - 1].second, keys[i].second, u);
        }
    return keys.back().second;
}

ParticleSystem::ParticleSystem() {
    // Pooled effects are made at load and first play mid-game: room for a
    // typical burst from creation, so that first play does not allocate.
    particles_.reserve(32);
    // Each particle is drawn as a quad: 4 vertices and 6 indices for two triangles.
    batch_.vertices.reserve(particles_.capacity() * 4);
    batch_.indices.reserve(particles_.capacity() * 6);
    burstFired_.reserve(4);
}

void ParticleSystem::Awake() {
    // A seed of 0 asks for the next number from the FxSystem, so systems waking in the same order
    // get the same seeds. The multiplication spreads neighbouring seeds far apart.
    std::uint32_t s = seed ? seed : Runtime::Current()->GetOrAddSystem<FxSystem>().NextSeed();
    rng_ = s * 2654435761u + 0x9e3779b9u;
    // Xorshift maps 0 to 0 and would return nothing else from there on.
    if (rng_ == 0) rng_ = 1;
    burstFired_.reserve(bursts.size());  // the bursts are set by now; the first play counts them
}

void ParticleSystem::OnEnable() {
    Runtime::Current()->GetOrAddSystem<FxSystem>().Add(*this);
    // The first start waits for Start, so settings made right after AddComponent count.
    if (playOnAwake && HasStarted()) Play(false);
}

void ParticleSystem::Start() {
    // Skips an effect that was already started by hand between enabling and Start, keeping its
    // clock.
    if (playOnAwake && !playing_) Play(false);
}

void ParticleSystem::OnDisable() {
    // An inactive effect shows nothing and starts over when it comes back.
    playing_ = emitting_ = false;
    particles_.clear();
    if (auto* fx = Runtime::Current()->GetSystem<FxSystem>()) fx->Remove(*this);
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, seeded per system, the same run after run.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and does not round up to
    // 1.
    return static_cast<float>(rng_ >> 8) / 16777216.f;
}

// Used by Play and at each loop end. The start delay is not touched, so it applies once per Play
// and not once per loop.
void ParticleSystem::Restart() {
    time_ = 0.f;
    emitCarry_ = 0.f;
    burstFired_.assign(bursts.size(), 0);
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        // The walk includes this object and its whole subtree, so each system is called with false
        // to avoid walking the tree again.
        ForEachInTree(*gameObject(), [&](ParticleSystem& p) { p.Play(false); });
        return;
    }
    // An effect that was stopped but still has living particles passes this test: it starts a new
    // run and keeps those particles.
    if (playing_ && emitting_) return;  // already running: keep its clock
    Restart();
    delayLeft_ = Range(startDelay);
    playing_ = emitting_ = true;
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    if (withChildren) {
        ForEachInTree(*gameObject(), [&](ParticleSystem& p) { p.Stop(false, behavior); });
        return;
    }
    emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
    // With particles left, playing_ stays set and Simulate clears it after the last one dies.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) {
        ForEachInTree(*gameObject(), [&](ParticleSystem& p) { p.Clear(false); });
        return;
    }
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit a new particle is dropped; no older one makes room for it.
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
    Vec3 dir, pos(0.f);
    const float twoPi = 2.f * math::kPi;
    auto onSphere = [&] {
        // An even height z combined with an even angle spreads directions evenly over the sphere,
        // without crowding at the poles.
        float z = Random01() * 2.f - 1.f, a = Random01() * twoPi, r = std::sqrt(std::max(0.f, 1.f - z * z));
        return Vec3(r * std::cos(a), r * std::sin(a), z);
    };
    switch (shape) {
        case EmitShape::Point:
            dir = onSphere();
            break;
        case EmitShape::Sphere:
            dir = onSphere();
            // The cube root fills the volume evenly: half the radius holds 1/8 of the volume, and
            // a draw of 0.125 gives 0.5.
            pos = dir * (shapeRadius * std::cbrt(Random01()));
            break;
        case EmitShape::Hemisphere:
            dir = onSphere();
            dir.z = std::abs(dir.z);
            pos = dir * (shapeRadius * std::cbrt(Random01()));
            break;
        case EmitShape::Cone: {
            // The square root fills the disc evenly. The same r sets position and tilt, so the
            // centre flies straight along local z and the rim leaves at the full angle; at 45
            // degrees the rim direction is 1 outward for 1 forward.
            float a = Random01() * twoPi, r = std::sqrt(Random01());
            // Stops short of 90 degrees, where the tangent grows without bound.
            float tanA = std::tan(std::clamp(shapeAngle, 0.f, 89.f) * math::kDeg2Rad);
            Vec2 disc(std::cos(a) * r, std::sin(a) * r);
            pos = Vec3(disc * shapeRadius, 0.f);
            dir = glm::normalize(Vec3(disc * tanA, 1.f));
            break;
        }
    }
    Particle p;
    p.velocity = dir * Range(startSpeed);
    p.position = pos;
    // World particles are converted once at birth and stay behind when the object moves; local
    // ones are converted at each Collect and move with it.
    if (simulationSpace == SimulationSpace::World) {
        const Transform* t = transform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(p.velocity);
    }
    p.color = glm::mix(startColor.min, startColor.max, Random01());
    p.size = Range(startSize);
    p.age = 0.f;
    // Collect divides by the lifetime, so it must stay above 0.
    p.lifetime = std::max(Range(startLifetime), 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.f) dt = 0.f;
    // Age and move what exists first, so a particle emitted this step starts fresh.
    Vec3 g(0.f, -9.81f * gravityModifier, 0.f);
    // Local particles move in the object's axes, so world down has to be turned into them.
    if (simulationSpace == SimulationSpace::Local) g = transform()->InverseTransformDirection(g);
    // Clamped at 0 so that a long step with strong drag halts a particle and does not reverse it.
    // Drag 2 at dt 0.02 keeps 0.96 of the velocity.
    const float keep = drag > 0.f ? std::max(0.f, 1.f - drag * dt) : 1.f;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the hole with the last particle, which has not been stepped yet; i stays put
            // so that it is handled next. Particle order is therefore not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    // Comes after the ageing, so particles from a direct Emit on a stopped system still move and
    // die.
    if (!playing_) return;
    if (emitting_) {
        float step = dt;
        if (delayLeft_ > 0.f) {
            // Only the part of the step beyond the delay emits: with 0.03 left and a step of 0.05,
            // emission runs for 0.02.
            float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        // Cuts the step at the end of each cycle so that one long frame can span several loops.
        // With a duration of 1 and the clock at 0.95, a step of 0.1 becomes 0.05 before the wrap
        // and 0.05 after it.
        while (step > 0.f && emitting_) {
            float d = std::max(duration, 1e-3f);
            float slice = std::min(step, d - time_);
            float to = time_ + slice;
            if (burstFired_.size() != bursts.size()) burstFired_.assign(bursts.size(), 0);
            for (size_t b = 0; b < bursts.size(); ++b) {
                const ParticleBurst& bu = bursts[b];
                // Fires every cycle whose time falls in [from, to).
                while (burstFired_[b] < std::max(bu.cycles, 1)) {
                    // The fired count moves on with each cycle, so none repeats within a run. An
                    // interval of 0 fires all cycles at once.
                    float at = bu.time + bu.interval * static_cast<float>(burstFired_[b]);
                    if (at >= to) break;
                    Emit(bu.count);
                    ++burstFired_[b];
                }
            }
            // Carries the fraction over between steps. A rate of 10 with slices of 0.016 adds 0.16
            // each time; the seventh reaches 1.12, emits one and keeps 0.12.
            emitCarry_ += rateOverTime * slice;
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            time_ = to;
            step -= slice;
            if (time_ >= d - 1e-6f) {
                if (looping) {
                    Restart();
                } else {
                    time_ = d;
                    emitting_ = false;
                }
            }
            // A slice of 0 or less arises when duration was cut to or below the clock during play;
            // leaving here guarantees that the loop ends.
            if (slice <= 0.f) break;
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Collect(RenderFrame& f) {
    if (particles_.empty() || !f.hasCamera) return;
    batch_.Clear();
    // Past the room made at creation: a full burst at once (up to a few
    // hundred), not grown a burst at a time.
    if (batch_.vertices.capacity() < particles_.size() * 4) {
        // With a limit of 1000 and 40 particles alive this reserves for 256, that is 1024 vertices
        // and 1536 indices.
        const size_t most = static_cast<size_t>(std::clamp(maxParticles, 0, 256));
        batch_.vertices.reserve(std::max(most, particles_.size()) * 4);
        batch_.indices.reserve(std::max(most, particles_.size()) * 6);
    }
    batch_.blend = blend;
    batch_.shape = look;
    const Mat4 toWorld =
        simulationSpace == SimulationSpace::Local ? transform()->localToWorldMatrix() : Mat4(1.f);
    // The quad size follows the length of the matrix's x axis alone.
    const float scale = simulationSpace == SimulationSpace::Local ? glm::length(Vec3(toWorld[0])) : 1.f;
    const Vec3 right = f.camera.right(), up = f.camera.up();
    Bounds b;
    bool first = true;
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float half = 0.5f * p.size * scale * sizeOverLifetime.Evaluate(t);
        if (half <= 0.f) continue;
        Color c = p.color * colorOverLifetime.Evaluate(t);
        Vec3 w = Vec3(toWorld * Vec4(p.position, 1.f));
        // The box starts at the first drawn particle; growing a default box would pull in a point
        // that is not part of the effect.
        if (first) {
            b = Bounds(w, Vec3(0.f));
            first = false;
        }
        b.Encapsulate(w);
        auto base = static_cast<std::uint32_t>(batch_.vertices.size());
        Vec3 r = right * half, u = up * half;
        batch_.vertices.push_back({w - r - u, {0.f, 0.f}, c});
        batch_.vertices.push_back({w + r - u, {1.f, 0.f}, c});
        batch_.vertices.push_back({w + r + u, {1.f, 1.f}, c});
        batch_.vertices.push_back({w - r + u, {0.f, 1.f}, c});
        batch_.indices.insert(batch_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (batch_.indices.empty()) return;
    // The box covers particle centres only, so it is padded for the quads around them before the
    // visibility test.
    if (!f.camera.frustum.Intersects(Bounds(b.center, b.size() + Vec3(2.f)))) return;
    // Distance along the view direction, measured from the middle of the box, so the whole batch
    // has a single depth.
    batch_.depth = glm::dot(b.center - f.camera.position, f.camera.forward());
    // The frame receives a pointer, not a copy, so batch_ must stay alive and unchanged until the
    // frame has been drawn.
    f.effects.push_back(&batch_);
}

}  // namespace engine
