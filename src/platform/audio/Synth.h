#pragma once
// Sound made from numbers: short enveloped tones and noise bursts, layered
// and strung together into effects and music loops at start-up, so the game
// ships no recorded audio.
#include <initializer_list>
#include <vector>

#include "platform/audio/Mixer.h"

namespace engine::Synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Note {
    Wave wave = Wave::Sine;
    float startHz = 440.f;
    float endHz = 440.f;  // exponential glide from startHz
    float seconds = 0.1f;
    float attack = 0.005f;  // seconds to full level
    float release = 0.05f;  // seconds of fade at the end
    float volume = 0.5f;
    float at = 0.f;  // start time inside the clip
    float vibratoHz = 0.f;
    float vibratoDepth = 0.f;  // fraction of the pitch
};

// Sums the notes (each at its own start time) into one clip. The random
// source of the noise is seeded, so a clip is the same on every start.
SoundClip Render(std::initializer_list<Note> notes, unsigned seed = 1, int rate = Mixer::kRate);
SoundClip Render(const std::vector<Note>& notes, unsigned seed = 1, int rate = Mixer::kRate);

// Peak absolute sample, for tests and level checks.
float Peak(const SoundClip& clip);

}  // namespace engine::Synth
