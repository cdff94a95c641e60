/*
 * Renders effects and music loops from small note tables and keeps them in one static bank beside
 * the mixer that plays them. Build fills the bank once, on whichever of Start, Play, PlayMusic or
 * the clip getters comes first. An effect passes through Play, which checks the sound setting and
 * a per-effect interval before handing the mixer a pointer into the bank. Music holds a single
 * voice, replaced when the kind changes. Clips are looked up by enum value, so the enums' order
 * ties together the arrays and the weapon lookup in Shot.
 */
#include "ui/GameSounds.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GlobalData.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/log/Log.h"
#include "platform/storage/Config.h"
#include "platform/scene/Time.h"

namespace {

using engine::Synth::Note;
using engine::Synth::Wave;

// Indexed by the Sfx value, so the order must match the enum. A new effect without an entry here
// would leave a null pointer at the end of the array.
constexpr std::array<const char*, static_cast<size_t>(Sfx::Count)> kNames = {"walk",
                                                                             "payTick",
                                                                             "unlock",
                                                                             "collect",
                                                                             "sellCoins",
                                                                             "purchase",
                                                                             "shotStarBlaster",
                                                                             "shotNebulaCannon",
                                                                             "shotQuantumDisruptor",
                                                                             "shotPulsarDestabilizer",
                                                                             "shotAntimatterAnnihilator",
                                                                             "hit",
                                                                             "playerHit",
                                                                             "alienDeath",
                                                                             "meteorSplit",
                                                                             "bossRoar",
                                                                             "rocketLaunch",
                                                                             "banner",
                                                                             "click"};

// Semitones above A4 as a frequency.
float Hz(float semis) {
    // Twelve semitones double the frequency: Hz(12) is 880, Hz(-12) is 220 and Hz(3) is about 523.
    return 440.f * std::pow(2.f, semis / 12.f);
}

// In each note the two values after the wave are frequencies in Hz, equal for a steady pitch and
// different for a sweep, and the next is the length in seconds. The eighth, where given, is the
// start offset, which is how one clip strings several notes together.
engine::SoundClip Design(Sfx s) {
    switch (s) {
        case Sfx::Walk:  // a soft scuff on dust
            return engine::Synth::Render({{Wave::Noise, 900, 500, 0.07f, 0.004f, 0.05f, 0.25f}}, 3);
        case Sfx::PayTick:
            return engine::Synth::Render({{Wave::Triangle, 1568, 1568, 0.045f, 0.002f, 0.035f, 0.3f}});
        case Sfx::Unlock:  // rising major arpeggio
            // The pitches are about 523, 659, 784 and 1047 Hz. Each note lasts 0.12 s but the next
            // starts after 0.09 s, so they overlap slightly, and the last one rings for 0.35 s.
            return engine::Synth::Render(
                {{Wave::Triangle, Hz(3), Hz(3), 0.12f, 0.005f, 0.06f, 0.35f, 0.f},
                 {Wave::Triangle, Hz(7), Hz(7), 0.12f, 0.005f, 0.06f, 0.35f, 0.09f},
                 {Wave::Triangle, Hz(10), Hz(10), 0.12f, 0.005f, 0.06f, 0.35f, 0.18f},
                 {Wave::Sine, Hz(15), Hz(15), 0.35f, 0.005f, 0.3f, 0.3f, 0.27f}});
        case Sfx::Collect:
            return engine::Synth::Render({{Wave::Sine, 700, 1400, 0.09f, 0.003f, 0.05f, 0.35f}});
        case Sfx::SellCoins:  // two bright coin pings
            // The second ping, five semitones higher, starts at 0.06 s, exactly when the first
            // ends.
            return engine::Synth::Render(
                {{Wave::Square, Hz(19), Hz(19), 0.06f, 0.002f, 0.05f, 0.18f, 0.f},
                 {Wave::Square, Hz(24), Hz(24), 0.16f, 0.002f, 0.14f, 0.18f, 0.06f}});
        case Sfx::Purchase:
            // The last two notes start together at 0.08 s and lie an octave apart, about 587 and
            // 1175 Hz, so they are heard as one brighter tone.
            return engine::Synth::Render({{Wave::Triangle, Hz(-2), Hz(-2), 0.1f, 0.005f, 0.05f, 0.35f, 0.f},
                                          {Wave::Triangle, Hz(5), Hz(5), 0.25f, 0.005f, 0.2f, 0.35f, 0.08f},
                                          {Wave::Sine, Hz(17), Hz(17), 0.25f, 0.005f, 0.2f, 0.15f, 0.08f}});
        case Sfx::ShotStarBlaster:  // light zap
            return engine::Synth::Render({{Wave::Square, 1800, 500, 0.08f, 0.001f, 0.05f, 0.16f}});
        case Sfx::ShotNebulaCannon:  // heavier thump
            return engine::Synth::Render({{Wave::Sine, 220, 70, 0.16f, 0.002f, 0.1f, 0.5f},
                                          {Wave::Noise, 1500, 300, 0.1f, 0.001f, 0.08f, 0.15f}},
                                         5);
        case Sfx::ShotQuantumDisruptor:  // wobbling beam
            return engine::Synth::Render(
                {{Wave::Saw, 900, 400, 0.14f, 0.002f, 0.08f, 0.14f, 0.f, 40.f, 0.08f}});
        case Sfx::ShotPulsarDestabilizer:  // two quick pulses
            // The first pulse ends at 0.05 s and the second starts at 0.06 s; that short gap keeps
            // them apart.
            return engine::Synth::Render({{Wave::Square, 1200, 900, 0.05f, 0.001f, 0.03f, 0.15f, 0.f},
                                          {Wave::Square, 1400, 1000, 0.05f, 0.001f, 0.03f, 0.15f, 0.06f}});
        case Sfx::ShotAntimatterAnnihilator:  // deep charge and crack
            return engine::Synth::Render({{Wave::Saw, 150, 60, 0.22f, 0.002f, 0.15f, 0.22f},
                                          {Wave::Noise, 3000, 400, 0.12f, 0.001f, 0.1f, 0.2f}},
                                         7);
        case Sfx::Hit:
            return engine::Synth::Render({{Wave::Noise, 2500, 800, 0.06f, 0.001f, 0.05f, 0.3f},
                                          {Wave::Sine, 300, 180, 0.06f, 0.001f, 0.05f, 0.3f}},
                                         11);
        case Sfx::PlayerHit:
            return engine::Synth::Render({{Wave::Square, 220, 110, 0.18f, 0.002f, 0.12f, 0.22f},
                                          {Wave::Noise, 600, 200, 0.15f, 0.001f, 0.12f, 0.25f}},
                                         13);
        case Sfx::AlienDeath:  // squeal dropping into a pop
            // The noise starts at 0.18 s and runs to 0.33 s, so the pop outlasts the 0.3 s squeal.
            return engine::Synth::Render(
                {{Wave::Triangle, 900, 120, 0.3f, 0.003f, 0.12f, 0.35f, 0.f, 18.f, 0.1f},
                 {Wave::Noise, 1200, 200, 0.15f, 0.001f, 0.12f, 0.25f, 0.18f}},
                17);
        case Sfx::MeteorSplit:  // rock crack
            return engine::Synth::Render({{Wave::Noise, 400, 90, 0.35f, 0.001f, 0.3f, 0.5f},
                                          {Wave::Sine, 90, 45, 0.3f, 0.001f, 0.25f, 0.4f}},
                                         19);
        case Sfx::BossRoar:
            // The two saws are slightly detuned, 110 against 113 Hz, so they beat about three
            // times a second at the start, which roughens the roar.
            return engine::Synth::Render({{Wave::Saw, 110, 70, 1.1f, 0.15f, 0.5f, 0.3f, 0.f, 9.f, 0.06f},
                                          {Wave::Saw, 113, 72, 1.1f, 0.15f, 0.5f, 0.25f, 0.f, 7.f, 0.05f},
                                          {Wave::Noise, 300, 120, 1.0f, 0.2f, 0.5f, 0.2f, 0.05f}},
                                         23);
        case Sfx::RocketLaunch:  // rumble that climbs
            return engine::Synth::Render({{Wave::Noise, 150, 900, 2.0f, 0.3f, 0.8f, 0.45f},
                                          {Wave::Sine, 55, 110, 2.0f, 0.3f, 0.8f, 0.35f}},
                                         29);
        case Sfx::Banner:  // short fanfare
            // Two short notes at 0 and 0.12 s lead to a higher one at 0.24 s, which a low triangle
            // note near 262 Hz supports from the same moment.
            return engine::Synth::Render({{Wave::Square, Hz(3), Hz(3), 0.1f, 0.004f, 0.04f, 0.14f, 0.f},
                                          {Wave::Square, Hz(3), Hz(3), 0.1f, 0.004f, 0.04f, 0.14f, 0.12f},
                                          {Wave::Square, Hz(10), Hz(10), 0.35f, 0.004f, 0.25f, 0.16f, 0.24f},
                                          {Wave::Triangle, Hz(-9), Hz(-9), 0.6f, 0.01f, 0.4f, 0.3f, 0.24f}});
        case Sfx::Click:
            return engine::Synth::Render({{Wave::Sine, 1200, 900, 0.03f, 0.001f, 0.02f, 0.25f}});
        // Count is not a sound; it falls through to the empty clip below.
        case Sfx::Count:
            break;
    }
    return {};
}

// A slow loop of soft chords over a pulse: calm for the base, a little
// more drive for the survivor climb. Loops end where they start, so no click.
engine::SoundClip DesignMusic(MusicKind kind) {
    std::vector<Note> notes;
    // Build calls this for None as well, so the empty clip fills its slot and the array index
    // stays equal to the enum value.
    if (kind == MusicKind::None || kind == MusicKind::Count) return {};
    const bool survivor = kind == MusicKind::Survivor;
    // Seconds per beat. Sixteen beats make a loop of 8 s for the base and 6 s for the survivor
    // level.
    const float beat = survivor ? 0.375f : 0.5f;
    // Four chords of four beats (semitones from A3).
    const std::array<std::array<float, 3>, 4> base = {{{0, 3, 7}, {-4, 0, 3}, {-7, -3, 0}, {-5, -2, 2}}};
    const std::array<std::array<float, 3>, 4> surv = {{{0, 3, 7}, {-2, 2, 5}, {-4, 0, 3}, {-5, -1, 2}}};
    const auto& chords = survivor ? surv : base;
    for (int c = 0; c < 4; ++c) {
        // Start of this chord in seconds: the third base chord (c = 2) begins at 2 * 4 * 0.5 = 4
        // s.
        const float at = c * 4 * beat;
        // Hz counts from A4, so 12 is taken off to count from A3: the 0, 3, 7 chord sounds at 220,
        // about 262 and about 330 Hz. The bass takes the first chord note an octave lower, and the
        // twinkle takes the last one two octaves higher.
        for (float st : chords[c])
            notes.push_back(
                {Wave::Sine, Hz(st - 12), Hz(st - 12), 4 * beat, 0.3f, 0.5f, 0.07f, at, 4.f, 0.003f});
        // Bass pulse on every beat.
        for (int b = 0; b < 4; ++b)
            notes.push_back({Wave::Triangle, Hz(chords[c][0] - 24), Hz(chords[c][0] - 24), beat * 0.8f, 0.01f,
                             beat * 0.5f, survivor ? 0.14f : 0.1f, at + b * beat});
        // A sparse twinkle, the planet's "stars".
        notes.push_back({Wave::Triangle, Hz(chords[c][2] + 12), Hz(chords[c][2] + 12), beat, 0.01f,
                         beat * 0.8f, 0.04f, at + (survivor ? 1.5f : 2.f) * beat});
        // Eight ticks a chord, two to a beat, so one falls every 0.1875 s.
        if (survivor)  // hat ticks keep the climb moving
            for (int b = 0; b < 8; ++b)
                notes.push_back(
                    {Wave::Noise, 8000, 8000, 0.03f, 0.001f, 0.025f, 0.03f, at + b * beat * 0.5f});
    }
    engine::SoundClip clip = engine::Synth::Render(notes, 31);
    // Any tail past beat 16 is cut and a shorter render is padded, so each repeat starts on the
    // beat.
    clip.samples.resize(static_cast<size_t>(16 * beat * clip.rate));  // exact loop length
    return clip;
}

// Defaults that the Sounds config can override key by key. The master level goes to the mixer once
// in Build, while effects and music scale the volume of each Play call and each loop start.
struct Tuning {
    float master = 0.8f;
    float effects = 1.f;
    float music = 0.5f;
    float minInterval = 0.05f;  // the same effect never stacks faster than this
};

// The mixer is given the addresses of these clips, so they must not be rebuilt or moved while a
// voice may be reading them; the built flag sees to that.
struct Bank {
    std::array<engine::SoundClip, static_cast<size_t>(Sfx::Count)> clips;
    std::array<engine::SoundClip, static_cast<size_t>(MusicKind::Count)> musics;
    std::array<double, static_cast<size_t>(Sfx::Count)> lastPlayed{};
    bool built = false;
    Tuning tuning;
    MusicKind music = MusicKind::None;
    int musicVoice = -1;
    // Last: the mixer stops before the clips it reads go away.
    engine::Mixer mixer;
};

// A function-local static is built on first use, so the bank does not depend on the initialisation
// order of other globals.
Bank& B() {
    static Bank bank;
    return bank;
}

void Build() {
    Bank& b = B();
    if (b.built) return;
    b.built = true;
    for (size_t i = 0; i < b.clips.size(); ++i) b.clips[i] = Design(static_cast<Sfx>(i));
    for (size_t i = 0; i < b.musics.size(); ++i) b.musics[i] = DesignMusic(static_cast<MusicKind>(i));
    // Far in the past, so that a first effect at time 0 gets through. With 0 here, 0 - 0 would be
    // below minInterval and the effect would be dropped.
    b.lastPlayed.fill(-1e9);
    nlohmann::json j;
    if (engine::Config::TryLoad("Sounds", j) && j.is_object()) {
        // A missing key keeps the default already in the struct, so a config may set just one
        // value.
        b.tuning.master = j.value("master", b.tuning.master);
        b.tuning.effects = j.value("effects", b.tuning.effects);
        b.tuning.music = j.value("music", b.tuning.music);
        b.tuning.minInterval = j.value("minInterval", b.tuning.minInterval);
    }
    b.mixer.SetMasterVolume(b.tuning.master);
}

bool SoundOn() {
    ::GameData* d = vantro::GlobalData::GameData();
    // With no record yet, sound counts as on.
    return d == nullptr || d->sound;
}

}  // namespace

