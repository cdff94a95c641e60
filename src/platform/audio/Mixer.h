#pragma once
// A small software mixer: a fixed set of voices, each playing a mono float
// clip once or looped, summed into one mono stream with a soft limiter. Clips
// are owned by the caller and must outlive their voices.
//
// Mix() is what the installed AudioOutput's device pulls, and also runs
// without a device (tests step it by hand). Play/Stop/SetMuted may be called from the game thread at
// any time; the voice table is guarded by one short lock.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioOutput;

struct SoundClip {
    std::vector<float> samples;  // mono, -1..1
    int rate = 48000;
    float seconds() const { return rate > 0 ? static_cast<float>(samples.size()) / rate : 0.f; }
};

class Mixer {
public:
    static constexpr int kVoices = 24;
    static constexpr int kRate = 48000;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the installed AudioOutput's device. driver names its audio driver
    // ("dummy" for headless runs and CI); empty keeps its choice. False, with
    // one log line, when no output is installed or no device opens: the game
    // plays on silently.
    bool Open(const std::string& driver = {});
    void Close();
    bool isOpen() const { return output_ != nullptr; }

    // A voice id (>= 0), or -1 for an empty clip or when every voice is busy
    // with a louder sound. A muted mixer still takes voices so music resumes
    // in step when sound is switched back on.
    int Play(const SoundClip* clip, float volume = 1.f, bool loop = false);
    void Stop(int voice);
    void StopAll();
    bool IsPlaying(int voice) const;
    int activeVoices() const;

    void SetMuted(bool muted);
    bool muted() const;
    void SetMasterVolume(float volume);

    // Fills `frames` mono samples; silence when muted.
    void Mix(float* out, int frames);
    // How many voices ran to their end (looped voices never do).
    std::uint64_t finishedCount() const;

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        std::size_t pos = 0;
        float volume = 1.f;
        bool loop = false;
        std::uint32_t generation = 0;
    };
    mutable std::mutex mutex_;
    std::array<Voice, kVoices> voices_{};
    bool muted_ = false;
    float master_ = 0.8f;
    std::uint64_t finished_ = 0;
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace engine
