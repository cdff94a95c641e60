/*
 * Builds the comfort HUD and the debug overlay in code, on two canvases. Each canvas stays
 * inactive while its objects are made and its component fields filled, and is switched on last, so
 * components start with their references in place. The buttons hold no logic of their own: each
 * calls a method of the one GamePause. Build returns plain pointers to components that live on the
 * canvas, so they are good only as long as those objects are.
 */
#include "ui/ComfortHud.h"

#include <string>

#include "core/HapticToggle.h"
#include "levels/prefabs/PanelStyle.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IconSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "ui/DebugOverlay.h"
#include "ui/GamePause.h"
#include "ui/RangeRing.h"
#include "ui/SettingsPanel.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Transform;
using engine::UiFactory;
using engine::Vec2;
using namespace om::levels::panel;

namespace {

// Places a button by its distance below the top of the parent. Buttons are 150 high, so the pause
// card's steps of 180 (-70, -250, -430) leave 30 between them.
engine::Button* MenuButton(Transform* parent, const std::string& name, const std::string& label,
                           unsigned color, float y) {
    engine::Button* b = UiFactory::CreateButton(name, parent, label, Hex(color), 64.f);
    b->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(620.f, 150.f), Vec2(0.f, y), Vec2(0.5f, 1.f));
    // The label is found by child name; if the child or its Text is absent, the button is still
    // returned, just without the thicker outline.
    if (auto* l = b->transform()->Find("Label"); l)
        if (auto* t = l->gameObject()->GetComponent<engine::Text>()) t->outlineWidth = 4.f;
    return b;
}

// Makes one settings line: a back, a label and a toggle at the right. Rows are 130 high, so the
// 150 steps used in Build (-60, -210, -360, -510) leave 20 between them. The caller gets only the
// toggle and must bind it to whatever reads or stores the choice.
engine::Toggle* SwitchRow(Transform* body, const std::string& name, const std::string& label, float y) {
    engine::RectTransform* row = UiFactory::CreateRect(name + "Row", body);
    row->Place(Vec2(0.5f, 1.f), Vec2(700.f, 130.f), Vec2(0.f, y), Vec2(0.5f, 1.f));
    Image* bg = UiFactory::CreatePanel("Back", row->transform(), Hex(0x15203f));
    bg->rectTransform()->Stretch();
    // The back is decoration only and must not catch presses.
    bg->raycastTarget = false;
    engine::Text* t =
        Label(row->transform(), "Label", label, 46.f, Color(1.f), engine::TextAnchor::MiddleLeft);
    t->rectTransform()->Stretch();
    t->rectTransform()->SetOffsetMin(Vec2(40.f, 0.f));
    // The 200 kept free on the right holds the 96 wide toggle, placed 80 in from that edge, so a
    // long label can't run under it.
    t->rectTransform()->SetOffsetMax(Vec2(-200.f, 0.f));
    // Lets a label that is too long shrink from 46 down to 30.
    t->bestFit = true;
    t->minFontSize = 30.f;
    engine::Toggle* toggle = UiFactory::CreateToggle(name, row->transform(), false);
    toggle->rectTransform()->Place(Vec2(1.f, 0.5f), Vec2(96.f), Vec2(-80.f, 0.f));
    return toggle;
}

// The card's title keeps clear of the close button on its right (large text too).
void FitTitle(engine::GameObject* panel) {
    for (engine::Text* t : panel->GetComponentsInChildren<engine::Text>(true))
        if (t->gameObject()->name() == "Title") {
            t->fontSize = 68.f;
            // The same inset on both sides keeps the title centred on the card, though only the
            // right side has the button.
            t->rectTransform()->SetOffsetMin(Vec2(180.f, 0.f));
            t->rectTransform()->SetOffsetMax(Vec2(-180.f, 0.f));
            t->bestFit = true;
            t->minFontSize = 44.f;
            // Only the first text on an object named "Title" is changed.
            return;
        }
}

