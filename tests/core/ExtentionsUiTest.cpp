/*
 * Checks the conversion from a world point to a UI element's anchored position, and the screen
 * centre helper. The fixture builds a tilted camera and a marker under an off-centre, scaled
 * parent; a test places the marker, runs the layout and compares where it appears on screen with
 * the camera's own projection of the same point. Layout has to run between placing and measuring.
 */
#include <gtest/gtest.h>

#include "core/Extentions.h"
#include "platform/camera/Camera.h"
#include "platform/display/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;

class ExtentionsUiTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Set(540, 960);
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        // Off-axis and looking down, so an error in either screen axis shows up.
        go->transform()->SetPosition({3.f, 12.f, -20.f});
        go->transform()->LookAt(Vec3(0.f, 2.f, 0.f));
        Canvas* canvas = UiFactory::CreateCanvas("Hud");
        // A moved and scaled parent, so the conversion has something to undo.
        layer = UiFactory::CreateRect("Markers", canvas->transform());
        layer->Place(Vec2(0.5f), {600, 800}, {-120, 200});
        layer->transform()->SetLocalScale({1.25f, 1.25f, 1.f});
        marker = UiFactory::CreateImage("Marker", layer->transform())->rectTransform();
        marker->Place(Vec2(0.5f), {80, 80});
    }
    Camera* cam = nullptr;
    RectTransform* layer = nullptr;
    RectTransform* marker = nullptr;
};

TEST_F(ExtentionsUiTest, MarkerLandsOnTheWorldPointsScreenPosition) {
    for (int frame = 0; frame < 2; ++frame) {  // before the first layout and after it
        for (Vec3 world : {Vec3(0, 2, 0), Vec3(-4, 0, 6), Vec3(5, 3, 2)}) {
            Extentions::ApplyOffsetToPosition(marker, world, Vec2(0.f), cam);
            UiSystem::Current()->Layout();
            const Vec3 expected = cam->WorldToScreenPoint(world);
            const Vec2 shown = marker->LocalPointToScreenPoint(Vec2(0.f));
            EXPECT_NEAR(shown.x, expected.x, 1e-2f);
            EXPECT_NEAR(shown.y, expected.y, 1e-2f);
            // And back: the screen point converts to the parent's local point it was placed at.
            Vec2 local;
            // The inverse conversion must undo the parent's offset and scale and the canvas scale,
            // giving the anchored position again. This holds because the marker was placed with no
            // extra offset.
            ASSERT_TRUE(layer->ScreenPointToLocalPoint(Vec2(expected), local));
            EXPECT_NEAR(glm::length(local - marker->anchoredPosition()), 0.f, 1e-2f);
        }
        StepFrames(1);
    }
    // The offset is added in the parent's units.
    Extentions::ApplyOffsetToPosition(marker, Vec3(0, 2, 0), Vec2(0, 80), cam);
    UiSystem::Current()->Layout();
    const Vec2 up = marker->LocalPointToScreenPoint(Vec2(0.f)) - Vec2(cam->WorldToScreenPoint(Vec3(0, 2, 0)));
    EXPECT_NEAR(up.x, 0.f, 1e-2f);
    // 80 units times 1.25 times 0.5 is 50 pixels.
    EXPECT_NEAR(up.y, 80.f * 1.25f * 0.5f, 1e-2f);  // parent scale times canvas scale
}

TEST_F(ExtentionsUiTest, MissingCameraOrElementLeavesTheMarkerAndLogs) {
    marker->SetAnchoredPosition({10, 20});
    Extentions::ApplyOffsetToPosition(marker, Vec3(0.f), Vec2(0.f), nullptr);
    Extentions::ApplyOffsetToPosition(nullptr, Vec3(0.f), Vec2(0.f), cam);
    EXPECT_EQ(marker->anchoredPosition(), Vec2(10, 20));
    // One error for the null camera and one for the null element.
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ExtentionsUiTest, ScreenCentreUsesWholePixels) {
    struct Case {
        int w, h;
        Vec2 centre;
    };
    // Halves are rounded down: 541 by 961 gives 270 by 480 rather than 270.5 by 480.5, and a
    // single pixel gives zero.
    for (const Case& c : {Case{540, 960, {270, 480}}, Case{541, 961, {270, 480}}, Case{1, 1, {0, 0}}}) {
        Screen::Set(c.w, c.h);
        EXPECT_EQ(Extentions::GetScreenCenterPoint(), c.centre) << c.w << "x" << c.h;
    }
    // The screen size is set through a static call, so the size from SetUp is put back.
    Screen::Set(540, 960);
}

}  // namespace
