/*
 * The mixer tests pull sound into their own buffers, so the length passed to Mix decides how far
 * the voices advance. Clips hold one constant level, which makes any nonzero output proof that a
 * voice sounded. Play hands back an id that IsPlaying and Stop take later, or -1 when nothing was
 * started. The synth test renders a short note list to a clip and checks its samples by index.
 */
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/Synth.h"

namespace {

engine::SoundClip Ramp(int n, float value = 0.5f) {
    engine::SoundClip c;
    c.samples.assign(static_cast<size_t>(n), value);
    return c;
}

// Adds absolute values, so positive and negative samples cannot cancel out and pass for silence.
float Sum(const std::vector<float>& v) {
    float s = 0.f;
    for (float x : v) s += x < 0 ? -x : x;
    return s;
}

TEST(Mixer, OneShotPlaysToItsEndAndLoopWraps) {
    engine::Mixer m;
    const engine::SoundClip shot = Ramp(100);
    const engine::SoundClip loop = Ramp(30, 0.1f);
    const int a = m.Play(&shot);
    const int b = m.Play(&loop, 1.f, true);
    std::vector<float> out(64);
    m.Mix(out.data(), 64);
    EXPECT_GT(out[0], 0.f);
    m.Mix(out.data(), 64);  // the one-shot ends inside this block
    EXPECT_FALSE(m.IsPlaying(a));
    EXPECT_TRUE(m.IsPlaying(b));
    EXPECT_EQ(m.finishedCount(), 1u);
    m.Mix(out.data(), 64);
    // This is the 192nd sample overall, so the 30-sample loop has wrapped six times by now.
    EXPECT_GT(out[63], 0.f) << "the loop keeps sounding";
}

TEST(Mixer, MutedMixerIsSilentOnEveryVoiceButKeepsTheirPlace) {
    engine::Mixer m;
    const engine::SoundClip c = Ramp(1000);
    for (int i = 0; i < 5; ++i) m.Play(&c, 1.f, i == 0);
    m.SetMuted(true);
    // Filled with 1 so that a muted Mix has to write zeros; leaving the buffer untouched would
    // fail the check.
    std::vector<float> out(2000, 1.f);
    // 2000 samples are twice the clip's length: the four one-shots end and only voice 0, the loop,
    // remains.
    m.Mix(out.data(), 2000);
    EXPECT_EQ(Sum(out), 0.f);
    EXPECT_EQ(m.activeVoices(), 1) << "one-shots ran out while muted; the loop goes on";
    m.SetMuted(false);
    m.Mix(out.data(), 100);
    EXPECT_GT(Sum(out), 0.f);
}

TEST(Mixer, StaleIdNeverStopsTheSoundThatTookItsSlot) {
    engine::Mixer m;
    const engine::SoundClip c = Ramp(10);
    const int old = m.Play(&c);
    std::vector<float> out(20);
    // 20 samples outlast the 10-sample clip, so the slot is free again before the next Play.
    m.Mix(out.data(), 20);
    const int fresh = m.Play(&c);
    m.Stop(old);
    EXPECT_TRUE(m.IsPlaying(fresh));
}

TEST(Mixer, FullTableStealsAOneShotNeverTheMusic) {
    engine::Mixer m;
    const engine::SoundClip music = Ramp(100, 0.1f);
    const engine::SoundClip c = Ramp(100);
    const int loop = m.Play(&music, 0.5f, true);
    // The loop holds one slot and these one-shots take the rest, so the Play after this loop has
    // to steal. The music is the quietest voice (0.1 * 0.5 against 0.5 * 0.5) and must still
    // survive.
    for (int i = 1; i < engine::Mixer::kVoices; ++i) ASSERT_GE(m.Play(&c, 0.5f), 0);
    EXPECT_GE(m.Play(&c, 0.5f), 0);
    EXPECT_TRUE(m.IsPlaying(loop));
    EXPECT_EQ(m.Play(nullptr), -1);
    EXPECT_EQ(m.Play(&c, 0.1f), -1) << "a quieter sound does not push out louder ones";
}

TEST(Mixer, OutputIsLimitedWhenManyVoicesSum) {
    engine::Mixer m;
    const engine::SoundClip c = Ramp(64, 1.f);
    for (int i = 0; i < 10; ++i) m.Play(&c);
    std::vector<float> out(64);
    m.Mix(out.data(), 64);
    for (float s : out) EXPECT_LE(s, 1.f);
}

TEST(Synth, NotesLandAtTheirTimeAndFadeOut) {
    using engine::Synth::Wave;
    // The second note starts at 0.2 s and lasts 0.1 s. At 1000 samples per second that gives 300
    // samples plus one, and sample 150 falls between the first note's end at 0.1 s and the
    // second's start.
    const engine::SoundClip c =
        engine::Synth::Render({{Wave::Sine, 440, 440, 0.1f, 0.01f, 0.05f, 0.5f, 0.f},
                               {Wave::Noise, 1000, 1000, 0.1f, 0.f, 0.05f, 0.5f, 0.2f}},
                              1, 1000);
    ASSERT_EQ(c.samples.size(), 301u);
    EXPECT_EQ(c.samples[150], 0.f) << "the gap between the notes is silent";
    EXPECT_NEAR(c.samples[299], 0.f, 0.05f);
    EXPECT_GT(engine::Synth::Peak(c), 0.2f);
    EXPECT_LE(engine::Synth::Peak(c), 0.5f);
    // Seeded: the same clip on every start.
    EXPECT_EQ(c.samples, engine::Synth::Render({{Wave::Sine, 440, 440, 0.1f, 0.01f, 0.05f, 0.5f, 0.f},
                                                {Wave::Noise, 1000, 1000, 0.1f, 0.f, 0.05f, 0.5f, 0.2f}},
                                               1, 1000)
                             .samples);
}

}  // namespace