void BuildDebugOverlay(LevelType levelType) {
    engine::Canvas* canvas = UiFactory::CreateCanvas("DebugOverlay", 90);
    // Inactive until the end: DebugOverlay::Awake calls SetShown, which switches root on or off
    // and would find it empty if it ran before root is set.
    canvas->gameObject()->SetActive(false);
    auto* overlay = canvas->gameObject()->AddComponent<DebugOverlay>();
    overlay->levelType = levelType;
    engine::RectTransform* root = UiFactory::CreateRect("Root", canvas->transform());
    root->Stretch();
    overlay->root.Reset(root->gameObject());

    // Marks over the scene first, so the read-outs stay on top.
    engine::RectTransform* marks = UiFactory::CreateRect("WorldMarks", root->transform());
    marks->Stretch();
    engine::RectTransform* ringRect = UiFactory::CreateRect("RangeRing", marks->transform());
    // Must cover its parent exactly: DebugOverlay projects the ring's points in the parent's space
    // and stores them in the ring unchanged.
    ringRect->Stretch();
    auto* ring = ringRect->gameObject()->AddComponent<RangeRing>();
    ring->color = Color(0.3f, 1.f, 0.9f, 0.85f);
    overlay->rangeRing.Reset(ring);
    Image* mark = UiFactory::CreateImage("TargetMark", marks->transform(),
                                         engine::ShapeSprites::Get(engine::Shape::Cross),
                                         Color(1.f, 0.25f, 0.3f, 0.95f));
    mark->raycastTarget = false;
    mark->rectTransform()->Place(Vec2(0.5f), Vec2(70.f));
    overlay->targetMark.Reset(mark->rectTransform());
    ring->gameObject()->SetActive(false);  // the survivor player shows them
    mark->gameObject()->SetActive(false);

    Image* card = UiFactory::CreatePanel("Card", root->transform(), Color(0.f, 0.f, 0.f, 0.6f));
    card->raycastTarget = false;
    card->rectTransform()->Place(Vec2(0.f, 0.f), Vec2(1000.f, 520.f), Vec2(40.f, 40.f), Vec2(0.f, 0.f));
    engine::RectTransform* graph = UiFactory::CreateRect("Graph", card->transform());
    // Ten units per bar, 8 drawn and 2 of gap. The height of 160 is repeated in
    // DebugOverlay::DrawGraph, so change both together.
    graph->Place(Vec2(0.f, 1.f), Vec2(DebugOverlay::kGraphBars * 10.f, 160.f), Vec2(50.f, -30.f),
                 Vec2(0.f, 1.f));
    for (int i = 0; i < DebugOverlay::kGraphBars; ++i) {
        Image* bar =
            UiFactory::CreateImage("Bar", graph->transform(), nullptr, Color(0.3f, 0.9f, 0.4f, 0.9f));
        bar->raycastTarget = false;
        // Anchored at the bottom left with its pivot there, so a bar grows upwards when DrawGraph
        // changes its height.
        bar->rectTransform()->Place(Vec2(0.f, 0.f), Vec2(8.f, 4.f), Vec2(i * 10.f, 0.f), Vec2(0.f, 0.f));
        // Index 0 is the leftmost bar, where DrawGraph puts the oldest frame.
        overlay->bars[static_cast<size_t>(i)].Reset(bar);
    }
    engine::Text* lines =
        Label(card->transform(), "Lines", "", 30.f, Color(1.f), engine::TextAnchor::UpperLeft);
    lines->rectTransform()->Stretch();
    lines->rectTransform()->SetOffsetMin(Vec2(50.f, 20.f));
    // The graph ends 30 + 160 = 190 below the card's top; starting the text at 210 leaves a gap of
    // 20.
    lines->rectTransform()->SetOffsetMax(Vec2(-30.f, -210.f));
    // Lines break only at the newlines the overlay writes.
    lines->wrap = false;
    // The per-system line grows with the systems that report: shrink, never run off the card.
    lines->bestFit = true;
    lines->minFontSize = 20.f;
    overlay->lines.Reset(lines);
    canvas->gameObject()->SetActive(true);
}

}  // namespace

