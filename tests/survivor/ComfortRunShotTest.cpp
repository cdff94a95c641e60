// A survivor fight with the debug overlay on, rendered offscreen: the attack
// range ring around the player and the mark on the chosen target. The frame
// also feeds scripts/colour-blind-check (deuteranopia and protanopia).
#include <algorithm>
#include <string>

#include "SurvivorRunFixture.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/display/Screen.h"
#include "platform/ui/RectTransform.h"
#include "support/OffscreenGl.h"
#include "ui/DebugOverlay.h"
#include "ui/RangeRing.h"

namespace {

class OverlayShots : public SurvivorRunTest {
protected:
    void SetUp() override {
        DebugOverlay::visibleByDefault = true;
        SurvivorRunTest::SetUp();
        ASSERT_TRUE(gl.Open(runtime(), {}, false));
    }
    void TearDown() override {
        DebugOverlay::visibleByDefault = false;
        gl.Close();
        SurvivorRunTest::TearDown();
    }
    engine::test::OffscreenGl gl;
};

TEST_F(OverlayShots, RangeRingAndTargetOverAFight) {
    SetIncremental(PlayerIncrementalType::FUEL, 60.f);
    OpenLevel();
    StartRun();
    auto& input = runtime().GetOrAddSystem<engine::InputSystem>();
    input.PushKey(engine::Key::W, true);
    StepSeconds(1.5);
    input.PushKey(engine::Key::W, false);
    const engine::Vec3 p = PlayerAt();
    PlaceTarget(p + engine::Vec3(3.f, 4.f, 0.f), "Alien");
    StepSeconds(1.0);
    DebugOverlay* overlay = engine::GameObject::FindObjectOfType<DebugOverlay>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->shown());
    EXPECT_NE(overlay->text().find("target: Alien at"), std::string::npos) << overlay->text();
    EXPECT_TRUE(overlay->rangeRing.Get()->gameObject()->activeSelf()) << "the ring sits on the player";
    EXPECT_TRUE(overlay->targetMark.Get()->gameObject()->activeSelf());

    // The ring is the search radius seen through the camera: a point `range`
    // beside the player in the play plane lands on it.
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* space = engine::RectTransform::Of(overlay->rangeRing.Get()->transform()->parent()->gameObject());
    auto local = [&](const engine::Vec3& w) {
        const engine::Vec3 s = cam->WorldToScreenPoint(w);
        engine::Vec2 p;
        EXPECT_TRUE(space->ScreenPointToLocalPoint(engine::Vec2(s.x, s.y), p));
        return p;
    };
    auto projected = [&](float range) {
        const engine::Vec3 at = PlayerAt();
        return glm::length(local(at + engine::Vec3(range, 0.f, 0.f)) - local(at));
    };
    EXPECT_NEAR(overlay->ringRadius(), projected(player->AttackRange), 2.f);

    // A short range keeps the whole ring on screen for the picture; its stroke
    // is where the projection says, and the ring's inside stays clear.
    player->AttackRange = 6.f;
    StepFrames(2);
    EXPECT_NEAR(overlay->ringRadius(), projected(6.f), 2.f);
    gl.Attach();
    StepFrames(2);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("comfort_debug_overlay_survivor.png"));
    // Cyan-ness (green over red) at its strongest within a few pixels: the stroke is thin.
    const float sx = static_cast<float>(gl.width) / static_cast<float>(engine::Screen::width());
    auto cyan = [&](const engine::Vec3& world) {
        const engine::Vec3 s = cam->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x * sx), y = gl.height - 1 - static_cast<int>(s.y * sx);
        int best = -255;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const auto p = gl.At(x + dx, y + dy);
                best = std::max(best, static_cast<int>(p.g) - static_cast<int>(p.r));
            }
        return best;
    };
    const engine::Vec3 at = PlayerAt();
    const int edge = cyan(at + engine::Vec3(0.f, 6.f, 0.f)), inside = cyan(at + engine::Vec3(0.f, 4.5f, 0.f));
    EXPECT_GT(edge, inside + 60) << "the stroke sits at the range's edge, and no band inside it";
}

}  // namespace
