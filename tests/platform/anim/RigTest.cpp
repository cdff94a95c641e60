#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "platform/anim/AimConstraint.h"
#include "platform/anim/Rig.h"
#include "platform/anim/TwoBoneIKConstraint.h"

namespace engine {
namespace {

// A still idle: the arm keeps its authored pose unless a rig moves it.
constexpr const char* kIdle = R"({
  "clips": {"Idle": {"length": 1, "loop": true, "tracks": [{"bone": "Leg", "position": [[0, 0,0,0]]}]}},
  "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]}]
})";

class RigTest : public test::AnimTest {
protected:
    Rig* AddRig(const char* name) {
        auto* go = GameObject::Create(name, model->transform());
        return go->AddComponent<Rig>();
    }
};

TEST_F(RigTest, AimBlendsTheBoneTowardTheTargetByTheRigWeight) {
    MakeModel(kIdle);
    Transform* target = GameObject::Create("Target")->transform();
    target->SetPosition({5.f, 1.f, 0.f});  // straight right of the arm, whose +Z points ahead
    Rig* rig = AddRig("AimRig");
    auto* aim = rig->gameObject()->AddComponent<AimConstraint>();
    aim->bone = arm;
    aim->target = target;

    auto armDir = [&] { return arm->forward(); };
    for (auto [w, degrees] : {std::pair{0.f, 0.f}, {0.5f, 45.f}, {1.f, 90.f}, {0.f, 0.f}}) {
        rig->weight = w;
        // Several frames: the solve must not pile up on last frame's result.
        StepFrames(3);
        EXPECT_NEAR(math::Angle(armDir(), math::Forward), degrees, 0.05f) << "weight " << w;
    }
    aim->maxAngle = 30.f;
    rig->weight = 1.f;
    StepFrames(2);
    EXPECT_NEAR(math::Angle(armDir(), math::Forward), 30.f, 0.05f);

    // A muzzle off the pivot: its own forward axis ends up on the target.
    Transform* muzzle = GameObject::Create("Muzzle", hand)->transform();
    muzzle->SetLocalPosition({0.3f, -0.2f, 0.4f});
    aim->aimSource = muzzle;
    aim->maxAngle = 180.f;
    for (Vec3 at : {Vec3(5.f, 1.f, 0.f), Vec3(-2.f, 3.f, 4.f), Vec3(0.5f, -1.f, 6.f)}) {
        target->SetPosition(at);
        StepFrames(2);
        EXPECT_LT(math::Angle(muzzle->forward(), at - muzzle->position()), 0.5f) << at.x;
    }
}

TEST_F(RigTest, TwoBoneChainReachesTheTargetOrStretchesTowardIt) {
    MakeModel(kIdle);
    // Shoulder at (0,1,0), elbow one unit ahead, hand one more, slightly bent.
    Transform* elbow = hand;
    Transform* wrist = GameObject::Create("Wrist", elbow)->transform();
    wrist->SetLocalPosition({0.f, -0.1f, 1.f});
    Transform* target = GameObject::Create("Grip")->transform();
    Transform* hint = GameObject::Create("Elbow_Hint")->transform();
    hint->SetPosition({0.f, -3.f, 1.f});
    Rig* rig = AddRig("HandRig");
    auto* ik = rig->gameObject()->AddComponent<TwoBoneIKConstraint>();
    ik->root = arm;
    ik->mid = elbow;
    ik->tip = wrist;
    ik->target = target;
    ik->hint = hint;
    target->SetRotation(math::Euler(0.f, 90.f, 0.f));

    struct {
        Vec3 target;
        Vec3 expect;
    } const kCases[] = {
        {{0.8f, 1.f, 1.2f}, {0.8f, 1.f, 1.2f}},
        {{0.f, 0.2f, 0.5f}, {0.f, 0.2f, 0.5f}},
        {{0.f, 1.f, 5.f}, {0.f, 1.f, 1.f + glm::length(Vec2(0.1f, 1.f))}},  // out of reach
    };
    for (const auto& c : kCases) {
        target->SetPosition(c.target);
        StepFrames(2);
        EXPECT_LT(glm::distance(wrist->position(), c.expect), 2e-3f) << c.target.x << "," << c.target.y;
        // The elbow bends toward the hint (below the shoulder-target line).
        Vec3 line = glm::normalize(wrist->position() - arm->position());
        Vec3 off = math::ProjectOnPlane(elbow->position() - arm->position(), line);
        if (glm::length(off) > 1e-3f) {
            EXPECT_LT(off.y, 0.f);
        }
        EXPECT_LT(math::Angle(wrist->rotation(), target->rotation()), 0.1f);
    }
    // Weight 0 gives back the animated (rest) chain.
    ik->weight = 0.f;
    StepFrames(1);
    EXPECT_LT(glm::distance(wrist->position(), Vec3(0.f, 0.9f, 2.f)), 1e-4f);
}

}  // namespace
}  // namespace engine
