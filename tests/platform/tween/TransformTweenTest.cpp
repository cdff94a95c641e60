// The transform kinds: rotations with their modes, look-at, jump, punch, shake, path.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TweenTestFixture.h"
#include "support/AllocationWindow.h"

namespace engine::test {
namespace {

// 720 degrees in 2 s is 360 a second, so the checks at 0.25, 0.75 and 1.25 s fall on 90, 270 and
// 450 degrees. A shortest way turn would not move at all here, because 720 degrees is the same
// orientation as the start.
TEST_F(TweenTest, FullAngleRotationTurnsPast360Degrees) {
    Transform* t = MakeTransform();
    Tweens::RotateLocal(t, {0.f, 720.f, 0.f}, 2.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    StepFrames(Frames(0.25));  // 90 degrees: +Z turned to +X
    ExpectVec(t->forward(), math::Right, 1e-3f);
    StepFrames(Frames(0.5));  // 270
    ExpectVec(t->forward(), math::Left, 1e-3f);
    StepFrames(Frames(0.5));  // 450: second turn
    ExpectVec(t->forward(), math::Right, 1e-3f);
    StepFrames(Frames(0.75));
    // Compared as an angle between orientations, since two full turns end on identity.
    EXPECT_LT(math::Angle(t->localRotation(), math::Identity), 0.01f);

    // Relative full turn from any start: half way faces the other way.
    Transform* u = MakeTransform("u");
    u->SetLocalEulerAngles({0.f, 30.f, 0.f});
    Tweens::RotateLocal(u, {0.f, 360.f, 0.f}, 1.f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear);
    StepFrames(30);
    // The end is 30 + 360 = 390 degrees, so half way is 30 + 180 = 210. At the end 390 reads back
    // as 30.
    EXPECT_NEAR(u->localEulerAngles().y, 210.f, 0.05f);
    StepFrames(30);
    EXPECT_NEAR(u->localEulerAngles().y, 30.f, 0.05f);
}

// From 0 to 350 the short way is 10 degrees backwards. Half of that is -5, which reads as 355; the
// long way would show 175.
TEST_F(TweenTest, FastRotationTakesTheShortestWay) {
    Transform* t = MakeTransform();
    Tweens::Rotate(t, {0.f, 350.f, 0.f}, 1.f).SetEase(Ease::Linear);
    StepFrames(30);
    EXPECT_NEAR(t->eulerAngles().y, 355.f, 0.05f);
}

TEST_F(TweenTest, AxisAddRotatesAboutLocalOrWorldAxes) {
    Transform* local = MakeTransform("local");
    Transform* world = MakeTransform("world");
    // The tilt about X is what tells the modes apart: it turns the local Y axis onto world Z. From
    // an unrotated start both tweens would end alike.
    const Quat start = math::Euler(90.f, 0.f, 0.f);
    local->SetRotation(start);
    world->SetRotation(start);
    Tweens::Rotate(local, {0.f, 90.f, 0.f}, 0.5f, RotateMode::LocalAxisAdd);
    Tweens::Rotate(world, {0.f, 90.f, 0.f}, 0.5f, RotateMode::WorldAxisAdd);
    StepFrames(30);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    EXPECT_LT(math::Angle(local->rotation(), start * math::Euler(0.f, 90.f, 0.f)), 0.01f);
    EXPECT_LT(math::Angle(world->rotation(), math::Euler(0.f, 90.f, 0.f) * start), 0.01f);
}

TEST_F(TweenTest, LookAtTurnsTowardsThePoint) {
    Transform* t = MakeTransform();
    t->SetPosition({1.f, 0.f, 1.f});
    Tweens::LookAt(t, {1.f, 0.f, 11.f}, 0.25f);  // already +Z: no turn
    // The target is the object's own position, which gives no direction to face. The tween is
    // started and stepped along with the others.
    Tweens::LookAt(MakeTransform("m"), {0.f, 0.f, 0.f}, 0.25f);
    Transform* u = MakeTransform("u");
    // From the origin the point lies along -X, so u has to finish facing left.
    Tweens::LookAt(u, {-10.f, 0.f, 0.f}, 0.25f);
    StepFrames(Frames(0.25));
    ExpectVec(t->forward(), math::Forward, 1e-4f);
    ExpectVec(u->forward(), math::Left, 1e-4f);
}

// Two hops in 1 s take 0.5 s each. With a linear ease the first hop peaks at 0.25 s, at height 2
// and a quarter of the way along, 6 / 4 = 1.5.
TEST_F(TweenTest, JumpHopsAndLandsOnTheEnd) {
    Transform* t = MakeTransform();
    std::vector<float> heights;
    // OnUpdate samples the height in each update, so a dip below the ground between the checked
    // frames is caught as well.
    Tweens::Jump(t, {6.f, 0.f, 0.f}, 2.f, 2, 1.f).SetEase(Ease::Linear).OnUpdate([&] {
        heights.push_back(t->position().y);
    });
    StepFrames(15);  // top of the first hop
    EXPECT_NEAR(t->position().y, 2.f, 1e-3f);
    EXPECT_NEAR(t->position().x, 1.5f, 1e-3f);
    StepFrames(15);  // between hops
    EXPECT_NEAR(t->position().y, 0.f, 1e-3f);
    StepFrames(30);
    ExpectVec(t->position(), {6.f, 0.f, 0.f}, 0.f);
    EXPECT_GE(*std::min_element(heights.begin(), heights.end()), -1e-5f);
}

// Each case starts a tween that must leave the value and return it exactly.
struct ReturnCase {
    // Becomes the suffix of the test name.
    const char* name;
    // Receives a transform that already holds its start values, and must leave exactly one kind of
    // tween running on it.
    std::function<void(Transform*)> start;
};

// Carries the table rows into the fixture, so that each row runs as its own test with a fresh
// runtime.
class ReturnsToStart : public TweenTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnsToStart, ShakeAndPunchEndOnTheStartValue) {
    Transform* t = MakeTransform();
    // The start values are neither zero nor identity, so a tween that writes its bare offset, or
    // returns to a default, is noticed.
    const Vec3 pos{1.f, 2.f, 3.f}, scale{2.f, 2.f, 2.f};
    const Quat rot = math::Euler(10.f, 20.f, 30.f);
    t->SetLocalPosition(pos);
    t->SetLocalScale(scale);
    t->SetLocalRotation(rot);
    GetParam().start(t);
    // The largest departure seen from any start value. Units and degrees are mixed on purpose-free
    // terms: a row moves one of the three, and the total is only held against a small threshold.
    float moved = 0.f;
    // The motion has to be sampled while it plays, since looking at the end alone could not tell a
    // shake from no tween at all.
    for (int f = 0; f < 30; ++f) {
        StepFrames(1);
        moved = std::max({moved, glm::length(t->localPosition() - pos), glm::length(t->localScale() - scale),
                          math::Angle(t->localRotation(), rot)});
    }
    EXPECT_GT(moved, 0.05f);
    // One spare frame past 0.5 s, so rounding in the summed frame times cannot leave the tween a
    // moment short of its end.
    StepFrames(1);
    ExpectVec(t->localPosition(), pos, 1e-6f);
    ExpectVec(t->localScale(), scale, 1e-6f);
    EXPECT_LT(math::Angle(t->localRotation(), rot), 1e-3f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Each row lasts 0.5 s in all, which is what the 30 frame loop expects; the yoyo row gets there
// with two loops of 0.25 s. A longer row would still be running at the final checks.
INSTANTIATE_TEST_SUITE_P(
    Table, ReturnsToStart,
    ::testing::Values(
        ReturnCase{"shake_position", [](Transform* t) { Tweens::ShakePosition(t, 0.5f, 1.f, 10, 90.f); }},
        ReturnCase{
            "shake_position_no_fade",
            [](Transform* t) { Tweens::ShakePosition(t, 0.5f, Vec3(1.f, 0.f, 0.5f), 20, 45.f, false); }},
        ReturnCase{"shake_rotation", [](Transform* t) { Tweens::ShakeRotation(t, 0.5f, 90.f, 10, 90.f); }},
        ReturnCase{"shake_scale", [](Transform* t) { Tweens::ShakeScale(t, 0.5f, 0.5f); }},
        ReturnCase{"punch_position",
                   [](Transform* t) {
                       // Leaves the remaining arguments at their defaults, unlike the scale punch
                       // below, which passes them.
                       Tweens::PunchPosition(t, {0.f, 1.f, 0.f}, 0.5f);
                   }},
        ReturnCase{"punch_scale", [](Transform* t) { Tweens::PunchScale(t, Vec3(0.3f), 0.5f, 5, 0.5f); }},
        ReturnCase{"punch_rotation",
                   [](Transform* t) {
                       Tweens::PunchRotation(t, {0.f, 0.f, 45.f}, 0.5f);
                   }},
        ReturnCase{"shake_yoyo_twice",
                   [](Transform* t) { Tweens::ShakePosition(t, 0.25f, 1.f).SetLoops(2, LoopType::Yoyo); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ShakeIsDeterministicPerSeed) {
    // Captures this for the fixture's frame time. Each call builds its own runtime, and the
    // transform and shake are created after it because rt.Step is what plays them.
    auto run = [this] {
        Runtime rt;  // a second runtime with the same seed replays the same shake
        Transform* t = GameObject::Create("s")->transform();
        Tweens::ShakePosition(t, 0.5f, 1.f);
        std::vector<Vec3> seen;
        // Ten frames cover a third of the 0.5 s shake, so the samples come from its moving part
        // and not from the rest position at the end.
        for (int f = 0; f < 10; ++f) {
            rt.Step(dt);
            seen.push_back(t->localPosition());
        }
        return seen;
    };
    const auto a = run();
    const auto b = run();
    // Zero tolerance: the replay has to match to the last bit, not just look alike.
    for (std::size_t k = 0; k < a.size(); ++k) ExpectVec(a[k], b[k], 0.f);
}

TEST_F(TweenTest, PathPassesThroughItsPointsAndEndsOnTheLast) {
    Transform* t = MakeTransform();
    t->SetPosition({0.f, 0.f, 0.f});
    const std::vector<Vec3> points{{2.f, 1.f, 0.f}, {4.f, 0.f, 2.f}, {6.f, 3.f, 2.f}, {8.f, 0.f, 0.f}};
    Tweens::Path(t, points, 2.f, PathType::CatmullRom, 10).SetEase(Ease::Linear);
    // Starts far above any real distance, so the first frame replaces it.
    std::vector<float> nearest(points.size(), 1e9f);
    Vec3 prev = t->position();
    // The straight legs add up to about 13 units, so 120 frames average a little over 0.108 each.
    // The limit of 0.2 leaves room for the curve's extra length but not for a rush through one
    // leg.
    float longestStep = 0.f;
    for (int f = 0; f < Frames(2.0); ++f) {
        StepFrames(1);
        const Vec3 p = t->position();
        longestStep = std::max(longestStep, glm::length(p - prev));
        // Distance from each point to this frame's chord.
        for (std::size_t k = 0; k < points.size(); ++k) {
            // A frame rarely stops right on a point, so the distance is taken to the whole stretch
            // from prev to p.
            const Vec3 d = p - prev;
            const float len2 = glm::dot(d, d);
            // u is how far along the stretch the closest spot lies. From (0,0,0) to (2,0,0), the
            // point (1,1,0) gives 2 / 4 = 0.5 and a distance of 1. The clamp keeps the spot
            // between the two ends, and a frame without movement uses prev instead of dividing by
            // zero.
            const float u = len2 > 0.f ? std::clamp(glm::dot(points[k] - prev, d) / len2, 0.f, 1.f) : 0.f;
            nearest[k] = std::min(nearest[k], glm::length(prev + d * u - points[k]));
        }
        prev = p;
    }
    // The small allowance covers the chord cutting across the curve.
    for (std::size_t k = 0; k < points.size(); ++k) EXPECT_LT(nearest[k], 0.02f) << "point " << k;
    ExpectVec(t->position(), points.back(), 0.f);
    // Constant speed along the curve: no frame moves much more than the average.
    EXPECT_LT(longestStep, 0.2f);

    // Linear, relative, through a single point.
    Transform* u = MakeTransform("u");
    // The path begins at the current position and the relative point is added to it: (1,1,1) +
    // (0,2,0) = (1,3,1), with (1,2,1) half way.
    u->SetPosition({1.f, 1.f, 1.f});
    const Vec3 one[] = {{0.f, 2.f, 0.f}};
    Tweens::Path(u, one, 0.5f, PathType::Linear).SetRelative().SetEase(Ease::Linear);
    StepFrames(15);
    ExpectVec(u->position(), {1.f, 2.f, 1.f});
    StepFrames(15);
    ExpectVec(u->position(), {1.f, 3.f, 1.f}, 0.f);
}

// Paths keep their point and length buffers between lives, whichever record
// the next path lands on: starting one mid-play takes no memory.
TEST_F(TweenTest, APathReusesTheBuffersOfAnEndedPathOnAnyRecord) {
    Transform* t = MakeTransform();
    Transform* u = MakeTransform("u");
    const std::vector<Vec3> points{{2.f, 1.f, 0.f}, {4.f, 0.f, 2.f}, {6.f, 3.f, 2.f}};
    Tweens::Path(t, points, 0.2f, PathType::CatmullRom, 10);
    StepFrames(Frames(0.5));  // ended: its record is free again
    // Both paths end on the same point, so the transform goes back to the origin; otherwise the
    // final check could pass without the second path playing.
    t->SetPosition(Vec3(0.f));
    // The window opens after the points and the first path exist, so their allocations are not
    // counted.
    AllocationWindow::Start();
    // Taking the freed record first pushes the next path onto another one, which shows that the
    // buffers are not tied to the record that last used them.
    Tweens::MoveX(u, 3.f, 1.f);  // takes the path's old record
    // The delay of 0.1 s and the 0.2 s of play both fit into the 0.5 s stepped, so starting,
    // playing and ending all fall inside the window.
    Tweens::Path(t, points, 0.2f, PathType::CatmullRom, 10).SetDelay(0.1f);
    StepFrames(Frames(0.5));
    EXPECT_EQ(AllocationWindow::Stop(), 0);
    ExpectVec(t->position(), points.back(), 0.f);
}

// Two tweens write the same position at once. If either wrote back a whole vector remembered from
// its start, it would undo the other's axis.
TEST_F(TweenTest, AxisTweensLeaveTheOtherAxesToOthers) {
    Transform* t = MakeTransform();
    Tweens::MoveX(t, 2.f, 1.f).SetEase(Ease::Linear);
    // Up by 1 in the first 0.5 s and back in the second, so Y peaks just as X is half way.
    Tweens::MoveY(t, 1.f, 0.5f).SetRelative().SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    StepFrames(30);
    ExpectVec(t->position(), {1.f, 1.f, 0.f});
    StepFrames(30);
    ExpectVec(t->position(), {2.f, 0.f, 0.f});
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAtOnce) {
    Transform* t = MakeTransform();
    t->SetLocalScale(Vec3(0.8f));
    Tweens::Scale(t, 1.f, 0.35f).From(0.f).SetDelay(0.1f);
    ExpectVec(t->localScale(), Vec3(0.f), 0.f);  // applied before the first update
    StepFrames(3);
    ExpectVec(t->localScale(), Vec3(0.f), 0.f);  // still in its delay
    // 3 + 21 + 3 frames make 27, or 0.45 s: the 0.1 s delay plus the 0.35 s of play.
    StepFrames(Frames(0.35) + 3);
    ExpectVec(t->localScale(), Vec3(1.f), 0.f);

    // From(): from the given end back to the current value.
    Transform* u = MakeTransform("u");
    u->SetPosition({0.f, 5.f, 0.f});
    // Without an argument the ends swap: 10 becomes the start and is shown at once, and the 5 held
    // until now becomes the end.
    Tweens::MoveY(u, 10.f, 0.5f).From();
    EXPECT_EQ(u->position().y, 10.f);
    StepFrames(30);
    EXPECT_EQ(u->position().y, 5.f);
}

// The values are captured by reference and the owner is null, so these tweens touch nothing but
// the locals. All run 0.5 s and are checked at the middle and at the end.
TEST_F(TweenTest, GenericTweensOfEveryValueType) {
    float f = 0.f;
    Vec2 v2{0.f};
    Vec3 v3{0.f};
    Color col{1.f, 0.5f, 0.25f, 1.f};
    Quat q = math::Identity;
    Tweens::To(
        nullptr, [&] { return f; }, [&](float x) { f = x; }, 4.f, 0.5f)
        .SetEase(Ease::Linear);
    Tweens::To(
        nullptr, [&] { return v2; }, [&](const Vec2& x) { v2 = x; }, Vec2(2.f, 4.f), 0.5f)
        .SetEase(Ease::Linear);
    // Relative to a start of zero, the end stays (1, 2, 3), so z is 1.5 half way.
    Tweens::To(
        nullptr, [&] { return v3; }, [&](Vec3 x) { v3 = x; }, Vec3(1.f, 2.f, 3.f), 0.5f)
        .SetEase(Ease::Linear)
        .SetRelative();
    Tweens::ToAlpha(
        nullptr, [&] { return col; }, [&](const Color& c) { col = c; }, 0.f, 0.5f)
        .SetEase(Ease::Linear);
    Tweens::To(
        nullptr, [&] { return q; }, [&](const Quat& x) { q = x; }, math::Euler(0.f, 90.f, 0.f), 0.5f)
        .SetEase(Ease::Linear);
    // Floats read their start through the getter, whether it shares the setter's capture or not,
    // and a setter capturing more than a pointer takes the general path.
    float self = 2.f, src = 3.f, dst = 0.f, wide = 0.f, scale = 2.f;
    Tweens::To(
        nullptr, [&self] { return self; }, [&self](float x) { self = x; }, 4.f, 0.5f)
        .SetEase(Ease::Linear);
    Tweens::To(
        nullptr, [&src] { return src; }, [&dst](float x) { dst = x; }, 5.f, 0.5f)
        .SetEase(Ease::Linear);
    Tweens::To(
        nullptr, [&src] { return src; }, [&wide, &scale](float x) { wide = x * scale; }, 5.f, 0.5f)
        .SetEase(Ease::Linear);
    StepFrames(15);
    EXPECT_NEAR(self, 3.f, 1e-4f);
    // The start comes from the getter: src is 3, so half way to 5 is 4. Starting from dst's own 0
    // would give 2.5.
    EXPECT_NEAR(dst, 4.f, 1e-4f);
    // Half way x is 4, and the setter doubles it.
    EXPECT_NEAR(wide, 8.f, 1e-4f);
    EXPECT_NEAR(f, 2.f, 1e-4f);
    EXPECT_NEAR(v2.y, 2.f, 1e-4f);
    EXPECT_NEAR(v3.z, 1.5f, 1e-4f);
    EXPECT_NEAR(col.a, 0.5f, 1e-4f);
    EXPECT_EQ(col.r, 1.f);  // only alpha moves
    // Half of the 90 degree turn, measured as an angle so that the sign of the quaternion does not
    // matter.
    EXPECT_NEAR(math::Angle(q, math::Identity), 45.f, 0.01f);
    StepFrames(15);
    EXPECT_EQ(f, 4.f);
    EXPECT_EQ(col.a, 0.f);
    EXPECT_EQ(col.g, 0.5f);
}

// Start values given in every form each kind takes: shown at once, then played to the end.
TEST_F(TweenTest, FromValuesOfEveryKindShowAtOnceAndPlayToTheEnd) {
    auto angleTo = [](const Quat& a, const Quat& b) { return math::Angle(a, b); };
    float f = 0.f;
    Vec4 v4{0.f};
    Quat q = math::Identity;
    Color col{1.f, 0.5f, 0.25f, 1.f};
    Tweens::To(
        nullptr, [&] { return f; }, [&](float x) { f = x; }, 4.f, 0.5f)
        .From(2.f);
    Tweens::To(
        nullptr, [&] { return v4; }, [&](const Vec4& x) { v4 = x; }, Vec4(1.f), 0.5f)
        .From(Vec4(-1.f, -2.f, -3.f, -4.f));
    const Quat qEnd = math::Euler({0.f, 90.f, 0.f});
    Tweens::To(
        nullptr, [&] { return q; }, [&](const Quat& x) { q = x; }, qEnd, 0.5f)
        .From(Vec3(0.f, 0.f, 45.f));
    Tweens::ToAlpha(
        nullptr, [&] { return col; }, [&](const Color& c) { col = c; }, 1.f, 0.5f)
        .From(0.25f);

    Transform* fast = MakeTransform("fast");
    Tweens::Rotate(fast, Vec3(0.f, 90.f, 0.f), 0.5f).From(Vec3(0.f, 0.f, 30.f));
    Transform* euler = MakeTransform("euler");
    Tweens::Rotate(euler, Vec3(0.f, 90.f, 0.f), 0.5f, RotateMode::FastBeyond360)
        .From(math::Euler({20.f, 0.f, 0.f}));
    Transform* back = MakeTransform("back");
    back->SetPosition({1.f, 2.f, 3.f});
    Tweens::Move(back, {0.f, 0.f, 5.f}, 0.5f).SetRelative().From();  // from current + offset back to current

    // No step has run yet, so these values can only come from From() itself. Plain numbers must
    // arrive unchanged, while rotations pass through a conversion and get a small tolerance.
    EXPECT_EQ(f, 2.f);
    EXPECT_EQ(v4, Vec4(-1.f, -2.f, -3.f, -4.f));
    EXPECT_LT(angleTo(q, math::Euler({0.f, 0.f, 45.f})), 1e-3f);
    EXPECT_EQ(col.a, 0.25f);
    EXPECT_EQ(col.g, 0.5f);
    EXPECT_LT(angleTo(fast->rotation(), math::Euler({0.f, 0.f, 30.f})), 1e-3f);
    EXPECT_LT(angleTo(euler->rotation(), math::Euler({20.f, 0.f, 0.f})), 1e-3f);
    ExpectVec(back->position(), {1.f, 2.f, 8.f});

    // One frame more than the 0.5 s needs, to be clear of rounding at the end.
    StepFrames(Frames(0.5) + 1);
    EXPECT_EQ(f, 4.f);
    EXPECT_EQ(v4, Vec4(1.f));
    EXPECT_LT(angleTo(q, qEnd), 1e-3f);
    EXPECT_EQ(col.a, 1.f);
    // The two rotation modes take different routes but share one end orientation, so both are held
    // against qEnd.
    EXPECT_LT(angleTo(fast->rotation(), qEnd), 1e-3f);
    EXPECT_LT(angleTo(euler->rotation(), qEnd), 1e-3f);
    ExpectVec(back->position(), {1.f, 2.f, 3.f});
}

// Kinds without a start of their own refuse From() and keep playing as they were.
TEST_F(TweenTest, FromIsRefusedByPunchShakeAndPath) {
    Transform* t = MakeTransform();
    t->SetPosition({1.f, 0.f, 0.f});
    const Vec3 pts[] = {{1.f, 0.f, 4.f}};
    // Had the start been accepted, t would jump to (9, 9, 9) at once, which the check before the
    // first step would show. The refused call still returns a usable handle.
    Tween punch = Tweens::PunchPosition(t, {0.f, 1.f, 0.f}, 0.5f).From(Vec3(9.f));
    Tween path = Tweens::Path(MakeTransform("p"), pts, 0.5f).From();
    ExpectVec(t->position(), {1.f, 0.f, 0.f});
    StepFrames(Frames(0.5) + 1);
    ExpectVec(t->position(), {1.f, 0.f, 0.f});  // a punch ends where it began
    // Being refused a start must not stop the tweens from running out and ending as usual.
    EXPECT_FALSE(punch.IsActive());
    EXPECT_FALSE(path.IsActive());
}

}  // namespace
}  // namespace engine::test
