// Flat ground labels stay readable from wherever the follow camera looks: they
// turn a quarter at a time about the ground's normal, without flicker.
#include <gtest/gtest.h>

#include <cmath>

#include "levels/prefabs/GroundCanvas.h"
#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "support/EngineTest.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

class GroundLabel : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* camGo = engine::GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        cam = camGo->AddComponent<engine::Camera>();
        spot = engine::GameObject::Create("Spot")->transform();
        spot->SetPosition(Vec3(0.f, 10.f, 0.f));  // the planet's top: the ground's normal is +y
        label = om::levels::ground::FlatCanvas("Label", spot, 0.1f, engine::Vec2(600.f), 0.004f);
        facing = label->gameObject()->GetComponent<om::levels::ground::GroundLabelFacing>();
    }
    // The camera behind and above the label, looking along `look` on the ground.
    void LookAlong(const Vec3& look) {
        cam->transform()->SetPosition(spot->position() - look * 6.f + Vec3(0.f, 5.f, 0.f));
        cam->transform()->LookAt(spot->position());
        StepSeconds(1.0);
    }
    // How well the text's up points away from the viewer along the ground.
    float Upright() const {
        Vec3 look = cam->transform()->forward();
        look.y = 0.f;
        return glm::dot(glm::normalize(label->transform()->up()), glm::normalize(look));
    }
    engine::Camera* cam = nullptr;
    engine::Transform* spot = nullptr;
    engine::Canvas* label = nullptr;
    om::levels::ground::GroundLabelFacing* facing = nullptr;
};

TEST_F(GroundLabel, ReadsUprightFromEverySide) {
    ASSERT_NE(facing, nullptr);
    const Vec3 sides[] = {math::Back, math::Right, math::Forward, math::Left, math::Back};
    for (const Vec3& side : sides) {
        LookAlong(side);
        EXPECT_GT(Upright(), 0.99f) << "looking along " << side.x << "," << side.z;
    }
}

TEST_F(GroundLabel, ACameraNearTheMiddleBetweenTwoSidesDoesNotFlipIt) {
    LookAlong(math::Back);
    const int before = facing->quarter();
    // 50 degrees off: past the middle, but not far enough to turn.
    LookAlong(glm::normalize(math::AngleAxis(50.f, math::Up) * math::Back));
    EXPECT_EQ(facing->quarter(), before);
    LookAlong(glm::normalize(math::AngleAxis(40.f, math::Up) * math::Back));
    EXPECT_EQ(facing->quarter(), before);
    LookAlong(glm::normalize(math::AngleAxis(70.f, math::Up) * math::Back));
    EXPECT_NE(facing->quarter(), before);
}

}  // namespace
