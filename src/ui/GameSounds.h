#pragma once
// The game's sounds: every effect and music loop is synthesised once at
// start-up and played through the engine's mixer. The record's `sound` flag
// decides whether anything is heard; call sites add one line each.
#include <cstdint>

#include "core/GameEnums.h"

namespace engine {
class Mixer;
struct SoundClip;
}  // namespace engine

enum class Sfx : std::uint8_t {
    Walk,
    PayTick,
    Unlock,
    Collect,
    SellCoins,
    Purchase,
    ShotStarBlaster,
    ShotNebulaCannon,
    ShotQuantumDisruptor,
    ShotPulsarDestabilizer,
    ShotAntimatterAnnihilator,
    Hit,
    PlayerHit,
    AlienDeath,
    MeteorSplit,
    BossRoar,
    RocketLaunch,
    Banner,
    Click,
    Count
};

enum class MusicKind : std::uint8_t { None, Base, Survivor, Count };

class GameSounds {
public:
    // Builds every clip and opens the output device; headless runs use SDL's
    // dummy driver so they exercise the same path without a sound card.
    static void Start(bool headless);
    static void Shutdown();

    static void Play(Sfx sfx, float volume = 1.f);
    // The shot of the weapon the player has in hand.
    static void Shot(WeaponType weapon);
    // One loop per level kind; the same kind again keeps playing.
    static void PlayMusic(MusicKind kind);
    static MusicKind music();
    // Reads the record's `sound` flag into the mixer (settings call it on change).
    static void Refresh();

    static engine::Mixer& mixer();
    static const engine::SoundClip& Clip(Sfx sfx);
    static const engine::SoundClip& MusicClip(MusicKind kind);
    static const char* Name(Sfx sfx);
};