ComfortHud ComfortHud::Build(LevelType levelType) {
    ComfortHud out;
    // Over the flow panels (20) and the level HUDs, under nothing.
    engine::Canvas* canvas = UiFactory::CreateCanvas("ComfortHud", 60);
    // Off while it is being filled, as with the debug canvas: GamePause is added at once, but its
    // panels and gear are set further down.
    canvas->gameObject()->SetActive(false);
    Transform* root = canvas->transform();
    GamePause* pause = canvas->gameObject()->AddComponent<GamePause>();
    out.pause = pause;

    // The gear: top left, clear of the money counter and the survivor meters.
    Image* gear = UiFactory::CreateImage("GearButton", root, engine::ShapeSprites::Get(engine::Shape::Circle),
                                         Hex(0x101a3a, 0.8f));
    // Only the survivor level moves the gear down, to 260 below the top edge; other level types
    // use 80.
    const float top = levelType == LevelType::SURVIVOR ? -260.f : -80.f;
    gear->rectTransform()->Place(Vec2(0.f, 1.f), Vec2(120.f), Vec2(90.f, top));
    Image* cog = UiFactory::CreateImage("Cog", gear->transform(), engine::IconSprites::Get(engine::Icon::Cog),
                                        Color(1.f));
    cog->preserveAspect = true;
    // The cog lies over the circle that carries the Button, so it lets presses through to it.
    cog->raycastTarget = false;
    cog->rectTransform()->Place(Vec2(0.5f), Vec2(76.f));
    // The listeners capture this reference by value and test it on each press, so a press after
    // the GamePause is gone does nothing.
    engine::Ref<GamePause> ref(pause);
    gear->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([ref] {
        if (GamePause* p = ref.Get()) p->OpenSettingsFromHud();
    });
    pause->gearButton.Reset(gear->gameObject());

    // Pause: a dimmed layer with the card.
    engine::RectTransform* pauseLayer = UiFactory::CreateRect("PauseLayer", root);
    pauseLayer->Stretch();
    PanelFrame pf =
        BuildPanelFrame(pauseLayer->transform(), "PausePanel", "PAUSED", Hex(0x4f7cff), Vec2(820.f, 820.f));
    // One handler for three controls: both closing buttons of the frame and RESUME leave the pause
    // in the same way.
    auto resume = [ref] {
        if (GamePause* p = ref.Get()) p->Resume();
    };
    pf.closerButton->onClick.AddListener(resume);
    pf.closeButton->onClick.AddListener(resume);
    MenuButton(pf.body, "ResumeButton", "RESUME", 0x39c65a, -70.f)->onClick.AddListener(resume);
    MenuButton(pf.body, "SettingsButton", "SETTINGS", 0x4f7cff, -250.f)->onClick.AddListener([ref] {
        if (GamePause* p = ref.Get()) p->OpenSettings();
    });
    MenuButton(pf.body, "QuitButton", "SAVE & QUIT", 0xff5d5d, -430.f)->onClick.AddListener([ref] {
        if (GamePause* p = ref.Get()) p->SaveAndQuit();
    });
    // The wallet pill of the shop cards has no place on the pause.
    if (Transform* w = pf.panel->transform()->Find("Wallet")) w->gameObject()->SetActive(false);
    FitTitle(pf.panel);
    // GamePause gets the whole layer, not just the card, so switching it hides or shows everything
    // built under it.
    pause->pausePanel.Reset(pauseLayer->gameObject());
    pauseLayer->gameObject()->SetActive(false);

    // Settings.
    engine::RectTransform* settingsLayer = UiFactory::CreateRect("SettingsLayer", root);
    settingsLayer->Stretch();
    PanelFrame sf = BuildPanelFrame(settingsLayer->transform(), "SettingsPanel", "SETTINGS", Hex(0x8a5cf6),
                                    Vec2(860.f, 900.f));
    // Settings open by two ways, OpenSettingsFromHud from the gear and OpenSettings from the pause
    // card, but both closing buttons end in CloseSettings, which isn't told which way was used.
    auto back = [ref] {
        if (GamePause* p = ref.Get()) p->CloseSettings();
    };
    sf.closerButton->onClick.AddListener(back);
    sf.closeButton->onClick.AddListener(back);
    SettingsPanel* settings = sf.panel->AddComponent<SettingsPanel>();
    settings->soundToggle.Reset(SwitchRow(sf.body, "SoundToggle", "SOUND", -60.f));
    engine::Toggle* haptic = SwitchRow(sf.body, "HapticToggle", "VIBRATION OFF", -210.f);
    // This switch is bound to its own HapticToggle component; the other three are handed to
    // SettingsPanel.
    haptic->gameObject()->AddComponent<vantro::HapticKit::HapticToggle>()->toggle.Reset(haptic);
    settings->reducedMotionToggle.Reset(SwitchRow(sf.body, "ReducedMotionToggle", "REDUCED MOTION", -360.f));
    settings->largeTextToggle.Reset(SwitchRow(sf.body, "LargeTextToggle", "LARGE TEXT", -510.f));
    if (Transform* w = sf.panel->transform()->Find("Wallet")) w->gameObject()->SetActive(false);
    FitTitle(sf.panel);
    pause->settingsPanel.Reset(settingsLayer->gameObject());
    settingsLayer->gameObject()->SetActive(false);
    out.settings = settings;

    // Switched on only now that both panels are wired; their layers were set inactive above, so
    // just the gear shows at first.
    canvas->gameObject()->SetActive(true);
    BuildDebugOverlay(levelType);
    return out;
}
