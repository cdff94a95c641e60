/*
 * These tests fix the camera's mapping between world, screen and rays with numbers that can be
 * worked out by hand. Screen points count pixels from the bottom left with y upwards, and z
 * carries the depth along the view. The fixture's 540 by 960 screen and 90 degree field of view
 * are the base of the expected values.
 */
#include "platform/camera/Camera.h"

#include <gtest/gtest.h>

#include "platform/display/Screen.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class CameraTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Set(540, 960);
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        // The angle is vertical, and tan 45 = 1, so the view reaches as far up as the point is
        // deep: at depth 10 the top edge is y = 10.
        cam->fieldOfView = 90.f;
    }
    Camera* cam = nullptr;
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, WorldToScreenKnownValues) {
    // Half the view's width at a given depth is that depth times the aspect, so x = 10 * aspect at
    // depth 10 lands on the right edge. In the last row 2.5 / 5 = 0.5 of the half height gives 480
    // + 240 = 720.
    const float aspect = 540.f / 960.f;
    struct Case {
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {{0, 0, 10}, {270, 480, 10}},            // centre
        {{0, 10, 10}, {270, 960, 10}},           // top edge (tan 45 = 1)
        {{0, -5, 10}, {270, 240, 10}},           // a quarter up from the bottom
        {{10 * aspect, 0, 10}, {540, 480, 10}},  // right edge
        {{-5 * aspect, 2.5f, 5}, {0, 720, 5}},   // left edge, nearer
    };
    for (const auto& c : cases) ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    // Behind the camera the depth is negative.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0.f);
}

TEST_F(CameraTest, FollowsTransformAndScreenSize) {
    cam->transform()->SetPosition({5, 1, 0});
    cam->transform()->SetRotation(math::Euler(0, 90, 0));  // looking along +X
    ExpectNear(cam->WorldToScreenPoint({15, 1, 0}), {270, 480, 10});
    // +Z is now on the camera's left.
    EXPECT_LT(cam->WorldToScreenPoint({15, 1, 2}).x, 270.f);
    // No frame is stepped here, so the camera must use the new size on the very next call.
    Screen::Set(1000, 500);
    ExpectNear(cam->WorldToScreenPoint({15, 1, 0}), {500, 250, 10});
    Screen::Set(540, 960);
}

TEST_F(CameraTest, ScreenPointsRoundTrip) {
    cam->transform()->SetPositionAndRotation({1, 2, -3}, math::Euler(20, -35, 5));
    for (Vec3 p : {Vec3(3, 1, 9), Vec3(-2, 4, 6), Vec3(0.5f, -1, 20)}) {
        Vec3 s = cam->WorldToScreenPoint(p);
        ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
        Ray r = cam->ScreenPointToRay(Vec2(s));
        // The ray through the projected pixel passes through the point.
        Vec3 toP = p - r.origin;
        // Projecting onto the ray gives the distance along it only if the direction has unit
        // length, so the check below covers that too.
        float along = glm::dot(toP, r.direction);
        ExpectNear(r.GetPoint(along), p, 2e-3f);
    }
    Ray centre = cam->ScreenPointToRay({270, 480});
    ExpectNear(centre.direction, cam->transform()->forward(), 1e-4f);
}

TEST_F(CameraTest, OrthographicProjection) {
    cam->orthographic = true;
    // The size is half the view's height. Depth no longer changes the pixel: y = 5 is the top edge
    // at 3 and at 30, and pixel 720 maps back to 240 / 480 * 5 = 2.5.
    cam->orthographicSize = 5.f;
    ExpectNear(cam->WorldToScreenPoint({0, 5, 3}), {270, 960, 3});
    ExpectNear(cam->WorldToScreenPoint({0, 5, 30}), {270, 960, 30});
    ExpectNear(cam->ScreenToWorldPoint({270, 720, 12}), {0, 2.5f, 12});
}

TEST_F(CameraTest, FrustumTests) {
    // Bounds takes a centre and a full size. The box at y = 13 starts at 11.75, while the view at
    // its far face, z = 11.25, reaches only 11.25. The one at y = 11 starts at 9.75 and is partly
    // inside.
    struct Case {
        Bounds box;
        bool visible;
    } cases[] = {
        {Bounds({0, 0, 10}, Vec3(1)), true},       {Bounds({0, 0, -10}, Vec3(1)), false},  // behind
        {Bounds({0, 0, 2000}, Vec3(1)), false},     // past the far plane
        {Bounds({0, 11, 10}, Vec3(2.5f)), true},    // straddles the top edge
        {Bounds({0, 13, 10}, Vec3(2.5f)), false},   // just above it
        {Bounds({0, 0, 0.1f}, Vec3(0.1f)), false},  // before the near plane
    };
    for (const auto& c : cases)
        EXPECT_EQ(cam->IsVisible(c.box), c.visible) << c.box.center.y << " " << c.box.center.z;
}

TEST_F(CameraTest, MainCameraPrefersTagAndForgetsDisabled) {
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // Deactivating the object and disabling the component must both drop the camera at once, with
    // no frame between.
    cam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), other);
    other->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
