/*
 * These tests check which virtual camera the brain picks and how it moves the real camera there.
 * Camera and brain share one object, while the virtual cameras sit on objects of their own. A
 * change to a virtual camera reaches the screen camera when a frame is stepped, and a blend starts
 * on the frame that notices the switch, so step counts are often written as 1 + n. Most positions
 * differ along x alone, which lets one number show how far a blend has come.
 */
#include "platform/camera/CameraBrain.h"

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class CameraBrainTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
    }
    // The default priority is the same for each camera made, so a later one takes over by recency.
    // That is how the blend tests start a switch: they simply make B after A.
    VirtualCamera* MakeVcam(const char* name, Vec3 pos, int priority = 10) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }
    // Reads the camera that carries the brain, which is the blended result, not the pose of a
    // virtual camera.
    float X() const { return cam->transform()->position().x; }

    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, LiveCameraIsHighestPriorityThenMostRecentlyActivated) {
    auto* a = MakeVcam("A", {0, 0, 0}, 10);
    auto* b = MakeVcam("B", {1, 0, 0}, 20);
    auto* c = MakeVcam("C", {2, 0, 0}, 10);
    StepFrames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    b->gameObject()->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), c);  // enabled after A
    // Off and on again with no frame between still counts as a new activation and puts A ahead of
    // C.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), a);  // re-activated: now the most recent
    // Puts C ahead of A at the same priority without switching it off and on.
    c->MoveToTopOfPrioritySubqueue();
    StepFrames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), c);
    EXPECT_TRUE(c->IsLive());
    EXPECT_FALSE(a->IsLive());
}

