/*
 * Builds the panels that carry a level from its start to its end: tap to start, the in-game panel,
 * win and fail, and for a SURVIVOR level the feedback banners. Build creates the canvas, switches
 * it off, lets one helper per panel add the objects and fill the panel component's references,
 * then switches the canvas on. Each helper gives its panel a full-screen holder under the canvas.
 * The order matters, because the panels' layering depends on their place among the canvas's
 * children. AddHudEffect stands apart and works on a panel that already exists.
 */
#include "levels/prefabs/FlowPanels.h"

#include <string>

#include "levels/prefabs/PanelStyle.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/IconSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/FailPanel.h"
#include "ui/FeedbacksPanelManager.h"
#include "ui/InGamePanel.h"
#include "ui/TapToStartPanel.h"
#include "ui/UIActiveEffectController.h"
#include "ui/WinPanel.h"
#include "ui/ComfortHud.h"
#include "ui/ComfortSettings.h"

using engine::Color;
using engine::GameObject;
using engine::Icon;
using engine::Image;
using engine::Shape;
using engine::ShapeSprites;
using engine::Text;
using engine::Transform;
using engine::UiFactory;
using engine::Vec2;
using engine::Vec3;
using namespace om::levels::panel;

namespace {

engine::RectTransform* FullScreen(const std::string& name, Transform* parent) {
    engine::RectTransform* r = UiFactory::CreateRect(name, parent);
    r->Stretch();
    return r;
}

TapToStartPanel* BuildTapToStart(Transform* root, LevelType levelType) {
    GameObject* holder = FullScreen("TapToStartPanel", root)->gameObject();
    auto* panel = holder->AddComponent<TapToStartPanel>();
    panel->levelType = levelType;
    // A clear layer that lets every press through: the first touch may already steer.
    Image* visual = UiFactory::CreateImage("Visual", holder->transform(), nullptr, Color(0.f, 0.f, 0.f, 0.f));
    visual->rectTransform()->Stretch();
    visual->raycastTarget = false;
    panel->panelVisual.Reset(visual->gameObject());

    // The panel's tapToStartButton refers to this whole area with pill and hand; the clickable
    // Button component sits on the pill inside it.
    engine::RectTransform* button = UiFactory::CreateRect("TapToStartButton", visual->transform());
    button->Place(Vec2(0.5f, 0.f), Vec2(900.f, 360.f), Vec2(0.f, 110.f));
    panel->tapToStartButton.Reset(button->gameObject());
    Image* pill = UiFactory::CreatePanel("Pill", button->transform(), Hex(0x101a3a, 0.78f));
    pill->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(760.f, 150.f), Vec2(0.f, -75.f), Vec2(0.5f));
    // Pressing the button itself starts the level even before the level allows any tap.
    auto* press = pill->gameObject()->AddComponent<engine::Button>();
    // The listener holds a Ref and checks it on each press, so a click after the panel is gone
    // does nothing instead of using a dangling pointer.
    press->onClick.AddListener([ref = engine::Ref<TapToStartPanel>(panel)] {
        if (auto* p = ref.Get()) p->PanelPressed();
    });
    Text* label = Label(pill->transform(), "Label", "TAP TO START", 76.f, Color(1.f));
    label->rectTransform()->Stretch();
    label->shadowOffset = Vec2(0.f, -5.f);
    label->shadowColor = Color(0.f, 0.f, 0.f, 0.4f);
    Image* hand = UiFactory::CreateImage("Hand", button->transform(),
                                         engine::IconSprites::Get(Icon::HandPointer), Color(1.f));
    hand->preserveAspect = true;
    hand->raycastTarget = false;
    hand->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(150.f), Vec2(190.f, -230.f), Vec2(0.5f));
    // A gentle pulse invites the tap (the hand still shows where, without it).
    if (ComfortSettings::PunchAllowed())
        engine::Tweens::Scale(pill->transform(), 1.07f, 0.6f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(engine::UpdateMode::Unscaled);
    // The target is worked out from where the hand is now, so this must follow Place. Yoyo with -1
    // loops moves it down 40 and back without end, and unscaled time keeps it going while game
    // time is stopped.
    engine::Tweens::MoveLocalY(hand->transform(), hand->transform()->localPosition().y - 40.f, 0.6f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(engine::UpdateMode::Unscaled);
    return panel;
}

// With no joystick given, the panel makes its own. Otherwise the given stick's parent is moved
// here, not just the stick, so the press area comes along with it; a stick without a parent stays
// where it is.
InGamePanel* BuildInGame(Transform* root, LevelType levelType, engine::FloatingJoystick* joystick) {
    GameObject* holder = FullScreen("InGamePanel", root)->gameObject();
    if (!joystick) {
        // The stick's press area: the lower two thirds of the screen.
        engine::RectTransform* area = UiFactory::CreateRect("JoystickArea", holder->transform());
        area->SetAnchors(Vec2(0.f, 0.f), Vec2(1.f, 0.68f));
        area->SetOffsetMin(Vec2(0.f));
        area->SetOffsetMax(Vec2(0.f));
        joystick = UiFactory::CreateJoystick("Joystick", area->transform(), 300.f);
        engine::RectTransform::Of(joystick->gameObject())->Stretch();
    } else if (Transform* area = joystick->transform()->parent()) {
        // The level's own stick joins the panel, so hiding the panel hides the stick.
        area->SetParent(holder->transform(), false);
    }
    auto* panel = holder->AddComponent<InGamePanel>();
    panel->levelType = levelType;
    panel->joystick.Reset(joystick);
    return panel;
}

// A banner: a wide pill with an icon and a shout.
Image* Banner(Transform* root, const std::string& name, const std::string& text, Icon icon,
              const Color& color) {
    Image* bg = UiFactory::CreatePanel(name, root, color);
    bg->rectTransform()->Place(Vec2(0.5f), Vec2(940.f, 230.f), Vec2(0.f));
    bg->raycastTarget = false;
    Image* frame = UiFactory::CreateImage("Frame", bg->transform(), ShapeSprites::Get(Shape::RoundedFrame),
                                          Color(1.f, 1.f, 1.f, 0.85f), engine::ImageType::Sliced);
    frame->rectTransform()->Stretch();
    frame->raycastTarget = false;
    // The badge is 160 wide around x = 130 and so ends at 210, which is why the text below starts
    // at 230.
    IconBadge(bg->transform(), icon, Hex(0x101a3a, 0.55f), Vec2(130.f, 0.f), 160.f);
    Text* t = Label(bg->transform(), "Text", text, 92.f, Color(1.f));
    // The text may shrink from 92 to 48 to fit the pill.
    t->bestFit = true;
    t->minFontSize = 48.f;
    t->rectTransform()->Stretch();
    t->rectTransform()->SetOffsetMin(Vec2(230.f, 10.f));
    t->rectTransform()->SetOffsetMax(Vec2(-40.f, -10.f));
    t->shadowOffset = Vec2(0.f, -6.f);
    t->shadowColor = Color(0.f, 0.f, 0.f, 0.4f);
    return bg;
}

FeedbacksPanelManager* BuildFeedbacks(Transform* root) {
    GameObject* holder = FullScreen("FeedbacksPanel", root)->gameObject();
    auto* manager = holder->AddComponent<FeedbacksPanelManager>();
    Image* fuel = Banner(holder->transform(), "OutOfFuel", "OUT OF FUEL!", Icon::Fuel, Hex(0xff8a1f));
    // Waits above the top edge; the feedback drops it to the middle.
    fuel->rectTransform()->SetAnchoredPosition(Vec2(0.f, 1400.f));
    fuel->gameObject()->SetActive(false);
    manager->outOfFuelObject.Reset(fuel->gameObject());
    Image* died = Banner(holder->transform(), "YouDied", "YOU DIED", Icon::Heart, Hex(0xe0323c));
    died->SetAlpha(0.f);
    died->gameObject()->SetActive(false);
    // The manager is given the image as well as the object, since the alpha is set on the image.
    manager->youDiedObject.Reset(died->gameObject());
    manager->youDiedImage.Reset(died);
    return manager;
}

// Shared by the win and fail panels. P must have a panelWrapper reference, and since the button
// field has a different name in each panel, the caller passes a pointer to that member: nextButton
// for WinPanel, retryButton for FailPanel.
template <typename P>
P* BuildEndPanel(Transform* root, const std::string& name, const std::string& title,
                 const std::string& buttonText, Icon icon, const Color& color,
                 engine::Ref<engine::Button> P::*button) {
    GameObject* holder = FullScreen(name, root)->gameObject();
    Image* wrapper =
        UiFactory::CreateImage("Wrapper", holder->transform(), nullptr, Color(0.02f, 0.03f, 0.1f, 0.7f));
    wrapper->rectTransform()->Stretch();
    Image* card = UiFactory::CreatePanel("Card", wrapper->transform(), Hex(0x1e2a4d));
    card->rectTransform()->Place(Vec2(0.5f), Vec2(860.f, 760.f), Vec2(0.f, 60.f));
    IconBadge(card->transform(), icon, color, Vec2(430.f, 190.f), 220.f);
    Text* t = Label(card->transform(), "Title", title, 84.f, Color(1.f));
    t->bestFit = true;
    t->rectTransform()->Place(Vec2(0.5f), Vec2(780.f, 110.f), Vec2(0.f, 10.f));
    engine::Button* b = UiFactory::CreateButton("Button", card->transform(), buttonText, color, 64.f);
    b->rectTransform()->Place(Vec2(0.5f, 0.f), Vec2(520.f, 160.f), Vec2(0.f, 140.f));
    // Only the wrapper is hidden. The holder stays active, so the panel component on it can run
    // and later show the wrapper.
    wrapper->gameObject()->SetActive(false);
    auto* panel = holder->AddComponent<P>();
    (panel->*button).Reset(b);
    panel->panelWrapper.Reset(wrapper->gameObject());
    return panel;
}

}  // namespace

