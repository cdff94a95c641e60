/*
 * Tests the rope end in isolation: its timed travel along the connect points, and the pull that
 * takes effect only on survivor levels. Each rope comes from Make, which gives it a level type and
 * a fixed path, and the tests then compare its transform and body with exact positions.
 */
#include <gtest/gtest.h>

#include "base/player/RopeBaseLevelController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class RopeEnd : public engine::test::EngineTest {
protected:
    RopeBaseLevelController* Make(LevelType type) {
        GameObject* end = GameObject::Create("RopeEnd");
        auto* rope = end->AddComponent<RopeBaseLevelController>();
        rope->levelType = type;
        // Order matters: the rope travels towards the third point and is fastened to the fourth.
        const Vec3 points[] = {{1.f, 0.f, 0.f}, {2.f, 1.f, 0.f}, {3.f, 1.f, 1.f}, {4.f, 0.f, 2.f}};
        for (const Vec3& p : points) {
            GameObject* cp = GameObject::Create("Point");
            cp->transform()->SetPosition(p);
            rope->ropeConnectPoints.emplace_back(cp->transform());
        }
        return rope;
    }
};

TEST_F(RopeEnd, DefaultDurationReachesThePathEndThenFastensToTheLastPoint) {
    RopeBaseLevelController* rope = Make(LevelType::BASE);
    StepFrames(1);
    rope->ConnectTheCable();
    // The samples bracket a duration of 2 s. At 1.75 s the end is at the third point, at 1.95 s it
    // isn't fastened yet, and at 2.02 s it is a child of the last point with a local position of
    // zero.
    StepSeconds(1.75);
    EXPECT_LT(glm::length(rope->transform()->position() - Vec3(3.f, 1.f, 1.f)), 0.05f);
    StepSeconds(0.2);
    EXPECT_GT(glm::length(rope->transform()->localPosition()), 1e-3f) << "fastened too early";
    StepSeconds(0.07);
    EXPECT_EQ(rope->transform()->parent(), rope->ropeConnectPoints.back().Get());
    EXPECT_LT(glm::length(rope->transform()->localPosition()), 1e-3f);
}

TEST_F(RopeEnd, PullThePlayerOnlyActsOnASurvivorLevel) {
    RopeBaseLevelController* base = Make(LevelType::BASE);
    base->transform()->SetPosition(Vec3(5.f, 5.f, 5.f));
    base->PullThePlayer();
    EXPECT_EQ(base->transform()->position(), Vec3(5.f, 5.f, 5.f));

    RopeBaseLevelController* survivor = Make(LevelType::SURVIVOR);
    auto* rb = survivor->gameObject()->AddComponent<engine::Rigidbody>();
    // Starts kinematic so that the later check proves PullThePlayer released the body to gravity.
    rb->SetIsKinematic(true);
    survivor->PullThePlayer();
    EXPECT_EQ(survivor->transform()->position(), Vec3(0.f, -100.f, 0.f));
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(rb->useGravity());
    EXPECT_FLOAT_EQ(rb->mass(), 1000.f);
}

}  // namespace
