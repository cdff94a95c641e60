#include "platform/fx/Rope.h"

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class RopeTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        anchorGo = GameObject::Create("Anchor");
        anchorGo->transform()->SetPosition({0, 10, 0});
        endGo = GameObject::Create("RopeEnd");
        endGo->transform()->SetPosition({4, 10, 0});
        rope = anchorGo->AddComponent<Rope>();
        rope->end = endGo->transform();
        rope->segments = 12;
    }
    float MaxSegment() const {
        float m = 0.f;
        const auto& p = rope->points();
        for (size_t i = 1; i < p.size(); ++i) m = std::max(m, glm::length(p[i] - p[i - 1]));
        return m;
    }
    GameObject* anchorGo = nullptr;
    GameObject* endGo = nullptr;
    Rope* rope = nullptr;
};

TEST_F(RopeTest, EndsFollowTheirTransformsAndTheMiddleSags) {
    StepSeconds(2.0);
    const auto& p = rope->points();
    ASSERT_EQ(p.size(), 13u);
    EXPECT_EQ(p.front(), Vec3(0, 10, 0));
    EXPECT_EQ(p.back(), Vec3(4, 10, 0));
    EXPECT_LT(p[6].y, 9.8f);  // 5% slack hangs down
    // Move the end: it follows at once, the rope keeps its length.
    endGo->transform()->SetPosition({-3, 6, 2});
    StepFrames(1);
    EXPECT_EQ(rope->points().back(), Vec3(-3, 6, 2));
    StepSeconds(2.0);
    EXPECT_EQ(rope->points().back(), Vec3(-3, 6, 2));
    float rest = 4.f * 1.05f / 12.f;
    EXPECT_LT(MaxSegment(), rest * 1.6f);  // stretched, not torn: constraints pull the middle along
    // Each interior point ends up near the line between the new ends.
    Vec3 a(0, 10, 0), b(-3, 6, 2);
    for (size_t i = 1; i + 1 < rope->points().size(); ++i) {
        Vec3 q = rope->points()[i];
        Vec3 ab = b - a;
        float t = glm::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
        EXPECT_LT(glm::length(q - (a + ab * t)), 1.5f) << i;
    }
}

TEST_F(RopeTest, LostEndHangsFreeAndDestroyedEndIsSafe) {
    StepSeconds(0.5);
    Destroy(endGo);
    StepSeconds(3.0);
    const auto& p = rope->points();
    EXPECT_EQ(p.front(), Vec3(0, 10, 0));
    // Hanging straight down from the anchor, no longer than the rope.
    EXPECT_LT(p.back().y, 7.f);
    EXPECT_NEAR(p.back().x, 0.f, 0.6f);
    EXPECT_GT(p.back().y, 10.f - 4.2f * 1.3f);
}

}  // namespace
}  // namespace engine