void GameSounds::Start(bool headless) {
    Build();
    // Build returns early when the bank already exists, so a later Start needs this reset of its
    // own.
    B().lastPlayed.fill(-1e9);
    // The dummy driver takes the mixer's output and drops it: the same code
    // runs in CI as on a desktop. A driver the user chose is kept.
    if (headless && std::getenv("SDL_AUDIODRIVER") == nullptr)
        B().mixer.Open("dummy");
    else
        B().mixer.Open();
    Refresh();
}

void GameSounds::Shutdown() {
    B().mixer.Close();
    // The clips stay built for a later Start. Forgetting the kind and the voice makes the next
    // PlayMusic begin a fresh loop instead of taking the old one as still running.
    B().music = MusicKind::None;
    B().musicVoice = -1;
    B().lastPlayed.fill(-1e9);  // a new runtime's clock starts again at zero
}

void GameSounds::Refresh() {
    B().mixer.SetMuted(!SoundOn());
}

void GameSounds::Play(Sfx sfx, float volume) {
    if (sfx >= Sfx::Count) return;
    Build();
    Bank& b = B();
    const bool on = SoundOn();
    b.mixer.SetMuted(!on);
    if (!on) return;  // nothing is queued that nobody would hear
    const size_t i = static_cast<size_t>(sfx);
    const double now = engine::Time::unscaledTime();
    // With the default 0.05 s, an effect played at 10.00 is dropped at 10.03 and heard again at
    // 10.06. Dropped requests do not move lastPlayed, so a steady stream still sounds at
    // intervals. The second condition covers a clock that went back: with 100 stored and now at 2,
    // the effect plays at once instead of staying silent until 100.
    if (now - b.lastPlayed[i] < b.tuning.minInterval && now >= b.lastPlayed[i]) return;
    b.lastPlayed[i] = now;
    b.mixer.Play(&b.clips[i], volume * b.tuning.effects);
}

