// Weak targets, kills from callbacks, kill by target and id, recycled handles.
#include <string>
#include <vector>

#include "TweenTestFixture.h"
#include "platform/scene/Behaviour.h"

namespace engine::test {
namespace {

// The object is destroyed while four tweens or sequences still involve it: a plain tween, a
// sequence that has it as target, a nested tween, and neighbours on another object that must carry
// on.
TEST_F(TweenTest, DestroyedTargetMidTweenDiesQuietly) {
    GameObject* go = GameObject::Create("doomed");
    Transform* t = go->transform();
    Transform* other = MakeTransform("other");
    // Update, complete, kill and sequence callbacks all add to this one counter, so the exact
    // total checked at the end rules out a kill or complete callback for the dead target.
    int calls = 0;
    Tween move =
        Tweens::MoveX(t, 5.f, 1.f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] {
            ++calls;
        });
    Sequence seq = Tweens::NewSequence(go);
    seq.Append(Tweens::Scale(t, 2.f, 1.f)).AppendCallback([&] { ++calls; });
    Tween survivor = Tweens::MoveX(other, 5.f, 1.f);
    // A sequence without a target keeps playing; its nested tween on the dead object just stops.
    Sequence shared = Tweens::NewSequence();
    // Both halves run side by side for 0.5 s. In the 71 frames stepped here the half on `other`
    // must still reach y = 1, although the half on t loses its target after 11 frames.
    shared.Append(Tweens::MoveY(t, 1.f, 0.5f)).Join(Tweens::MoveY(other, 1.f, 0.5f));
    StepFrames(10);
    const int before = calls;
    Destroy(go);
    StepFrames(1);  // the object is freed at the end of this frame
    StepFrames(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(calls, before + 1);  // only the update of the frame it was still alive
    EXPECT_EQ(other->position().x, 5.f);
    EXPECT_EQ(other->position().y, 1.f);
    EXPECT_FALSE(survivor.IsActive());
    EXPECT_FALSE(shared.IsActive());
    EXPECT_TRUE(errors.empty());
}

// The object stays alive here and only its generation changes, so a tween that checked for
// destruction alone would go on moving it.
TEST_F(TweenTest, RecycledTargetEndsTheTweenOfItsOldLife) {
    GameObject* go = GameObject::Create("pooled");
    Tween t = Tweens::MoveX(go->transform(), 5.f, 1.f);
    StepFrames(5);
    go->transform()->BumpGeneration();  // what a pool does when it lends the object again
    // Read after the bump and before the next frame, so a single further write by the old tween
    // would break the equality below.
    const float x = go->transform()->position().x;
    StepFrames(5);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(go->transform()->position().x, x);
}

TEST_F(TweenTest, LinkEndsATweenWithItsOwner) {
    Transform* t = MakeTransform();
    GameObject* owner = GameObject::Create("owner");
    int completes = 0;
    // The tween's target and its owner are different objects. Only the link can end it, since t
    // itself survives.
    Tween tw = Tweens::MoveX(t, 1.f, 0.5f).SetLink(owner).OnComplete([&] { ++completes; });
    StepFrames(5);
    Destroy(owner);
    // 5 + 40 frames go well past the 30 that the tween needs, so without the link it would have
    // completed and left x at 1.
    StepFrames(40);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_LT(t->position().x, 1.f);
}

TEST_F(TweenTest, CallbackThatKillsItsOwnTween) {
    float v = 0.f;
    int updates = 0, kills = 0;
    // Declared before it is assigned because the update callback captures it by reference and
    // needs the finished handle when it fires.
    Tween self;
    self = Tweens::Float(nullptr, 0.f, 1.f, 1.f, [&](float x) { v = x; })
               .SetEase(Ease::Linear)
               .OnUpdate([&] {
                   // The setter has already run when this callback fires, so v keeps the value of
                   // the tenth frame, 10/60. The kill must stop further updates and report itself
                   // once.
                   if (++updates == 10) self.Kill();
               })
               .OnKill([&] { ++kills; });
    float other = 0.f;
    // Started after the tween that kills itself, so it shows that the rest of the update still
    // runs: after 30 frames it stands at 30/60 = 0.5.
    Tweens::Float(nullptr, 0.f, 1.f, 1.f, [&](float x) { other = x; }).SetEase(Ease::Linear);
    StepFrames(30);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(kills, 1);
    EXPECT_NEAR(v, 10.f / 60.f, 1e-4f);
    EXPECT_NEAR(other, 0.5f, 1e-4f);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, CallbacksKillOthersAndStartNewOnesDuringAnUpdate) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    Transform* c = MakeTransform("c");
    Tween later;
    std::vector<Tween> started;
    // Completes in frame 30, with `later` and the second tween on b still waiting for their turn
    // in the same update.
    Tweens::MoveX(a, 1.f, 0.5f).OnComplete([&] {
        later.Kill();  // not yet updated this frame
        Tweens::Kill(b);
        // A hundred tweens are added while the update is still running, and KillAll ends them
        // before they get a turn, which is why c's y stays 0.
        for (int k = 0; k < 100; ++k) started.push_back(Tweens::MoveY(c, 1.f, 0.1f).SetId("burst"));
        Tweens::KillAll();  // kills the new ones too, while still inside the update
        // Created after KillAll, so it is the one tween left. It gets its first step in frame 31
        // and reaches z = 2 in frame 60.
        started.push_back(Tweens::MoveZ(c, 2.f, 0.5f).SetEase(Ease::Linear));
    });
    later = Tweens::MoveX(b, 1.f, 1.f);
    Tweens::MoveY(b, 1.f, 1.f);
    StepFrames(30);
    EXPECT_FALSE(later.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(b));
    EXPECT_FALSE(Tweens::IsTweening("burst"));
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    StepFrames(30);
    EXPECT_EQ(c->position().z, 2.f);
    EXPECT_EQ(c->position().y, 0.f);
}

// Five items overlap by target and id: 41 is shared by a's scale and b's move, while a also has a
// move and a sequence. Each kill returns how many it ended, 2 + 2 + 1, so nothing is counted
// twice.
TEST_F(TweenTest, KillByTargetAndById) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    Tweens::MoveX(a, 1.f, 1.f);
    Tweens::Scale(a, 2.f, 1.f).SetId(41);
    Tween bMove = Tweens::MoveX(b, 1.f, 1.f).SetId(41);
    Tween bScale = Tweens::Scale(b, 2.f, 1.f).SetId("pulse");
    Sequence owned = Tweens::NewSequence(a);
    owned.AppendInterval(1.f);
    StepFrames(1);
    EXPECT_EQ(Tweens::Kill(41), 2);
    EXPECT_FALSE(bMove.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::Kill(a), 2);  // its move and the sequence it owns
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(bScale.IsActive());
    EXPECT_EQ(Tweens::Kill("pulse", true), 1);  // completes first
    ExpectVec(b->localScale(), Vec3(2.f), 0.f);
    // The cast makes the argument an Object pointer, so this asks for a kill by target and not by
    // id.
    EXPECT_EQ(Tweens::Kill(static_cast<Object*>(nullptr)), 0);  // never "everything without a target"
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Each control returns the number of tweens it reached. The ten paused frames do not count: 30 +
// 15 played frames give x = 0.75. Restart and Complete write the position at once, with no frame
// in between.
TEST_F(TweenTest, ControlsByTargetAndId) {
    Transform* a = MakeTransform("a");
    Tween t = Tweens::MoveX(a, 1.f, 1.f).SetEase(Ease::Linear).SetId("walk");
    StepFrames(30);
    EXPECT_EQ(Tweens::Pause(a), 1);
    StepFrames(10);
    EXPECT_NEAR(a->position().x, 0.5f, 1e-4f);
    EXPECT_EQ(Tweens::Play("walk"), 1);
    StepFrames(15);
    EXPECT_NEAR(a->position().x, 0.75f, 1e-4f);
    EXPECT_EQ(Tweens::Restart(a), 1);
    EXPECT_EQ(a->position().x, 0.f);
    EXPECT_EQ(Tweens::Complete("walk"), 1);
    EXPECT_EQ(a->position().x, 1.f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, OldHandleNeverReachesTheTweenInItsSlot) {
    Transform* a = MakeTransform("a");
    Tween old = Tweens::MoveX(a, 1.f, 0.1f);
    // 0.1 s is six frames, so after ten the tween has ended and its slot is free for the next one.
    StepFrames(10);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Tweens::MoveY(a, 1.f, 1.f);
    // The test depends on this reuse: if the slots differed, the calls on the old handle below
    // would prove nothing.
    EXPECT_EQ(fresh.Slot(), old.Slot());  // same pooled record
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(TweenTest, HandlesBelongToTheRuntimeThatMadeThem) {
    Tween t = Tweens::MoveX(MakeTransform(), 1.f, 1.f);
    Tween mine;
    {
        // Becomes the current runtime while it lives. The static Tweens calls follow the current
        // runtime, whereas a handle keeps to the one that made it.
        Runtime other;
        mine = Tweens::MoveX(GameObject::Create("x")->transform(), 1.f, 1.f);
        EXPECT_TRUE(t.IsActive());  // still the fixture's tween, whichever runtime is current
        EXPECT_TRUE(mine.IsActive());
        EXPECT_EQ(Tweens::ActiveCount(), 1);  // the controls act on the current runtime
        EXPECT_EQ(mine.Slot(), t.Slot());     // same slot number in another pool
    }
    EXPECT_FALSE(mine.IsActive());  // its runtime is gone
    // t sits in the same slot number of the fixture's runtime, so a handle that remembered only
    // its slot would kill t here.
    mine.Kill();
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, BadInputLogsAndStaysSafe) {
    Tween none = Tweens::Move(nullptr, Vec3(1.f), 1.f);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(errors.size(), 1u);
    none.SetEase(Ease::OutBack).SetLoops(3).Kill();  // every call on an empty handle does nothing
    float v = 0.f;
    // A null target is allowed for Float, which writes through its setter, whereas Move above
    // needs a transform and logs an error.
    Tween negative = Tweens::Float(nullptr, 0.f, 1.f, -2.f, [&](float x) { v = x; });
    StepFrames(1);
    EXPECT_EQ(v, 1.f);  // a negative duration plays as zero
    EXPECT_FALSE(negative.IsActive());
    Transform* still = MakeTransform("still");
    still->SetPosition(Vec3(3.f));
    Tweens::Path(still, {}, 1.f);
    Transform* t = MakeTransform();
    // Zero jumps must still land on the end point, and the path without points above must leave
    // its transform where it is.
    Tweens::Jump(t, Vec3(1.f), 1.f, 0, 0.5f);
    // With no length, endless loops can't use up any time. The tween has to end by itself, or the
    // active count below would not be 0.
    Tweens::To(
        nullptr, [&] { return v; }, [&](float x) { v = x; }, 0.f, 0.f)
        .SetLoops(-1);  // endless, zero long
    StepFrames(60);
    ExpectVec(t->position(), Vec3(1.f), 0.f);
    ExpectVec(still->position(), Vec3(3.f), 0.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, NoRuntimeMeansAnEmptyHandle) {
    // Takes away the fixture's runtime, so starting a tween must log one error and return an empty
    // handle.
    runtime_.reset();
    Tween t = Tweens::Float(nullptr, 0.f, 1.f, 1.f, [](float) {});
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Tweens::KillAll(), 0);
}

// A component that starts tweens on itself and dies mid-way: its callbacks must not run.
class Pulser : public Behaviour {
public:
    int* hits = nullptr;
    void Start() override {
        // The first loop would end at 0.5 s and the delayed call would fire at 0.3 s. Both
        // callbacks use `this`, so neither may run once the component is gone.
        Tweens::Scale(transform(), 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([this] {
            ++*hits;
        });
        Tweens::DelayedCall(this, 0.3f, [this] { ++*hits; });
    }
};

TEST_F(TweenTest, ComponentDestroyedWithRunningLoopsAndDelayedCalls) {
    int hits = 0;
    auto* p = GameObject::Create("pulser")->AddComponent<Pulser>();
    // Must be set before a callback fires, since both write through it. The counter lives in the
    // test and so can be read after the component is destroyed.
    p->hits = &hits;
    // 0.2 s is 12 frames, before either callback is due. The 120 frames after the destroy pass
    // both times.
    StepFrames(Frames(0.2));
    Destroy(p->gameObject());
    StepFrames(120);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine::test