TEST_F(CameraBrainTest, BlendTimingFollowsTheBlendDefinition) {
    struct Case {
        const char* name;
        CameraBlend blend;
        int halfwayFrame;  // frames after the switch frame
        // The 10 units of travel times the eased halfway point. Linear and ease in-out both give
        // 0.5, so x = 5; ease in gives 0.5 * 0.5 = 0.25, so x = 2.5.
        float halfwayX;    // expected position then
        int doneFrame;
    } cases[] = {
        {"linear 1 s", {BlendStyle::Linear, 1.f}, 30, 5.f, 60},
        {"ease in-out 1 s", {BlendStyle::EaseInOut, 1.f}, 30, 5.f, 60},
        {"ease in 2 s", {BlendStyle::EaseIn, 2.f}, 60, 2.5f, 120},
        {"cut", {BlendStyle::Cut, 1.f}, 0, 10.f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* a = MakeVcam("A", {0, 0, 0});
        // A has to be live and at rest before B appears, otherwise a remainder of the previous
        // case would shift the start of the blend.
        StepFrames(2);
        ASSERT_NEAR(X(), 0.f, 1e-5f);
        brain->defaultBlend = c.blend;
        auto* b = MakeVcam("B", {10, 0, 0});
        StepFrames(1);  // the brain notices the switch: the blend starts here
        // A cut is already at the target on the switch frame, while a timed blend still shows the
        // old pose.
        EXPECT_NEAR(X(), c.blend.style == BlendStyle::Cut ? 10.f : 0.f, 1e-4f);
        if (c.halfwayFrame > 0) {
            StepFrames(c.halfwayFrame);
            EXPECT_NEAR(X(), c.halfwayX, 1e-3f);
            EXPECT_TRUE(brain->isBlending());
            // Stops one frame short of the end, for example 60 - 30 - 1 = 29 more frames, to show
            // that the blend does not finish early. The next single frame must complete it.
            StepFrames(c.doneFrame - c.halfwayFrame - 1);
            EXPECT_LT(X(), 10.f);
            StepFrames(1);
        }
        EXPECT_NEAR(X(), 10.f, 1e-4f);
        EXPECT_FALSE(brain->isBlending());
        // Both cameras go, and a frame is stepped, so the next case starts without a rival at the
        // same priority.
        Destroy(a->gameObject());
        Destroy(b->gameObject());
        StepFrames(1);
    }
}

TEST_F(CameraBrainTest, CustomBlendsOverrideTheDefault) {
    brain->defaultBlend = {BlendStyle::Linear, 2.f};
    // The star matches any outgoing camera, so the switch to Boss takes 0.5 s, or 30 frames. After
    // 15 of them x is 5; the 2 s default would have reached only 1.25.
    brain->customBlends = {{"*", "Boss", {BlendStyle::Linear, 0.5f}},
                           {"Follow", "Intro", {BlendStyle::Cut, 0.f}}};
    auto* follow = MakeVcam("Follow", {0, 0, 0});
    StepFrames(1);
    MakeVcam("Boss", {10, 0, 0}, 20);
    StepFrames(1 + 15);
    EXPECT_NEAR(X(), 5.f, 1e-3f);
    StepFrames(15);
    EXPECT_FALSE(brain->isBlending());
    // With no incoming camera neither custom entry matches, so the 2 s default comes back.
    EXPECT_EQ(brain->LookupBlend(follow, nullptr).time, 2.f);
    auto* intro = MakeVcam("Intro", {0, 0, 0});
    EXPECT_EQ(brain->LookupBlend(follow, intro).style, BlendStyle::Cut);
}

TEST_F(CameraBrainTest, SwitchingMidBlendStartsFromThePoseOnScreen) {
    brain->defaultBlend = {BlendStyle::Linear, 1.f};
    MakeVcam("A", {0, 0, 0});
    StepFrames(1);
    auto* b = MakeVcam("B", {10, 0, 0});
    StepFrames(1 + 30);
    ASSERT_NEAR(X(), 5.f, 1e-3f);
    // With B gone A is the only candidate, and a fresh 1 s blend runs from 5 to 0: 2.5 after 30
    // frames and 0 after 60. Starting from B's own pose would make the picture jump to 10.
    b->gameObject()->SetActive(false);  // back towards A from x = 5
    StepFrames(1);
    // The tolerance allows for a frame more or less of blending, which is 5 / 60, about 0.08
    // units.
    EXPECT_NEAR(X(), 5.f, 0.2f);
    StepFrames(30);
    EXPECT_NEAR(X(), 2.5f, 0.2f);
    StepFrames(30);
    EXPECT_NEAR(X(), 0.f, 1e-4f);
}

TEST_F(CameraBrainTest, FixedStepBrainBlendsInPhysicsTime) {
    brain->updateMethod = BrainUpdateMethod::FixedUpdate;
    brain->defaultBlend = {BlendStyle::Linear, 1.f};
    MakeVcam("A", {0, 0, 0});
    StepFrames(2);
    MakeVcam("B", {10, 0, 0});
    // 60 frames of 1/60 s hold 50 fixed steps of 1/50 s; the switch is seen in the first.
    StepFrames(60);
    // The first step only notices the switch, so about 49 of the blend's 50 steps are done and x
    // is near 9.8. Three more frames bring in the steps that finish it.
    EXPECT_GT(X(), 9.f);
    StepFrames(3);
    EXPECT_NEAR(X(), 10.f, 1e-4f);
}

TEST_F(CameraBrainTest, FollowWithDampingAndLookAt) {
    auto* target = GameObject::Create("Player");
    auto* v = MakeVcam("Follow", {0, 0, 0});
    v->follow = target->transform();
    v->lookAt = target->transform();
    v->followOffset = {0, 5, -10};
    v->followDamping = {0.5f, 0.5f, 0.5f};
    StepFrames(1);  // first update snaps
    EXPECT_NEAR(glm::length(cam->transform()->position() - Vec3(0, 5, -10)), 0.f, 1e-4f);
    target->transform()->SetPosition({4, 0, 0});
    StepFrames(1);
    float x1 = X();
    // The camera must have started to move, but damping may not let it cross the 4 unit gap in one
    // frame.
    EXPECT_GT(x1, 0.f);
    EXPECT_LT(x1, 1.f);
    // Together with the frame above this makes 30 frames, or 0.5 s. One percent of the 4 units is
    // left, 0.04, which fits the 0.05 tolerance.
    StepFrames(29);  // 0.5 s of damping closes 99% of the gap
    EXPECT_NEAR(X(), 4.f, 0.05f);
    // It looks at the target.
    Vec3 toTarget = glm::normalize(target->transform()->position() - cam->transform()->position());
    // A dot product of 0.999 between unit vectors allows an error of about 2.5 degrees.
    EXPECT_GT(glm::dot(cam->transform()->forward(), toTarget), 0.999f);
    // Clearing the follow target leaves the camera where it is.
    v->follow = nullptr;
    v->lookAt = nullptr;
    Vec3 before = cam->transform()->position();
    target->transform()->SetPosition({40, 0, 0});
    StepFrames(10);
    EXPECT_NEAR(glm::length(cam->transform()->position() - before), 0.f, 1e-4f);
}

TEST_F(CameraBrainTest, TargetLocalBindingTurnsWithTheTarget) {
    auto* target = GameObject::Create("Walker");
    auto* v = MakeVcam("Follow", {0, 0, 0});
    v->follow = target->transform();
    v->binding = FollowBinding::TargetLocal;
    v->followOffset = {0, 2, -6};
    v->followDamping = Vec3(0.f);
    // A yaw of 90 degrees turns the target's forward from +Z to +X. The offset turns with it: -6
    // along local z becomes x = -6, and the height is 10 + 2 = 12.
    target->transform()->SetPositionAndRotation({0, 10, 0}, math::Euler(0, 90, 0));
    StepFrames(1);
    // Behind a target facing +X is -X.
    Vec3 p = cam->transform()->position();
    EXPECT_NEAR(p.x, -6.f, 1e-4f);
    EXPECT_NEAR(p.y, 12.f, 1e-4f);
    EXPECT_NEAR(p.z, 0.f, 1e-4f);
}

TEST_F(CameraBrainTest, NoiseScalesWithAmplitudeGain) {
    auto* v = MakeVcam("Shaky", {0, 0, 0});
    auto* noise = v->gameObject()->AddComponent<CameraNoise>();
    noise->positionAmplitude = {0.5f, 0.5f, 0.f};
    // Zero gain must leave the pose exactly alone, in position and in rotation, although the
    // amplitude is set.
    noise->amplitudeGain = 0.f;
    StepFrames(20);
    EXPECT_NEAR(glm::length(cam->transform()->position()), 0.f, 1e-6f);
    EXPECT_NEAR(math::Angle(cam->transform()->rotation(), math::Identity), 0.f, 1e-3f);

    // At the same noise time, gain 2 moves exactly twice as far as gain 1.
    Vec3 p1, r1, p2, r2;
    noise->amplitudeGain = 1.f;
    // Both calls come without a frame between them, so they sample the same noise time and differ
    // by the gain alone.
    noise->Offsets(p1, r1);
    noise->amplitudeGain = 2.f;
    noise->Offsets(p2, r2);
    EXPECT_GT(glm::length(p1), 1e-3f);
    EXPECT_NEAR(glm::length(p2 - 2.f * p1), 0.f, 1e-6f);
    EXPECT_NEAR(glm::length(r2 - 2.f * r1), 0.f, 1e-5f);
    // It shakes the output but not the camera's own pose.
    StepFrames(1);
    EXPECT_GT(glm::length(cam->transform()->position()), 1e-3f);
    // The virtual camera staying at the origin shows that the shake is laid over the result and
    // does not build up from frame to frame.
    EXPECT_NEAR(glm::length(v->transform()->position()), 0.f, 1e-6f);
    // The shake stays within its amplitude times the gain.
    float worst = 0.f;
    for (int i = 0; i < 120; ++i) {
        StepFrames(1);
        worst = std::max(worst, std::abs(cam->transform()->position().x));
    }
    // The gain is still 2 from above, so x may reach 0.5 * 2 = 1. The lower bound below catches
    // noise that has stopped moving.
    EXPECT_LE(worst, 0.5f * 2.f + 1e-4f);
    EXPECT_GT(worst, 0.2f);
}

}  // namespace
}  // namespace engine
