// Timing to the frame: completion, delays, loops and update modes at 60 fps
// with 50 Hz fixed steps.
#include <cmath>
#include <vector>

#include "TweenTestFixture.h"

namespace engine::test {
namespace {

// The expected count is (delay + duration * loops) times the update rate. For example, (0.25 +
// 0.5) * 60 = 45 frames, 0.2 * 3 * 60 = 36 frames and (0.2 + 0.4) * 50 = 30 fixed steps. A zero
// duration still takes one update.
struct TimingCase {
    const char* name;
    UpdateMode mode;
    float duration;
    float delay;
    int loops;
    int updatesToComplete;  // frames, or fixed steps for Fixed
};

class TweenTiming : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

// Fixed steps happen 50 times a second; frames 60 times.
int StepsAfterFrames(int frames) {
    // Rounds down because a step that is only partly due has not run: 1 frame gives 0, 2 frames
    // give 1 (1.67) and 6 frames give 5.
    return static_cast<int>(std::floor(frames * 50.0 / 60.0 + 1e-9));
}

// Steps to one update before the expected one and finds no completion, then to the expected one
// and finds exactly one. A tween that ends early fails the first check and one that ends late
// fails the second.
TEST_P(TweenTiming, CompletesInTheUpdateThatReachesTheDuration) {
    const TimingCase& c = GetParam();
    float v = 0.f;
    int completed = 0;
    Tweens::To(
        nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 1.f, c.duration)
        .SetEase(Ease::Linear)
        .SetDelay(c.delay)
        .SetLoops(c.loops)
        .SetUpdate(c.mode)
        .OnComplete([&] { ++completed; });
    int frames = 0;
    // Reads `frames` by reference, so both loops count in the tween's own unit. In fixed mode a
    // frame may add no step, as when going from 60 to 61 frames.
    auto updates = [&] { return c.mode == UpdateMode::Fixed ? StepsAfterFrames(frames) : frames; };
    // Does not run for the zero-duration case (0 < 0), so the check after it shows that such a
    // tween does not complete while it is being set up.
    while (updates() < c.updatesToComplete - 1) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_EQ(completed, 0) << "after " << updates() << " updates";
    while (updates() < c.updatesToComplete) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_EQ(completed, 1) << "after " << updates() << " updates";
    EXPECT_EQ(v, 1.f);
    // Half a second more, to catch a completion that is reported twice.
    StepFrames(30);
    EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenTiming,
                         ::testing::Values(TimingCase{"one_second", UpdateMode::Scaled, 1.f, 0.f, 1, 60},
                                           TimingCase{"half_second", UpdateMode::Scaled, 0.5f, 0.f, 1, 30},
                                           TimingCase{"delay_then_play", UpdateMode::Scaled, 0.5f, 0.25f, 1,
                                                      45},
                                           TimingCase{"three_loops", UpdateMode::Scaled, 0.2f, 0.f, 3, 36},
                                           TimingCase{"unscaled", UpdateMode::Unscaled, 0.75f, 0.f, 1, 45},
                                           TimingCase{"fixed_one_second", UpdateMode::Fixed, 1.f, 0.f, 1, 50},
                                           TimingCase{"fixed_delay", UpdateMode::Fixed, 0.4f, 0.2f, 1, 30},
                                           TimingCase{"zero_duration", UpdateMode::Scaled, 0.f, 0.f, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Value of a linear 0 -> 1 tween of 0.5 s per loop, sampled at the end of each frame.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    // Frame numbers count from the start of the tween and must rise, because the test steps only
    // the difference between neighbours.
    std::vector<std::pair<int, float>> samples;  // (frame, value)
    // One for each finished loop, the last included. In a yoyo each direction is a loop: 630
    // frames at 30 per loop give 21.
    int stepCompletes;                           // after the last sample
    bool activeAtEnd;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, FollowTheirLoopType) {
    const LoopCase& c = GetParam();
    float v = 0.f;
    int steps = 0;
    Tween t = Tweens::To(
                  nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 1.f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete([&] { ++steps; });
    int frame = 0;
    for (const auto& [at, expected] : c.samples) {
        StepFrames(at - frame);
        frame = at;
        EXPECT_NEAR(v, expected, 1e-4f) << "frame " << at;
    }
    EXPECT_EQ(steps, c.stepCompletes);
    EXPECT_EQ(t.IsActive(), c.activeAtEnd);
}

// A sample on a loop boundary shows the end of the loop just finished: restart gives 1 at frame 30
// and 1/30 at frame 31. Yoyo is halfway back at frame 45 (0.5). Incremental starts each loop where
// the last one ended, so frame 45 gives 1 + 0.5 = 1.5.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenLoops,
    ::testing::Values(
        LoopCase{"restart", LoopType::Restart, 3, {{15, 0.5f}, {30, 1.f}, {45, 0.5f}, {90, 1.f}}, 3, false},
        LoopCase{"yoyo", LoopType::Yoyo, 2, {{15, 0.5f}, {30, 1.f}, {45, 0.5f}, {60, 0.f}}, 2, false},
        LoopCase{"yoyo_forever",
                 LoopType::Yoyo,
                 -1,
                 {{30, 1.f}, {60, 0.f}, {75, 0.5f}, {600, 0.f}, {615, 0.5f}, {630, 1.f}},
                 21,
                 true},
        LoopCase{
            "incremental", LoopType::Incremental, 3, {{30, 1.f}, {45, 1.5f}, {60, 2.f}, {90, 3.f}}, 3, false},
        LoopCase{"restart_forever",
                 LoopType::Restart,
                 -1,
                 {{29, 29.f / 30.f}, {31, 1.f / 30.f}, {300, 1.f}},
                 10,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesDoNot) {
    Time::SetTimeScale(0.f);
    float scaled = 0.f, unscaled = 0.f, fixed = 0.f;
    Tweens::Float(nullptr, 0.f, 1.f, 0.5f, [&](float x) { scaled = x; }).SetEase(Ease::Linear);
    Tweens::Float(nullptr, 0.f, 1.f, 0.5f, [&](float x) { unscaled = x; })
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateMode::Unscaled);
    Tweens::Float(nullptr, 0.f, 1.f, 0.5f, [&](float x) { fixed = x; })
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateMode::Fixed);
    StepFrames(15);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_EQ(fixed, 0.f);  // no fixed steps at time scale 0
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    // At double speed 15 frames are worth 0.5 s to the scaled tween, which still had everything to
    // play. The unscaled one ignores the factor and needs the same 15 frames for its second half.
    Time::SetTimeScale(2.f);
    StepFrames(15);
    EXPECT_NEAR(scaled, 1.f, 1e-4f);
    EXPECT_NEAR(unscaled, 1.f, 1e-4f);
}

TEST_F(TweenTest, FixedStepTweensAdvanceOnlyInFixedSteps) {
    std::vector<float> seen;
    // Every value written is kept, so the size of the vector counts the updates. 0.1 s holds five
    // steps of 0.02 s, each worth 0.2 of the way.
    Tweens::Float(nullptr, 0.f, 1.f, 0.1f, [&](float x) { seen.push_back(x); })
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateMode::Fixed);
    StepFrames(1);  // 1/60 s: no fixed step has come due yet
    EXPECT_TRUE(seen.empty());
    StepFrames(1);  // 2/60 s: one fixed step of 1/50 s
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.2f, 1e-4f);
    StepFrames(4);  // 6/60 s = 0.1 s: five fixed steps in all
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.back(), 1.f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float v = 0.f;
    Tweens::Float(nullptr, 0.f, 1.f, 1.f, [&](float x) { v = x; });
    StepFrames(30);
    // Out-quad gives 1 - (1 - 0.5)^2 = 0.75 at half time, where a linear ease would give 0.5.
    EXPECT_NEAR(v, 0.75f, 1e-3f);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenTheDelayEnds) {
    // Two scale tweens at once: to 0.7, and to 1.0 after the first ends.
    Transform* t = MakeTransform();
    Tweens::Scale(t, 0.7f, 0.15f).SetEase(Ease::Linear);
    // Created while the scale is still 1. If it took its start value now, it would run from 1 to 1
    // and jump there as soon as the delay ended.
    Tweens::Scale(t, 1.f, 0.15f).SetEase(Ease::Linear).SetDelay(0.15f);
    StepFrames(9);
    ExpectVec(t->localScale(), Vec3(0.7f));
    StepFrames(5);  // the second tween started from 0.7, not from 1
    // Frame 14 is 5 of 9 frames into the second tween, so the scale is about 0.7 + 0.3 * 5/9 =
    // 0.87.
    EXPECT_LT(t->localScale().x, 0.99f);
    StepFrames(4);
    ExpectVec(t->localScale(), Vec3(1.f));
}

TEST_F(TweenTest, TweenStartedByACallbackWaitsForTheNextUpdate) {
    float a = 0.f, b = 0.f;
    Tweens::Float(nullptr, 0.f, 1.f, 0.5f, [&](float x) { a = x; }).SetEase(Ease::Linear).OnComplete([&] {
        // Created inside the update of frame 30. It must not be stepped in that same update, so b
        // is still 0 there and reaches 15/30 = 0.5 after 15 more frames.
        Tweens::Float(nullptr, 0.f, 1.f, 0.5f, [&](float x) { b = x; }).SetEase(Ease::Linear);
    });
    StepFrames(30);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 0.f);
    StepFrames(15);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    Transform* t = MakeTransform();
    int done = 0;
    // With SetSpeedBased the 4 is a speed in units per second: 6 units / 4 = 1.5 s, or 90 frames.
    // The steps below add up to 89 without completion, then 90.
    Tween tw = Tweens::Move(t, {0.f, 0.f, 6.f}, 4.f).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] {
        ++done;
    });
    StepFrames(1);
    EXPECT_NEAR(tw.Duration(), 1.5f, 1e-5f);
    StepFrames(88);
    EXPECT_EQ(done, 0);
    StepFrames(1);
    EXPECT_EQ(done, 1);
    ExpectVec(t->position(), {0.f, 0.f, 6.f});
}

