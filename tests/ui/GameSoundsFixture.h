/*
 * Gives sound tests a way to start every sound at once and to measure the mix by pulling samples
 * from the mixer directly.
 */
#pragma once
// The sound tests' fixture: the game's mixer stopped and shut after each test.
#include <vector>

#include "platform/audio/Mixer.h"
#include "ui/GameSounds.h"
#include "ui/PanelTest.h"

class GameSoundsTest : public PanelTest {
protected:
    void TearDown() override {
        GameSounds::PlayMusic(MusicKind::None);
        GameSounds::mixer().StopAll();
        GameSounds::Shutdown();
        PanelTest::TearDown();
    }
    // Sums absolute sample values, so exactly 0 means full silence. Each call also moves the
    // playing sounds on by that many frames.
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
