/*
 * Checks the game's sounds at the mixer, without opening an audio output: the clips themselves,
 * the mute flag and the switching of music. Tests change the save's sound flag or the music kind,
 * then read the mix or the number of active voices.
 */
#include "ui/GameSounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/log/Log.h"
#include "ui/GameSoundsFixture.h"

namespace {

// The peak bounds catch a clip that came out nearly silent and one that would clip above 1.
TEST_F(GameSoundsTest, EveryEffectAndLoopIsMadeAndStaysInRange) {
    for (int i = 0; i < static_cast<int>(Sfx::Count); ++i) {
        const engine::SoundClip& c = GameSounds::Clip(static_cast<Sfx>(i));
        const float peak = engine::Synth::Peak(c);
        EXPECT_GT(peak, 0.05f) << GameSounds::Name(static_cast<Sfx>(i));
        EXPECT_LE(peak, 1.f) << GameSounds::Name(static_cast<Sfx>(i));
        EXPECT_LT(c.seconds(), 2.5f) << GameSounds::Name(static_cast<Sfx>(i));
    }
    for (MusicKind k : {MusicKind::Base, MusicKind::Survivor})
        EXPECT_GT(GameSounds::MusicClip(k).seconds(), 4.f);
}

TEST_F(GameSoundsTest, SoundFlagMutesEveryChannel) {
    data().sound = false;
    PlayEverything();
    EXPECT_TRUE(GameSounds::mixer().muted());
    EXPECT_EQ(Loudness(4800), 0.f);
    data().sound = true;
    // Changing the save's flag alone isn't relied on; Refresh carries it to the mixer.
    GameSounds::Refresh();
    EXPECT_GT(Loudness(4800), 0.f) << "the music loop went on while muted and is heard again";
    PlayEverything();
    EXPECT_GT(GameSounds::mixer().activeVoices(), static_cast<int>(Sfx::Count) / 2);
    data().sound = false;
    GameSounds::Refresh();
    EXPECT_EQ(Loudness(4800), 0.f) << "switching off silences sounds already playing";
}

TEST_F(GameSoundsTest, MusicFollowsTheLevelKind) {
    data().sound = true;
    GameSounds::PlayMusic(MusicKind::Base);
    EXPECT_EQ(GameSounds::mixer().activeVoices(), 1);
    GameSounds::PlayMusic(MusicKind::Base);
    EXPECT_EQ(GameSounds::mixer().activeVoices(), 1) << "the same kind keeps its loop";
    GameSounds::PlayMusic(MusicKind::Survivor);
    // Still one voice, so the old loop has ended and the two don't play over each other.
    EXPECT_EQ(GameSounds::mixer().activeVoices(), 1);
    EXPECT_EQ(GameSounds::music(), MusicKind::Survivor);
    GameSounds::PlayMusic(MusicKind::None);
    EXPECT_EQ(GameSounds::mixer().activeVoices(), 0);
}

}  // namespace
