/*
 * Renders a list of notes into one sample buffer by adding each note's waveform at its own start
 * time. Render first sizes the clip to the latest note end, then walks each note sample by sample,
 * gliding the pitch, advancing a phase and scaling by the envelope. The noise state is shared by
 * all notes of a clip, so reordering noise notes changes the result. Sums are not limited here;
 * Peak shows how high they reach.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::Synth {

namespace {
constexpr float kTwoPi = 6.2831853f;

float Shape(Wave w, float phase, std::uint32_t& rng) {
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square:
            return phase < 0.5f ? 0.7f : -0.7f;
        case Wave::Triangle:
            return 4.f * std::fabs(phase - 0.5f) - 1.f;
        case Wave::Saw:
            return 2.f * phase - 1.f;
        case Wave::Noise:
            rng = rng * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^23 span 0 to just under 2, shifted to -1..1.
            return static_cast<float>(rng >> 8) / 8388608.f - 1.f;
    }
    return 0.f;
}
}  // namespace

SoundClip Render(std::initializer_list<Note> notes, unsigned seed, int rate) {
    return Render(std::vector<Note>(notes), seed, rate);
}

SoundClip Render(const std::vector<Note>& notes, unsigned seed, int rate) {
    SoundClip clip;
    clip.rate = rate;
    float length = 0.f;
    for (const Note& n : notes) length = std::max(length, n.at + n.seconds);
    // The extra sample keeps the clip non-empty even for an empty note list.
    clip.samples.assign(static_cast<std::size_t>(length * rate) + 1, 0.f);
    std::uint32_t rng = seed * 2654435761u + 1u;
    for (const Note& n : notes) {
        if (n.seconds <= 0.f) continue;
        const auto first = static_cast<std::size_t>(n.at * rate);
        const auto count = static_cast<std::size_t>(n.seconds * rate);
        // With 200 to 800 Hz the ratio is 4, so halfway through the pitch is 200 * 4^0.5 = 400 Hz.
        // A non-positive end disables the glide.
        const float ratio = (n.startHz > 0.f && n.endHz > 0.f) ? n.endHz / n.startHz : 1.f;
        float phase = 0.f;
        // Noise is held per "period" so its pitch colours it (low hz = rumble).
        float held = 0.f;
        for (std::size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float u = t / n.seconds;
            float hz = n.startHz * std::pow(ratio, u);
            if (n.vibratoHz > 0.f) hz *= 1.f + n.vibratoDepth * std::sin(kTwoPi * n.vibratoHz * t);
            const float before = phase;
            phase += hz / rate;
            phase -= std::floor(phase);
            float s;
            if (n.wave == Wave::Noise) {
                // A phase smaller than before means it wrapped, so a new random level is drawn
                // once per period.
                if (phase < before || i == 0) held = Shape(Wave::Noise, 0.f, rng);
                s = held;
            } else {
                s = Shape(n.wave, phase, rng);
            }
            float env = 1.f;
            if (n.attack > 0.f && t < n.attack) env = t / n.attack;
            const float tail = n.seconds - t;
            // Taking the minimum lets attack and release overlap in a short note without a jump.
            if (n.release > 0.f && tail < n.release) env = std::min(env, tail / n.release);
            clip.samples[first + i] += s * env * n.volume;
        }
    }
    return clip;
}

float Peak(const SoundClip& clip) {
    float peak = 0.f;
    for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace engine::Synth