TEST_F(TweenTest, PauseAndPlayHoldTheTime) {
    float v = 0.f;
    Tween t = Tweens::Float(nullptr, 0.f, 1.f, 1.f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    StepFrames(30);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    StepFrames(30);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    t.Play();
    // Only played time counts: 30 frames before the pause and 30 after it make up the full second,
    // though 90 frames have passed.
    StepFrames(30);
    EXPECT_EQ(v, 1.f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartAndCompleteControls) {
    Transform* tr = MakeTransform();
    int completes = 0;
    Tween t =
        Tweens::MoveX(tr, 2.f, 1.f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    StepFrames(30);
    EXPECT_NEAR(tr->position().x, 1.f, 1e-4f);
    t.Restart();
    EXPECT_EQ(tr->position().x, 0.f);
    StepFrames(15);
    EXPECT_NEAR(tr->position().x, 0.5f, 1e-4f);
    t.Complete();
    EXPECT_EQ(tr->position().x, 2.f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill is off
    t.Restart();
    StepFrames(60);
    EXPECT_EQ(completes, 2);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartWaitsOutTheDelayOnTheStartValue) {
    float v = 0.f;
    int updates = 0;
    // One tween is given its start value (2) and the other takes it from the transform. Restart
    // must bring both back to the start of their first play, not to where they stood.
    Tween plain = Tweens::Float(nullptr, 2.f, 4.f, 0.5f, [&](float x) { v = x; })
                      .SetEase(Ease::Linear)
                      .SetDelay(0.25f)
                      .SetAutoKill(false);
    Transform* t = MakeTransform();
    Tween move = Tweens::MoveX(t, 1.f, 0.5f).SetDelay(0.25f).SetAutoKill(false).OnUpdate([&] { ++updates; });
    // The delay takes 15 frames and 15 of play follow, so both values have left their start before
    // the restart.
    StepFrames(30);
    plain.Restart();
    move.Restart();
    EXPECT_EQ(v, 2.f);
    EXPECT_EQ(t->position().x, 0.f);
    const int before = updates;
    StepFrames(14);  // still inside the delay: nothing moves
    EXPECT_EQ(v, 2.f);
    EXPECT_EQ(t->position().x, 0.f);
    EXPECT_EQ(updates, before);
    // 14 + 16 = 30 frames after the restart, less 15 of delay, leaves 15 of 30 played: 2 + 2 * 0.5
    // = 3.
    StepFrames(16);  // 0.25 s into the play
    EXPECT_NEAR(v, 3.f, 1e-4f);
}

TEST_F(TweenTest, CompletingAnEndlessLoopEndsItsCurrentLoop) {
    float v = 0.f;
    Tween t = Tweens::Float(nullptr, 0.f, 1.f, 0.5f, [&](float x) { v = x; })
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo);
    // Frame 45 lies in the second loop, which runs from 1 back to 0. Completing an endless tween
    // has no last loop to jump to, so it takes the end of this one, 0.
    StepFrames(45);  // on the way back
    t.Kill(true);
    EXPECT_EQ(v, 0.f);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace engine::test
