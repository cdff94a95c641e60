// Sequence layout and playback: insert timing, callbacks at times, loops, nesting.
#include <string>
#include <vector>

#include "TweenTestFixture.h"

namespace engine::test {
namespace {

// The inserted shrink outlasts the jump, so it decides when the sequence ends: max(0.5, 0.4 + 0.2)
// = 0.6 s, which is 36 frames of 1/60 s.
TEST_F(TweenTest, JumpWithInsertedShrinkEndsInvisibleAtSixTenths) {
    Transform* player = MakeTransform("player");
    const Vec3 rocket{4.f, 0.f, 2.f};
    int completes = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Jump(player, rocket, 1.5f, 1, 0.5f))
        .Insert(0.4f, Tweens::Scale(player, 0.f, 0.2f))
        .OnComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(s.Duration(), 0.6f);
    StepFrames(Frames(0.2));
    EXPECT_GT(player->position().y, 1.f);  // mid-hop
    // The shrink waits for its insert time, so the scale is still untouched at 0.2 s.
    ExpectVec(player->localScale(), Vec3(1.f));
    StepFrames(Frames(0.3));  // 0.5 s: landed, shrinking since 0.4 s
    ExpectVec(player->position(), rocket);
    EXPECT_LT(player->localScale().x, 0.9f);
    EXPECT_GT(player->localScale().x, 0.f);
    // 12 + 18 + 5 frames make 35, one short of the end. This pins completion to frame 36 and not
    // merely to some frame near it.
    StepFrames(Frames(0.1) - 1);
    EXPECT_EQ(completes, 0);
    StepFrames(1);  // 0.6 s
    EXPECT_EQ(completes, 1);
    // Zero tolerance: the last update must write the end value itself, not a scale that is nearly
    // zero.
    ExpectVec(player->localScale(), Vec3(0.f), 0.f);
    EXPECT_FALSE(s.IsActive());
}

// One row of the callback table: where the callback sits in a one second sequence, and which clock
// drives that sequence.
struct CallbackCase {
    const char* name;
    UpdateMode mode;
    float at;
    // At 60 frames a second 0.5 s is reached by update 30, so 29 come before it. Fixed steps run
    // at 50 a second, so there 0.5 s is step 25 and the count is 24.
    int updatesBefore;  // updates that must not cross it
};

class SequenceCallbacks : public TweenTest, public ::testing::WithParamInterface<CallbackCase> {};

// The callback records the counter while its update is still running, and the counter moves on
// only after StepFrames returns. The stored number is therefore how many updates had finished
// before the one that fired.
TEST_P(SequenceCallbacks, FireOnceInTheUpdateThatCrossesTheirTime) {
    const CallbackCase& c = GetParam();
    std::vector<int> firedAtUpdate;  // updates completed before the one that fired
    int update = 0;
    Sequence s = Tweens::NewSequence();
    // The run below lasts 90 frames, or 1.5 s, against a sequence of 1 s, so a callback that fired
    // again at or after the end would be recorded too.
    s.AppendInterval(1.f).InsertCallback(c.at, [&] { firedAtUpdate.push_back(update); }).SetUpdate(c.mode);
    // Count updates of the sequence's own clock (frames, or fixed steps).
    for (int f = 0; f < 90; ++f) {
        const double before = Time::fixedTime();
        StepFrames(1);
        // A 1/60 s frame holds either no fixed step or one of 1/50 s. The time difference times 50
        // gives that count, and adding 0.5 before the cast rounds it, so 0.9999 counts as 1.
        if (c.mode == UpdateMode::Fixed)
            update += static_cast<int>((Time::fixedTime() - before) * 50.0 + 0.5);
        else
            ++update;
    }
    // This has to be an assert, since the next line reads element 0 and an empty list would be
    // read out of bounds.
    ASSERT_EQ(firedAtUpdate.size(), 1u);
    EXPECT_EQ(firedAtUpdate[0], c.updatesBefore);
}

// The rows cover both edges: a callback at 0 waits for the first update, and one at 1 s still
// fires in the update that ends the sequence. The names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SequenceCallbacks,
                         ::testing::Values(CallbackCase{"at_zero", UpdateMode::Scaled, 0.f, 0},
                                           CallbackCase{"half_second", UpdateMode::Scaled, 0.5f, 29},
                                           CallbackCase{"point_four", UpdateMode::Scaled, 0.4f, 23},
                                           CallbackCase{"at_end", UpdateMode::Scaled, 1.f, 59},
                                           CallbackCase{"fixed_point_four", UpdateMode::Fixed, 0.4f, 19},
                                           CallbackCase{"fixed_half", UpdateMode::Fixed, 0.5f, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

// Before the prepend, a and b start at 0, the gap runs from 0.5 to 0.75 and c ends at 1.25.
// PrependInterval then moves all of it by 0.25, and the callback appended last sits at 1.5.
TEST_F(TweenTest, SequencePlacementAppendJoinPrependInterval) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    Transform* c = MakeTransform("c");
    std::vector<std::string> order;
    Sequence s = Tweens::NewSequence();
    s.Append(
         Tweens::MoveX(a, 1.f, 0.5f).OnStart([&] { order.push_back("a"); }))  // 0.25 .. 0.75 after prepend
        .Join(Tweens::MoveX(b, 1.f, 0.25f).OnStart([&] { order.push_back("b"); }))   // with a
        .AppendInterval(0.25f)                                                       // 0.75 .. 1.0
        .Append(Tweens::MoveX(c, 1.f, 0.5f).OnStart([&] { order.push_back("c"); }))  // 1.0 .. 1.5
        .PrependInterval(0.25f)
        .AppendCallback([&] { order.push_back("end"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    // 14 frames stay just short of 0.25 s, so neither OnStart may have run; frame 15 starts both
    // children, in the order they were added.
    StepFrames(Frames(0.25) - 1);
    EXPECT_TRUE(order.empty());
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    StepFrames(Frames(0.25));  // 0.5 s: b done, a half way
    EXPECT_EQ(b->position().x, 1.f);
    EXPECT_NEAR(a->position().x, 0.75f, 1e-4f);  // OutQuad at 0.5
    StepFrames(Frames(0.5));                     // 1.0 s: c starts
    EXPECT_EQ(a->position().x, 1.f);
    // The update that reaches 1.0 s both finishes the gap and starts c.
    EXPECT_EQ(order.back(), "c");
    StepFrames(Frames(0.5));
    EXPECT_EQ(c->position().x, 1.f);
    EXPECT_EQ(order.back(), "end");
}

// Prepend makes room at the front: a moves from 0 .. 0.5 to 0.5 .. 1.0, and b takes its old place.
TEST_F(TweenTest, PrependPushesEverythingLater) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(a, 1.f, 0.5f).SetEase(Ease::Linear)).Prepend(Tweens::MoveX(b, 1.f, 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    StepFrames(Frames(0.5));
    EXPECT_EQ(b->position().x, 1.f);
    // The update that ends b is also where a begins, so a has not moved yet.
    EXPECT_NEAR(a->position().x, 0.f, 1e-6f);
    StepFrames(Frames(0.25));
    EXPECT_NEAR(a->position().x, 0.5f, 1e-4f);
}

// Four yoyo loops of 0.5 s take 120 frames, stepped as 30 + 15 + 15 + 60. The turning points at
// frames 30 and 60 are compared exactly, since a pass must end on its end value before the next
// one starts.
TEST_F(TweenTest, SequenceLoopsRestartAndYoyoReplayChildrenAndCallbacks) {
    Transform* t = MakeTransform();
    int crossings = 0, steps = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(t, 2.f, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, [&] { ++crossings; })
        .SetLoops(4, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; });
    StepFrames(30);
    EXPECT_EQ(t->position().x, 2.f);
    StepFrames(15);  // back half way
    EXPECT_NEAR(t->position().x, 1.f, 1e-4f);
    StepFrames(15);
    EXPECT_EQ(t->position().x, 0.f);
    StepFrames(60);
    EXPECT_EQ(crossings, 4);  // once per loop, either direction
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(s.IsActive());

    // Restart loops: the child reads its start once and replays from it.
    Transform* u = MakeTransform("u");
    int crossed = 0;
    Sequence r = Tweens::NewSequence();
    r.Append(Tweens::MoveX(u, 1.f, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.f, [&] { ++crossed; })
        .SetLoops(3, LoopType::Restart);
    // 40 frames are one loop of 30 plus 10 of the next, and 10 / 30 is the third expected here.
    StepFrames(40);  // second loop, 1/3 in
    EXPECT_NEAR(u->position().x, 1.f / 3.f, 1e-4f);
    StepFrames(50);
    EXPECT_EQ(u->position().x, 1.f);
    // The callback at 0 fires at the start of each loop. The end of the third loop is not a fourth
    // start.
    EXPECT_EQ(crossed, 3);
}

// Each loop adds the distance of the one before: 0 to 1, 1 to 2, 2 to 3. After 45 frames the
// second loop is half done, hence 1.5.
TEST_F(TweenTest, IncrementalSequenceLoopsContinueFromTheLastEnd) {
    Transform* t = MakeTransform();
    Tweens::NewSequence()
        .Append(Tweens::MoveX(t, 1.f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(3, LoopType::Incremental);
    StepFrames(45);
    EXPECT_NEAR(t->position().x, 1.5f, 1e-4f);
    StepFrames(45);
    EXPECT_NEAR(t->position().x, 3.f, 1e-4f);
}

TEST_F(TweenTest, NestedSequencesAndSequenceEase) {
    Transform* t = MakeTransform();
    Sequence inner = Tweens::NewSequence();
    inner.Append(Tweens::MoveX(t, 1.f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::MoveY(t, 1.f, 0.5f).SetEase(Ease::Linear));
    // The loops are set before nesting, so the outer sequence lays out 2 s for inner, from 0.5 to
    // 2.5.
    inner.SetLoops(2, LoopType::Yoyo);
    Sequence outer = Tweens::NewSequence();
    outer.AppendInterval(0.5f).Append(inner).Append(Tweens::MoveZ(t, 1.f, 0.5f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(outer.Duration(), 3.f);  // 0.5 + two loops of 1 + 0.5
    EXPECT_TRUE(inner.IsNested());
    StepFrames(Frames(1.5));  // inner's first loop done
    ExpectVec(t->position(), {1.f, 1.f, 0.f});
    StepFrames(Frames(0.75));  // playing back: Y undone, X half undone
    ExpectVec(t->position(), {0.5f, 0.f, 0.f});
    StepFrames(Frames(0.25));
    ExpectVec(t->position(), {0.f, 0.f, 0.f});
    StepFrames(Frames(0.5));
    ExpectVec(t->position(), {0.f, 0.f, 1.f});

    // A sequence's own ease bends its timeline.
    Transform* e = MakeTransform("e");
    // The ease bends the sequence's time before the child sees it: half way, InQuad gives 0.5 *
    // 0.5 = 0.25, and the linear child shows just that.
    Tweens::NewSequence().Append(Tweens::MoveX(e, 1.f, 1.f).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    StepFrames(30);
    EXPECT_NEAR(e->position().x, 0.25f, 1e-3f);
}

TEST_F(TweenTest, SequenceRefusesChangesOnceStartedAndBadItems) {
    Transform* t = MakeTransform();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(t, 1.f, 0.5f));
    Tween running = Tweens::MoveY(t, 1.f, 1.f);
    // One step is enough to count as started, both for the sequence and for the separate tween
    // used below.
    StepFrames(1);
    s.Append(Tweens::MoveZ(t, 1.f, 0.5f));  // too late: refused, and the tween plays on its own
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Sequence other = Tweens::NewSequence();
    other.Append(running);  // already running
    other.Append(other);    // itself
    other.Append(Tween());  // empty handle
    // None of the three refused items may leave a gap behind, so the length stays 0.
    EXPECT_FLOAT_EQ(other.Duration(), 0.f);
    EXPECT_FALSE(running.IsNested());
    Tween forever = Tweens::MoveZ(t, 3.f, 0.5f).SetLoops(-1);
    other.Append(forever);  // endless loops inside a sequence play once
    EXPECT_FLOAT_EQ(other.Duration(), 0.5f);
}

}  // namespace
}  // namespace engine::test
