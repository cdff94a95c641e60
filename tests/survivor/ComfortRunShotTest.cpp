// A survivor fight with the debug overlay on, rendered offscreen: the attack
// range ring around the player and the mark on the chosen target. The frame
// also feeds scripts/colour-blind-check (deuteranopia and protanopia).
#include <string>

#include "SurvivorRunFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/OffscreenGl.h"
#include "ui/DebugOverlay.h"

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
    EXPECT_GT(overlay->rangeRing.Get()->sizeDelta().x, 50.f);
    gl.Attach();
    StepFrames(2);
    ASSERT_TRUE(gl.Read());
    EXPECT_TRUE(gl.Save("comfort_debug_overlay_survivor.png"));
}

}  // namespace