void GameSounds::Shot(WeaponType weapon) {
    // Relies on the five shot effects being consecutive and in weapon order. Weapon value 2 gives
    // 6 + 2 = 8, ShotQuantumDisruptor; values outside 0 to 4 take the nearest end.
    const int w = std::clamp(static_cast<int>(weapon), 0, 4);
    Play(static_cast<Sfx>(static_cast<int>(Sfx::ShotStarBlaster) + w), 0.8f);
}

void GameSounds::PlayMusic(MusicKind kind) {
    if (kind >= MusicKind::Count) return;
    Build();
    Bank& b = B();
    // Both tests are needed: a matching kind whose voice has stopped has to be started again.
    if (kind == b.music && b.mixer.IsPlaying(b.musicVoice)) return;
    // The old loop stops before the new one starts, so two loops never overlap.
    b.mixer.Stop(b.musicVoice);
    b.musicVoice = -1;
    b.music = kind;
    Refresh();
    // The loop runs even while muted so switching sound on brings it back mid-phrase.
    if (kind != MusicKind::None)
        b.musicVoice = b.mixer.Play(&b.musics[static_cast<size_t>(kind)], b.tuning.music, true);
}

MusicKind GameSounds::music() {
    return B().music;
}

engine::Mixer& GameSounds::mixer() {
    Build();
    return B().mixer;
}

const engine::SoundClip& GameSounds::Clip(Sfx sfx) {
    Build();
    // The modulo keeps the index inside the array: Sfx::Count wraps to 0 and returns the walk
    // clip. The reference stays valid because the bank is static and built only once.
    return B().clips[static_cast<size_t>(sfx) % B().clips.size()];
}

const engine::SoundClip& GameSounds::MusicClip(MusicKind kind) {
    Build();
    // MusicKind::Count wraps to the empty clip of None.
    return B().musics[static_cast<size_t>(kind) % B().musics.size()];
}

const char* GameSounds::Name(Sfx sfx) {
    return sfx < Sfx::Count ? kNames[static_cast<size_t>(sfx)] : "?";
}
