// The panels rendered offscreen at the portrait size over the real first planet
// (and a bare sky for the run-end banners), kept under build/screenshots/ and
// checked at a few telling pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "levels/BaseLevelScene.h"
#include "levels/prefabs/FlowPanels.h"
#include "PanelTest.h"
#include "platform/camera/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "support/OffscreenGl.h"
#include "platform/ui/Button.h"
#include "ui/FeedbacksPanelManager.h"
#include "ui/TapToStartPanel.h"
#include "ui/PlayerUpgradePanelManager.h"
#include "ui/PlayerWeaponPanelManager.h"

namespace {

using Rgb = engine::test::OffscreenGl::Rgb;

class PanelShots : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(gl.Open(runtime()));
    }
    void TearDown() override {
        gl.Close();
        PanelTest::TearDown();
    }
    void LoadBase() {
        BaseLevelScene::Register(runtime().Scenes());
        ASSERT_TRUE(runtime().Scenes().LoadScene("BaseLevel_1"));
        StepFrames(3);
    }
    void Shoot(const char* name) {
        ASSERT_TRUE(gl.Read());
        EXPECT_TRUE(gl.Save(name));
    }
    // Pixel at the centre of an element plus an offset in canvas units (+y up).
    Rgb PixelOf(const engine::Component* element, engine::Vec2 offset = engine::Vec2(0.f)) const {
        engine::RectTransform* r = engine::RectTransform::Of(element->gameObject());
        const engine::Vec2 s = r->LocalPointToScreenPoint(r->rect().center() + offset);
        return gl.At(static_cast<int>(s.x), gl.height - 1 - static_cast<int>(s.y));
    }
    // Share of pixels in an element's rectangle far from a colour.
    float ShareUnlike(const engine::Component* element, Rgb colour, int distance) const {
        engine::RectTransform* r = engine::RectTransform::Of(element->gameObject());
        const engine::UiRect rect = r->rect();
        int unlike = 0, all = 0;
        for (float y = 0.1f; y < 0.9f; y += 0.02f)
            for (float x = 0.1f; x < 0.9f; x += 0.02f) {
                const engine::Vec2 s = r->LocalPointToScreenPoint(rect.min + rect.size * engine::Vec2(x, y));
                const Rgb c = gl.At(static_cast<int>(s.x), gl.height - 1 - static_cast<int>(s.y));
                ++all;
                unlike +=
                    std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) > distance;
            }
        return static_cast<float>(unlike) / static_cast<float>(all);
    }
    static bool Whiteish(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    engine::test::OffscreenGl gl;
};

TEST_F(PanelShots, TapToStartOverThePlanet) {
    LoadBase();
    StepSeconds(0.5);
    Shoot("ui_tap_to_start.png");
    auto* tap = engine::GameObject::FindObjectOfType<TapToStartPanel>();
    ASSERT_NE(tap, nullptr);
    // The label's white letters sit on the dark pill.
    EXPECT_GT(ShareUnlike(tap->tapToStartButton.Get()
                              ->transform()
                              ->Find("Pill")
                              ->gameObject()
                              ->GetComponent<engine::Image>(),
                          Rgb{16, 26, 58}, 200),
              0.05f);
}

TEST_F(PanelShots, UpgradePanelShowsThePlayerModel) {
    LoadBase();
    SetMoney(130.f);  // FUEL (100) and INCOME (120) affordable, SPEED and ARMOR not
    auto* panel = PlayerUpgradePanelManager::Instance();
    panel->OpenPlayerUpgradePanel();
    StepSeconds(0.6);
    Shoot("ui_upgrade_panel.png");
    auto* view = panel->playerUpgradePanelTransform->transform()->Find("Body/ModelView");
    ASSERT_NE(view, nullptr);
    const engine::Image* viewImage = view->gameObject()->GetComponent<engine::Image>();
    // The model covers a good part of its view, in colours unlike the blue disc behind it.
    EXPECT_GT(ShareUnlike(viewImage, Rgb{59, 92, 196}, 90), 0.08f);
    // Orange header, green buy button where affordable, grey where not.
    const Rgb header = PixelOf(panel->playerUpgradePanelTransform->transform()
                                   ->Find("Header")
                                   ->gameObject()
                                   ->GetComponent<engine::Image>(),
                               engine::Vec2(-380.f, 0.f));
    EXPECT_GT(header.r, header.b + 80);
    const Rgb fuel = PixelOf(panel->FindReference(PlayerIncrementalType::FUEL)->IncrementalButton.Get(),
                             engine::Vec2(0.f, -50.f));
    EXPECT_GT(fuel.g, fuel.r + 60);
    const Rgb armor = PixelOf(panel->FindReference(PlayerIncrementalType::ARMOR)->IncrementalButton.Get(),
                              engine::Vec2(0.f, -50.f));
    EXPECT_LT(armor.g - armor.r, (fuel.g - fuel.r) / 2);
}

TEST_F(PanelShots, WeaponPanel) {
    LoadBase();
    SetMoney(900.f);
    auto* panel = PlayerWeaponPanelManager::Instance();
    panel->OpenPlayerWeaponUpgradePanel();
    StepSeconds(0.6);
    Shoot("ui_weapon_panel.png");
    // The equipped frame of the first weapon is the art's green: find its left edge.
    const auto* selected = panel->weaponUIStructs[0].SelectedObject->GetComponent<engine::Image>();
    Rgb frame{0, 0, 0};
    for (float x = -446.f; x < -420.f; x += 2.f) {
        const Rgb c = PixelOf(selected, engine::Vec2(x, 0.f));
        if (c.g - c.r > frame.g - frame.r) frame = c;
    }
    EXPECT_GT(frame.g, 200);
    EXPECT_LT(frame.r, 120);
    // A locked weapon's unlock button is dimmed when unaffordable (2500 > 900).
    const Rgb locked = PixelOf(panel->weaponUIStructs[2].UnlockButton.Get(), engine::Vec2(0.f, -45.f));
    const Rgb open = PixelOf(panel->weaponUIStructs[1].UnlockButton.Get(), engine::Vec2(0.f, -45.f));
    EXPECT_GT(open.r, locked.r + 60);
    // The damage bar is partly filled.
    EXPECT_GT(panel->weaponUIStructs[0].DamageGreenFillImage->fillAmount, 0.05f);
}

TEST_F(PanelShots, RunEndBanners) {
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<engine::Camera>();
    FlowPanels panels = FlowPanels::Build(LevelType::SURVIVOR);
    StepFrames(2);
    panels.tapToStart->panelVisual->SetActive(false);  // the run has started by the time it ends
    panels.feedbacks->PlayOutOfFuelFeedback();
    StepSeconds(1.2);
    Shoot("ui_banner_out_of_fuel.png");
    const Rgb fuel =
        PixelOf(panels.feedbacks->outOfFuelObject->GetComponent<engine::Image>(), engine::Vec2(-300.f, 80.f));
    EXPECT_GT(fuel.r, fuel.b + 100);
    panels.feedbacks->outOfFuelObject->SetActive(false);
    panels.feedbacks->YouDiedFeedback();
    StepSeconds(1.0);
    Shoot("ui_banner_you_died.png");
    const Rgb died = PixelOf(panels.feedbacks->youDiedImage.Get(), engine::Vec2(-300.f, 80.f));
    EXPECT_GT(died.r, died.g + 100);
}

}  // namespace
