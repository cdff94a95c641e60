/*
 * Sums a fixed table of voices into one mono stream. Play claims a slot and returns an id; Stop
 * and IsPlaying check that id against the slot's generation, and Mix, run from the device's thread
 * once Open succeeds, advances each voice and frees the finished ones. A null clip marks a free
 * slot. The voice table, mute flag, master level and finished count are shared between threads, so
 * every access takes mutex_; output_ is changed outside that lock.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioOutput.h"
#include "platform/log/Log.h"

namespace engine {

namespace {
// Voice ids carry the slot in the low byte and a generation above it, so a
// stale id never stops the sound that took its slot later.
constexpr int kSlotBits = 8;
// Slot 3 at generation 2 gives 2 * 256 + 3 = 515, which SlotOf and GenOf split back into 3 and 2.
int MakeId(int slot, std::uint32_t gen) {
    return static_cast<int>((gen << kSlotBits) | static_cast<unsigned>(slot));
}
int SlotOf(int id) {
    return id & ((1 << kSlotBits) - 1);
}
std::uint32_t GenOf(int id) {
    return static_cast<std::uint32_t>(id) >> kSlotBits;
}
}  // namespace

Mixer::Mixer() = default;

Mixer::~Mixer() {
    Close();
}

bool Mixer::Open(const std::string& driver) {
    if (output_) return true;
    std::unique_ptr<AudioOutput> output = AudioOutput::Create();
    if (!output) {
        Log::Info("audio: no output device in this build; playing silently");
        return false;
    }
    // On failure the local output is destroyed and output_ stays null, so isOpen reports false and
    // a later Open tries again.
    if (!output->Open(*this, driver)) return false;
    output_ = std::move(output);
    return true;
}

void Mixer::Close() {
    output_.reset();  // the device stops pulling before the voices go
    StopAll();
}

int Mixer::Play(const SoundClip* clip, float volume, bool loop) {
    if (clip == nullptr || clip->samples.empty()) return -1;
    std::lock_guard lock(mutex_);
    int slot = -1;
    for (int i = 0; i < kVoices; ++i)
        if (voices_[i].clip == nullptr) {
            slot = i;
            break;
        }
    if (slot < 0) {
        // Steal the quietest one-shot that is furthest along; never a loop (the music).
        float best = 1e9f;
        for (int i = 0; i < kVoices; ++i) {
            const Voice& v = voices_[i];
            if (v.loop || v.volume > volume) continue;
            // Scores volume times samples left: 0.5 with 1000 left (500) is taken before 0.2 with
            // 4000 left (800).
            const float left = v.volume * static_cast<float>(v.clip->samples.size() - v.pos);
            if (left < best) best = left, slot = i;
        }
        if (slot < 0) return -1;
    }
    Voice& v = voices_[slot];
    v.clip = clip;
    v.pos = 0;
    v.volume = std::clamp(volume, 0.f, 4.f);
    v.loop = loop;
    // Wraps at 24 bits, the room left above the slot byte.
    v.generation = (v.generation + 1) & 0xFFFFFF;
    return MakeId(slot, v.generation);
}

void Mixer::Stop(int voice) {
    if (voice < 0) return;
    std::lock_guard lock(mutex_);
    // The low byte can hold up to 255, so the modulo keeps the index inside the table.
    Voice& v = voices_[SlotOf(voice) % kVoices];
    if (v.generation == GenOf(voice)) v.clip = nullptr;
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) v.clip = nullptr;
}

bool Mixer::IsPlaying(int voice) const {
    if (voice < 0) return false;
    std::lock_guard lock(mutex_);
    const Voice& v = voices_[SlotOf(voice) % kVoices];
    return v.clip != nullptr && v.generation == GenOf(voice);
}

int Mixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

void Mixer::SetMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

bool Mixer::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.f, 1.f);
}

std::uint64_t Mixer::finishedCount() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.clip == nullptr) continue;
        const std::vector<float>& s = v.clip->samples;
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= s.size()) {
                // A loop wraps in mid-buffer, as often as needed when the clip is shorter than the
                // request.
                if (!v.loop) break;
                v.pos = 0;
            }
            out[i] += s[v.pos++] * v.volume;
        }
        // Tested after the loop so that a clip ending exactly on the buffer's last frame is freed
        // and counted now, not one call later.
        if (!v.loop && v.pos >= s.size()) {
            v.clip = nullptr;
            ++finished_;
        }
    }
    // Voices advance while muted (music keeps its place) but nothing is heard.
    const float gain = muted_ ? 0.f : master_;
    // tanh keeps the sum within -1..1: voices adding up to 2.0 at gain 0.8 come out near 0.92.
    for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i] * gain);
}

}  // namespace engine
