/*
 * Covers what the player gets back outside the play itself: interstitial requests, vibration and
 * the three-finger test award. The tests drive scenes, toggles or touches, step frames, and then
 * read the saved data and the recording sinks. Several events here are static and outlive a test,
 * while the listeners capture locals by reference, so they are removed before the test returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CoreTest.h"
#include "core/GameManager.h"
#include "core/Haptic.h"
#include "core/HapticToggle.h"
#include "core/MultiTouchManager.h"
#include "core/TarvikManager.h"
#include "platform/input/InputSystem.h"
#include "platform/services/Interstitial.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/services/RecordingHaptics.h"
#include "platform/ui/UiFactory.h"

namespace {

using vantro::HapticKit::Haptic;
using vantro::HapticKit::HapticType;

class Feedback : public CoreTest {
protected:
    engine::RecordingAnalyticsSink& sink = analytics;
};

TEST_F(Feedback, InterstitialFromTheFourthLevelStartOn) {
    int requests = 0, platformRequests = 0;
    const auto token = TarvikManager::OnInterstitialTriggered.Subscribe([&] { ++requests; });
    const engine::EventToken platform = engine::Interstitial::Requested().Add([&] { ++platformRequests; });
    for (int start = 1; start <= 5; ++start) {
        // Alternates two scenes, so starts of both kinds add to the same count.
        runtime().Scenes().LoadScene(start % 2 ? "BaseLevel_1" : "SurvivorLevel_1");
        StepFrames(1);
        ASSERT_EQ(GameManager::Instance()->showStartAdInterval, 1.5f);  // the bare levels' value
        // 1.4 seconds is just short of the 1.5 second delay and must not count yet; the next 0.2
        // seconds cross it.
        StepSeconds(1.4);
        EXPECT_EQ(data().returnToBaseCount, start - 1);
        StepSeconds(0.2);
        EXPECT_EQ(data().returnToBaseCount, start);
        // The first three starts request nothing; the fourth brings the total to 1 and the fifth
        // to 2.
        EXPECT_EQ(requests, start >= 4 ? start - 3 : 0) << "start " << start;
    }
    EXPECT_EQ(platformRequests, requests);
    TarvikManager::OnInterstitialTriggered.Unsubscribe(token);
    engine::Interstitial::Requested().Remove(platform);
}

TEST_F(Feedback, InterstitialListenersMayComeAndGoFromAnotherThread) {
    // The listener runs on whichever thread triggers the event. How often it is hit depends on
    // timing, so the total is not checked.
    std::atomic<int> calls{0};
    std::thread other([&] {
        for (int i = 0; i < 200; ++i) {
            const auto t = TarvikManager::OnInterstitialTriggered.Subscribe([&] { ++calls; });
            TarvikManager::OnInterstitialTriggered.Unsubscribe(t);
        }
    });
    // Well past the fourth start, from which requests are made.
    data().returnToBaseCount = 10;
    for (int i = 0; i < 200; ++i) TarvikManager::TriggerInterstitial();
    // The other thread has to finish before the listener check, and before the counter it refers
    // to goes out of scope.
    other.join();
    EXPECT_FALSE(TarvikManager::OnInterstitialTriggered.HasListeners());
}

TEST_F(Feedback, HapticPresetsAndTheSwitch) {
    Haptic::Play(HapticType::Selection);
    Haptic::Play(HapticType::Success);
    ASSERT_EQ(haptics.played.size(), 2u);
    // The presets differ in length: a selection tick is shorter than a success pattern.
    EXPECT_LT(haptics.played[0].duration, haptics.played[1].duration);
    EXPECT_TRUE(Haptic::IsPlaying());
    Haptic::Stop();
    EXPECT_FALSE(Haptic::IsPlaying());

    int changes = 0;
    const engine::EventToken t = Haptic::OnEnableStateChanged.Add([&] { ++changes; });
    Haptic::SetIsEnable(false);
    EXPECT_FALSE(data().haptic);
    EXPECT_EQ(changes, 1);
    Haptic::Play(HapticType::HeavyImpact);  // the device is off now
    // Still the two from before: the third play never reached the device.
    EXPECT_EQ(haptics.played.size(), 2u);
    Haptic::OnEnableStateChanged.Remove(t);
}

TEST_F(Feedback, TogglesShowHapticsOffAndFollowEachOther) {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("Settings");
    engine::Toggle* a = engine::UiFactory::CreateToggle("A", canvas->transform(), false);
    // Created switched on, so the component has a wrong initial state to correct.
    engine::Toggle* b = engine::UiFactory::CreateToggle("B", canvas->transform(), true);
    a->gameObject()->AddComponent<vantro::HapticKit::HapticToggle>();
    b->gameObject()->AddComponent<vantro::HapticKit::HapticToggle>();
    EXPECT_FALSE(a->isOn());  // haptics on: the off-switch is off
    EXPECT_FALSE(b->isOn());
    int bChanges = 0;
    b->onValueChanged.AddListener([&](bool) { ++bChanges; });
    int changes = 0;
    const engine::EventToken t = Haptic::OnEnableStateChanged.Add([&] { ++changes; });
    // Switching one toggle on turns haptics off, and the state event then brings the other one
    // along.
    a->SetIsOn(true);
    EXPECT_FALSE(data().haptic);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(bChanges, 0);  // followed without a change of its own
    Haptic::OnEnableStateChanged.Remove(t);
}

TEST_F(Feedback, ThreeFingersAddTestMoneyOncePerTouch) {
    engine::GameObject::Create("Touch")->AddComponent<MultiTouchManager>();
    auto& input = *engine::InputSystem::Current();
    for (int f = 0; f < 3; ++f) input.PushTouchDown(f, {100.f + 50.f * f, 300.f});
    // Held for twenty frames, the touch still pays 1000 once.
    StepFrames(20);
    EXPECT_EQ(data().money, 1000.f);
    // Lifting one finger ends the three-finger touch, so putting it back starts a new one that
    // pays again.
    input.PushTouchUp(2, {200.f, 300.f});
    StepFrames(2);
    input.PushTouchDown(2, {200.f, 300.f});
    StepFrames(5);
    EXPECT_EQ(data().money, 2000.f);
    input.PushTouchDown(3, {250.f, 300.f});  // a fourth finger does not count
    StepFrames(2);
    EXPECT_EQ(data().money, 2000.f);
    // One event for each award; the fourth finger added none.
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[1].source, "test_money_increase");
}

TEST_F(Feedback, AwardFromTheBoundTouchIsClampedToTheRocketParts) {
    auto* touch = engine::GameObject::Create("Touch")->AddComponent<MultiTouchManager>();
    // Five awards stop at three.
    for (int i = 0; i < 5; ++i) touch->OnThreeFingersTouch();
    EXPECT_EQ(data().AwardPartCount, 3);
}

}  // namespace