FlowPanels FlowPanels::Build(LevelType levelType, engine::FloatingJoystick* joystick) {
    FlowPanels out;
    out.canvas = UiFactory::CreateCanvas("FlowPanels", 20);
    // Built switched off and woken at the end, so every panel wakes fully wired,
    // and the tap-to-start panel is there when the in-game panel asks for it.
    out.canvas->gameObject()->SetActive(false);
    Transform* root = out.canvas->transform();
    out.tapToStart = BuildTapToStart(root, levelType);
    out.inGame = BuildInGame(root, levelType, joystick);
    // Only SURVIVOR levels get the banners. This also changes the number of children under root,
    // which is why the index below counts from the end.
    if (levelType == LevelType::SURVIVOR) out.feedbacks = BuildFeedbacks(root);
    out.win = BuildEndPanel<WinPanel>(root, "WinPanel", "LEVEL COMPLETE!", "NEXT", Icon::Trophy,
                                      Hex(0x39c65a), &WinPanel::nextButton);
    out.fail = BuildEndPanel<FailPanel>(root, "FailPanel", "MISSION FAILED", "RETRY", Icon::Refresh,
                                        Hex(0xff5d5d), &FailPanel::retryButton);
    out.canvas->gameObject()->SetActive(true);
    ComfortHud::Build(levelType);
    // Drawn over the stick and the banners.
    out.tapToStart->transform()->SetSiblingIndex(root->childCount() - 3);
    return out;
}

// Returns null for a null panel. isPlayerPanel must be set before the panel is switched back on.
// The panel's own active flag is saved and restored, so one that was hidden stays hidden.
UIActiveEffectController* FlowPanels::AddHudEffect(engine::Transform* panel, bool isPlayerPanel) {
    if (!panel) return nullptr;
    // Added while the panel is off, so the effect wakes with its settings in place.
    GameObject* go = panel->gameObject();
    const bool wasActive = go->activeSelf();
    go->SetActive(false);
    auto* effect = go->AddComponent<UIActiveEffectController>();
    effect->isPlayerPanel = isPlayerPanel;
    go->SetActive(wasActive);
    return effect;
}
