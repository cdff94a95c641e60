#include "ui/GameSounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mixer.h"
#include "platform/sdl_gl/SdlAudioOutput.h"
#include "platform/audio/Synth.h"
#include "platform/log/Log.h"
#include "ui/PanelTest.h"

namespace {

class GameSoundsTest : public PanelTest {
protected:
    void TearDown() override {
        GameSounds::PlayMusic(MusicKind::None);
        GameSounds::mixer().StopAll();
        GameSounds::Shutdown();
        PanelTest::TearDown();
    }
    float Loudness(int frames) {
        std::vector<float> out(static_cast<size_t>(frames));
        GameSounds::mixer().Mix(out.data(), frames);
        float s = 0.f;
        for (float x : out) s += x < 0 ? -x : x;
        return s;
    }
    void PlayEverything() {
        for (int i = 0; i < static_cast<int>(Sfx::Count); ++i) GameSounds::Play(static_cast<Sfx>(i));
        GameSounds::PlayMusic(MusicKind::Survivor);
    }
};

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
    EXPECT_EQ(GameSounds::mixer().activeVoices(), 1);
    EXPECT_EQ(GameSounds::music(), MusicKind::Survivor);
    GameSounds::PlayMusic(MusicKind::None);
    EXPECT_EQ(GameSounds::mixer().activeVoices(), 0);
}

// The path of a headless run: the dummy driver pulls the mixer on its own
// thread; every effect plays to its end and nothing warns.
TEST_F(GameSoundsTest, DummyDriverPlaysEveryEffectOnceWithoutAWarning) {
    std::vector<std::string> warnings;
    engine::Log::SetSink([&warnings](engine::LogLevel level, std::string_view text) {
        if (level >= engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    data().sound = true;
    engine::AudioOutput::Install(&engine::SdlAudioOutput::Make);
    GameSounds::Start(true);
    engine::AudioOutput::Install(nullptr);
    ASSERT_TRUE(GameSounds::mixer().isOpen());
    const auto before = GameSounds::mixer().finishedCount();
    for (int i = 0; i < static_cast<int>(Sfx::Count); ++i) GameSounds::Play(static_cast<Sfx>(i));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (GameSounds::mixer().finishedCount() - before < static_cast<unsigned>(Sfx::Count) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    GameSounds::Shutdown();
    engine::Log::SetSink(nullptr);
    EXPECT_EQ(GameSounds::mixer().finishedCount() - before, static_cast<unsigned>(Sfx::Count));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
