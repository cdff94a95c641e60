/*
 * Runs small JSON controllers frame by frame and checks what the Animator shows: bone positions,
 * current and next state, parameters and delivered events. Most tests build a model, change a
 * parameter or request a state, step a known number of frames and compare with a value worked out
 * from the clip. The clips are chosen so that a bone's height reads directly as a playhead or a
 * blend weight. Later tests cover handlers that alter their own animator and calls with unknown
 * names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AnimTestSupport.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Time.h"

namespace engine {
namespace {

using test::AnimTest;
using test::EventProbe;

// One looping second with events at its start and middle; "speed" scales it.
constexpr const char* kLoop = R"({
  "clips": {"Loop": {"length": 1, "loop": true,
                     "tracks": [{"bone": "Leg", "position": [[0, 0,0,0], [1, 0,1,0]]}],
                     "events": [{"time": 0, "function": "Start"}, {"time": 0.5, "function": "Mid"}]}},
  "parameters": [{"name": "speed", "type": "float", "default": 1}],
  "layers": [{"name": "Base", "states": [{"name": "Loop", "clip": "Loop", "speedParameter": "speed"}]}]
})";

// The playhead travels dt * speed * frames passes of the one-second loop; starts and mids are the
// totals expected over that distance.
struct EventCase {
    float dt;
    float speed;
    int frames;
    int starts, mids;
};

class EventTiming : public AnimTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventTiming, FiresOncePerPassAtItsTime) {
    const EventCase c = GetParam();
    Animator* a = MakeModel(kLoop);
    auto* probe = model->AddComponent<EventProbe>(std::vector<std::string>{"Start", "Mid"});
    // Set before the first step so that the whole run uses one speed, which the step computed
    // below relies on.
    a->SetFloat("speed", c.speed);
    dt = c.dt;
    StepFrames(c.frames);

    EXPECT_EQ(probe->Count("Start"), c.starts);
    EXPECT_EQ(probe->Count("Mid"), c.mids);
    // Each pass arrives in the frame whose playhead step covers it, in order.
    const float step = c.dt * c.speed;
    // normalizedTime keeps counting across loops, so the Mid of pass n, counted from 0, is due at
    // n + 0.5. With a step of 0.3 the first is due at 0.5 and arrives with the playhead at 0.6:
    // not early, and less than one step late. The 1e-4 allows for rounding as steps add up.
    int mid = 0;
    for (const auto& r : probe->got) {
        if (r.name != "Mid") continue;
        const float at = 0.5f + static_cast<float>(mid++);
        EXPECT_GE(r.normalizedTime + 1e-4f, at);
        EXPECT_LT(r.normalizedTime, at + step + 1e-4f);
    }
    EXPECT_TRUE(errors.empty());
}

// The first three cases travel 4.8 passes and the last 4.5. Start is due at 0, 1, 2, 3 and 4, and
// Mid at 0.5 up to 4.5, hence five of each. The last case ends exactly on 4.5, so an event at the
// very end of a step has to count, and one frame may have to deliver the same event twice.
INSTANTIATE_TEST_SUITE_P(FrameRates, EventTiming,
                         ::testing::Values(EventCase{1.f / 60.f, 1.f, 288, 5, 5},  // 4.8 s
                                           EventCase{0.1f, 1.f, 48, 5, 5},         // jumps 0.1 at a time
                                           EventCase{0.3f, 1.f, 16, 5, 5},         // steps over the times
                                           EventCase{0.25f, 6.f, 3, 5, 5}));       // 1.5 loops per frame

// Off screen a culling animator keeps its clock and events but leaves the
// bones alone; seen again, it writes the pose of that moment.
TEST_F(AnimTest, CullingSkipsThePoseButKeepsTimeAndEvents) {
    Animator* a = MakeModel(kLoop);
    auto* probe = model->AddComponent<EventProbe>(std::vector<std::string>{"Mid"});
    a->SetCullingMode(AnimatorCullingMode::CullUpdateTransforms);
    StepFrames(6);
    // Six frames raise the leg to about 0.1, as its track climbs one unit per second. This pose
    // must stay frozen while hidden.
    const Vec3 shown = leg->localPosition();
    EXPECT_GT(shown.y, 0.f);
    a->SetRenderersVisible(false);
    StepFrames(30);  // to 0.6 s
    EXPECT_TRUE(a->poseCulled());
    EXPECT_EQ(leg->localPosition(), shown);
    // Mid is due at 0.5 s, inside the hidden stretch from 0.1 to 0.6 s, so this one event was
    // delivered while the pose was culled.
    EXPECT_EQ(probe->Count("Mid"), 1);
    a->SetRenderersVisible(true);
    StepFrames(1);
    EXPECT_FALSE(a->poseCulled());
    // Within the first pass the leg's y equals the normalised time, so a match shows that the pose
    // caught up with the clock instead of resuming from the frozen 0.1.
    EXPECT_NEAR(leg->localPosition().y, a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1e-3f);
    // Always-animate ignores what is seen.
    a->SetCullingMode(AnimatorCullingMode::AlwaysAnimate);
    a->SetRenderersVisible(false);
    StepFrames(1);
    EXPECT_FALSE(a->poseCulled());
}

// At a pose interval the bones move on every n-th frame only, staggered
// between animators, while time and events run as before; seen again after
// culling, the pose is written at once.
TEST_F(AnimTest, PoseIntervalPosesEveryNthFrameButKeepsTimeAndEvents) {
    // This animator keeps the default interval and is the reference for time and events.
    Animator* every = MakeModel(kLoop);
    auto* everyProbe = model->AddComponent<EventProbe>(std::vector<std::string>{"Start", "Mid"});
    Animator* a = MakeModel(kLoop);
    auto* probe = model->AddComponent<EventProbe>(std::vector<std::string>{"Start", "Mid"});
    // MakeModel points leg at the new model, so each model's leg is saved before the next call.
    Transform* legA = leg;
    Animator* b = MakeModel(kLoop);
    Transform* legB = leg;
    for (Animator* x : {a, b}) x->SetPoseInterval(2);
    StepFrames(2);
    int posedA = 0, posedB = 0, both = 0;
    for (int i = 0; i < 12; ++i) {
        const float beforeA = legA->localPosition().y, beforeB = legB->localPosition().y;
        StepFrames(1);
        const bool movedA = legA->localPosition().y != beforeA, movedB = legB->localPosition().y != beforeB;
        // The leg climbs on each frame of this stretch, so a changed y means a pose was written,
        // and posed() must report the same.
        EXPECT_EQ(movedA, a->posed()) << i;
        if (movedA) {
            EXPECT_NEAR(legA->localPosition().y, a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1e-3f);
        }
        posedA += movedA;
        posedB += movedB;
        both += movedA && movedB;
    }
    // Twelve frames at interval 2 give six poses each. With no frame shared, the two animators
    // strictly alternate.
    EXPECT_EQ(posedA, 6);
    EXPECT_EQ(posedB, 6);
    EXPECT_EQ(both, 0) << "the two animators pose on the same frames";
    // Time and events do not wait for the pose.
    StepFrames(100);
    // Exact equality is intended: both clocks add up the same steps, and skipping a pose must not
    // change that sum.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, every->GetCurrentAnimatorStateInfo(0).normalizedTime);
    for (const char* e : {"Start", "Mid"}) EXPECT_EQ(probe->Count(e), everyProbe->Count(e)) << e;
    // Keeps the comparison above from passing with no events on either side. After 114 frames,
    // about 1.9 s, Mid has been due twice.
    EXPECT_GE(probe->Count("Mid"), 1);

    // Culled, then seen: posed at once, whatever the beat.
    a->SetCullingMode(AnimatorCullingMode::CullUpdateTransforms);
    // The leg is seen again 4 frames into the first round and 5 frames after that in the second.
    // One return therefore falls on a frame that interval 2 alone would skip.
    for (int offBeat : {0, 1}) {
        a->SetRenderersVisible(false);
        StepFrames(3 + offBeat);
        EXPECT_FALSE(a->posed());
        a->SetRenderersVisible(true);
        StepFrames(1);
        EXPECT_TRUE(a->posed()) << offBeat;
    }

    // Impossible intervals are clamped, with one line.
    a->SetPoseInterval(0);
    EXPECT_EQ(a->poseInterval(), 1);
    a->SetPoseInterval(9);
    EXPECT_EQ(a->poseInterval(), Animator::kMaxPoseInterval);
    // Two calls were clamped but only one line may appear. Filtering on the text keeps unrelated
    // warnings out of the count.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("pose interval") != std::string::npos; }),
              1);
}

// Hit lasts 0.5 s with Impact at 0.25 s, then exits to Idle, so two seconds hold one full visit.
// If the trigger were not consumed, the "any" transition would fire again from Idle and raise the
// count. The second trigger checks that entering Hit again makes its event due again.
TEST_F(AnimTest, NonLoopingEventFiresOnceAndAgainOnReentry) {
    Animator* a = MakeModel(R"({
      "clips": {"Hit": {"length": 0.5, "events": [{"time": 0.25, "function": "Impact"}]},
                "Idle": {"length": 1, "loop": true}},
      "parameters": [{"name": "hit", "type": "trigger"}],
      "layers": [{"name": "Base", "default": "Idle", "states": [{"name": "Idle", "clip": "Idle"},
                                                               {"name": "Hit", "clip": "Hit"}],
                  "transitions": [{"from": "any", "to": "Hit", "duration": 0, "conditions": [["hit"]]},
                                  {"from": "Hit", "to": "Idle", "exitTime": 1, "duration": 0}]}]})");
    auto* probe = model->AddComponent<EventProbe>(std::vector<std::string>{"Impact"});
    a->SetTrigger("hit");
    StepSeconds(2.0);
    EXPECT_EQ(probe->Count("Impact"), 1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    a->SetTrigger("hit");
    StepSeconds(2.0);
    EXPECT_EQ(probe->Count("Impact"), 2);
}

// Both transitions test the same trigger. If A to B left it set, ten frames would be plenty to run
// on into C, so stopping in B shows that the first transition used it up.
TEST_F(AnimTest, TriggerIsConsumedByOneTransition) {
    Animator* a = MakeModel(R"({
      "clips": {"A": {"length": 1, "loop": true}},
      "parameters": [{"name": "go", "type": "trigger"}],
      "layers": [{"name": "Base", "states": [{"name": "A", "clip": "A"}, {"name": "B", "clip": "A"},
                                             {"name": "C", "clip": "A"}],
                  "transitions": [{"from": "A", "to": "B", "duration": 0, "conditions": [["go"]]},
                                  {"from": "B", "to": "C", "duration": 0, "conditions": [["go"]]}]}]})");
    a->SetTrigger("go");
    EXPECT_TRUE(a->GetBool("go"));
    StepFrames(10);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_FALSE(a->GetBool("go"));
    a->SetTrigger("go");
    // One frame is enough because the transition has zero duration.
    StepFrames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("C"));
    // Nothing tests it in C: it stays set until something does.
    a->SetTrigger("go");
    StepFrames(5);
    EXPECT_TRUE(a->GetBool("go"));
}

TEST_F(AnimTest, AnyStateTransitionDoesNotRestartItsOwnState) {
    Animator* a = MakeModel(R"({
      "clips": {"A": {"length": 1, "loop": true}, "Die": {"length": 1}},
      "parameters": [{"name": "dead", "type": "bool"}],
      "layers": [{"name": "Base", "states": [{"name": "A", "clip": "A"}, {"name": "Dying", "clip": "Die"}],
                  "transitions": [{"from": "any", "to": "Dying", "duration": 0, "conditions": [["dead", "true"]]}]}]})");
    a->SetBool("dead", true);
    // The bool stays true, so the "any" condition holds on each of these frames. Restarting Dying
    // each time would pin its time near 0; played through, it reaches about 0.5, and the 0.4 below
    // leaves room for the frame of entry.
    StepSeconds(0.5);
    auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Dying"));
    EXPECT_GT(info.normalizedTime, 0.4f);
}

// Two clips holding the leg at y 0 and y 1; Low lasts 2 s.
constexpr const char* kTwoPoses = R"({
  "clips": {"Low": {"length": 2, "loop": true, "tracks": [{"bone": "Leg", "position": [[0, 0,0,0]]}]},
            "High": {"length": 1, "loop": true, "tracks": [{"bone": "Leg", "position": [[0, 0,1,0]]}]}},
  "layers": [{"name": "Base", "states": [{"name": "Low", "clip": "Low"}, {"name": "High", "clip": "High"}]}]
})";

// The two clips hold the leg at 0 and 1, so its height is the blend weight of High.
TEST_F(AnimTest, CrossFadeBlendsOverTheNormalisedTime) {
    Animator* a = MakeModel(kTwoPoses);
    StepFrames(3);
    // A quarter of Low's 2 s: the blend lasts 0.5 s = 30 frames.
    a->CrossFade("High", 0.25f);
    // The frames add up to 6, 15, 24 and 30 of the 30-frame blend, giving weights 0.2, 0.5, 0.8
    // and 1. On the last step the transition must already be over.
    struct {
        int frames;
        float y;
        bool inTransition;
    } const kSteps[] = {{6, 0.2f, true}, {9, 0.5f, true}, {9, 0.8f, true}, {6, 1.f, false}};
    for (const auto& s : kSteps) {
        StepFrames(s.frames);
        EXPECT_NEAR(leg->localPosition().y, s.y, 1e-3f);
        EXPECT_EQ(a->IsInTransition(0), s.inTransition);
        // Until the fade ends, the state being left remains the current one and the target is
        // reported as next. IsName accepts a bare state name as well as one prefixed with its
        // layer.
        if (s.inTransition) {
            EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Low"));
            EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Base.High"));
        }
    }
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("High"));

    // A fade that interrupts a fade starts from the pose shown, not from a state.
    a->CrossFadeInFixedTime("Low", 0.5f);
    // The fixed-time call takes seconds, so this fade is 30 frames whatever Low's length, and 15
    // frames is its midpoint.
    StepFrames(15);
    ASSERT_NEAR(leg->localPosition().y, 0.5f, 1e-3f);
    a->CrossFadeInFixedTime("High", 0.5f);
    StepFrames(1);
    // The new fade runs from the shown 0.5 to High's 1, so one of its 30 frames adds 0.5 / 30,
    // about 0.017. Starting from Low's own pose would give about 0.033 in total instead.
    EXPECT_NEAR(leg->localPosition().y, 0.5f + 0.5f / 30.f, 1e-3f);
}

TEST_F(AnimTest, ClipLengthByName) {
    Animator* a = MakeModel(kTwoPoses);
    EXPECT_FLOAT_EQ(a->GetClipLength("Low"), 2.f);
    EXPECT_FLOAT_EQ(a->GetClipLength("High"), 1.f);
    // A name that no clip has gives 0, so callers can tell it from a real length.
    EXPECT_EQ(a->GetClipLength("Space_Jump"), 0.f);
    EXPECT_EQ(a->GetClipLength(""), 0.f);
    // An Animator with neither a game object nor a controller must answer 0 as well.
    Animator none;
    EXPECT_EQ(none.GetClipLength("Low"), 0.f);
}

// Over moves both bones, but the mask names only Leg. The arm must therefore keep the base layer's
// 1 at each weight and never drift toward Over's 5.
TEST_F(AnimTest, LayerWeightBlendsOnlyTheMaskedBones) {
    Animator* a = MakeModel(R"({
      "clips": {"Base": {"length": 1, "loop": true, "tracks": [{"bone": "Leg", "position": [[0, 0,0,0]]},
                                                               {"bone": "Arm", "position": [[0, 0,1,0]]}]},
                "Over": {"length": 1, "loop": true, "tracks": [{"bone": "Leg", "position": [[0, 0,2,0]]},
                                                               {"bone": "Arm", "position": [[0, 0,5,0]]}]}},
      "layers": [{"name": "Base", "states": [{"name": "Base", "clip": "Base"}]},
                 {"name": "Lower", "weight": 0, "mask": ["Leg"],
                  "states": [{"name": "Over", "clip": "Over"}, {"name": "Empty"}]}]})");
    EXPECT_EQ(a->GetLayerIndex("Lower"), 1);
    for (float w : {0.f, 0.25f, 1.f}) {
        a->SetLayerWeight(1, w);
        StepFrames(1);
        EXPECT_FLOAT_EQ(a->GetLayerWeight(1), w);
        // The leg blends from the base 0 to Over's 2, so weight 0.25 gives 0.5.
        EXPECT_NEAR(leg->localPosition().y, 2.f * w, 1e-5f);
        EXPECT_NEAR(arm->localPosition().y, 1.f, 1e-5f);
    }
    // Weights above 1 are clamped, which also leaves the layer at full strength for the
    // empty-state check that follows.
    a->SetLayerWeight(1, 3.f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1.f);
    // An empty state on the upper layer lets the base pose through even at full weight.
    a->Play("Empty", 1);
    StepFrames(1);
    EXPECT_NEAR(leg->localPosition().y, 0.f, 1e-5f);
}

// At speed 2 the one-second Jump takes 0.5 s, and the reported length includes that scaling. After
// 0.45 s the playhead is at about 0.9, short of the exit time of 1; after 0.55 s it has passed it.
TEST_F(AnimTest, ExitTimeWaitsForTheClipAndSpeedScalesIt) {
    Animator* a = MakeModel(R"({
      "clips": {"Jump": {"length": 1}, "Fly": {"length": 1, "loop": true}},
      "parameters": [{"name": "speed", "type": "float", "default": 2}],
      "layers": [{"name": "Base", "states": [{"name": "Jump", "clip": "Jump", "speedParameter": "speed"},
                                             {"name": "Fly", "clip": "Fly"}],
                  "transitions": [{"from": "Jump", "to": "Fly", "exitTime": 1, "duration": 0}]}]})");
    StepSeconds(0.45);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, 0.5f, 1e-5f);
    StepSeconds(0.1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Fly"));
}

// The motions are listed with the higher threshold first, so the blend may not rely on the order
// in the JSON.
TEST_F(AnimTest, BlendFollowsItsParameter) {
    Animator* a = MakeModel(R"({
      "clips": {"Up": {"length": 1, "loop": true, "tracks": [{"bone": "Leg", "position": [[0, 0,0,0]]}]},
                "Down": {"length": 1, "loop": true, "tracks": [{"bone": "Leg", "position": [[0, 0,-4,0]]}]}},
      "parameters": [{"name": "input", "type": "float"}],
      "layers": [{"name": "Base", "states": [{"name": "Flight", "blend": {"parameter": "input",
                  "motions": [{"clip": "Down", "threshold": 3.14159}, {"clip": "Up", "threshold": 0}]}}]}]})");
    // 1.570795 is halfway between the thresholds 0 and 3.14159, giving half of -4. The inputs -1
    // and 9 lie outside the range and must hold the nearest motion instead of extrapolating.
    for (auto [input, y] : {std::pair{-1.f, 0.f}, {1.570795f, -2.f}, {3.14159f, -4.f}, {9.f, -4.f}}) {
        a->SetFloat("input", input);
        StepFrames(1);
        EXPECT_NEAR(leg->localPosition().y, y, 1e-4f);
    }
}

TEST_F(AnimTest, UnanimatedChannelsReturnToRest) {
    Animator* a = MakeModel(R"({
      "clips": {"Wave": {"length": 1, "loop": true, "tracks": [{"bone": "Arm", "rotation": [[0, 0,0,90]]}]},
                "Still": {"length": 1, "loop": true}},
      "layers": [{"name": "Base", "states": [{"name": "Wave", "clip": "Wave"}, {"name": "Still", "clip": "Still"}]}]})");
    // Read before the first step, while the arm still has the rotation it was created with.
    const Quat rest = arm->localRotation();
    StepFrames(1);
    EXPECT_GT(math::Angle(arm->localRotation(), rest), 89.f);
    // Still has no tracks, so no key can undo the 90 degrees that Wave applied. The animator
    // itself has to put back the rest rotation, and Play switches without a fade, so one frame
    // must be enough.
    a->Play("Still");
    StepFrames(1);
    EXPECT_LT(math::Angle(arm->localRotation(), rest), 1e-3f);
}

// Handlers may do anything to the animator that called them.
class Saboteur : public Behaviour {
public:
    void Awake() override {
        AddMessageHandler("Start", [this] {
            // Only the first Start drops the controller. Once the test attaches it again, Start
            // fires anew and playback has to get past it to reach Mid.
            if (dropped) return;
            dropped = true;
            // This runs while the animator is still delivering its events, so the delivery must
            // survive losing the controller that defines them.
            gameObject()->GetComponent<Animator>()->SetController(nullptr);
        });
        AddMessageHandler("Mid", [this] { gameObject()->SetActive(false); });
    }
    bool dropped = false;
};

TEST_F(AnimTest, HandlersMayDropTheControllerOrDeactivateTheObject) {
    Animator* a = MakeModel(kLoop);
    model->AddComponent<Saboteur>();
    // Start is due at time 0, so the controller is gone within these frames.
    StepFrames(2);
    EXPECT_EQ(a->controller(), nullptr);
    // The fixture's shared pointer kept the controller alive after the animator let go of it, so
    // it can be attached again.
    a->SetController(controller);
    // One second takes the playhead past Mid at 0.5, whose handler deactivates the object.
    StepSeconds(1.0);
    EXPECT_FALSE(model->activeInHierarchy());
    auto* sys = runtime().GetSystem<AnimatorSystem>();
    ASSERT_NE(sys, nullptr);
    // Deactivating the object must also take its animator out of the system's count, even when
    // that happens inside one of its own events.
    EXPECT_EQ(sys->Count(), 0u);
    // Destroying an object whose animator has already left the system must work too, and the
    // frames after it would show any leftover reference.
    Destroy(model);
    StepFrames(2);
}

TEST_F(AnimTest, UnknownNamesWarnOnceAndChangeNothing) {
    std::vector<std::string> warnings;
    // Installed before MakeModel so that a warning raised while building the model would be
    // counted as well. Other log levels are dropped.
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    Animator* a = MakeModel(kTwoPoses);
    // Repeating the calls is the point: nine bad calls of three kinds may log only one line per
    // kind.
    for (int i = 0; i < 3; ++i) {
        a->SetBool("isRun", true);
        a->CrossFade("Nowhere", 0.2f);
        // The controller has a single layer, so index 4 is out of range.
        a->SetLayerWeight(4, 1.f);
    }
    StepFrames(2);
    EXPECT_FALSE(a->GetBool("isRun"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Low"));
    // The GetBool above asks for the same unknown name as SetBool and must not add a fourth line.
    EXPECT_EQ(warnings.size(), 3u);
}

}  // namespace
}  // namespace engine
