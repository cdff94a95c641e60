// The game's sounds through SDL's dummy audio device, as a headless run plays them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/log/Log.h"
#include "platform/sdl_gl/SdlAudioOutput.h"
#include "ui/GameSoundsFixture.h"

namespace {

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
