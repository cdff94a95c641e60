/*
 * Builds the tutorial overlay for one level type and wires its three managers: gesture panels,
 * hints with pointers, and the planet message. Build reads TutorialSettings and keeps all creation
 * between BeginBuild and EndBuild, so the managers get their fields and children first. The hints
 * are filtered by level type, while a gesture panel is made for each configured gesture. Pointers
 * are attached to objects already in the scene and looked up by path, so the level must be built
 * before this runs.
 */
#include "levels/prefabs/TutorialPrefabs.h"

#include <string>

#include "core/EnumName.h"
#include "core/GlobalData.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IconSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/PlanetInfoPanelManager.h"
#include "ui/TutorialInfoManager.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialPanel.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Tweens;
using engine::UiFactory;
using engine::Vec2;
using engine::Vec3;

namespace {

// "Root/Child/Grandchild": the first root object of that name, then the path below it.
engine::Transform* FindByPath(const std::string& path) {
    // Without a slash, find gives npos and substr then takes the whole string, so the path names
    // just a root. "Player/Player/PlayerModel" splits into the root "Player" and the rest
    // "Player/PlayerModel".
    const auto slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    engine::Transform* found = nullptr;
    engine::Runtime::Current()->Scenes().ForEachObject([&](GameObject& go) {
        // Returning true moves on to the next object. Children, other names and objects being
        // destroyed are passed over. A root with the right name but without the child path does
        // not end the search, so a later root of the same name can still match.
        if (go.transform()->parent() || go.name() != rootName || go.IsDestroying()) return true;
        found = slash == std::string::npos ? go.transform() : go.transform()->Find(path.substr(slash + 1));
        return found == nullptr;
    });
    return found;
}

// A glowing arrow that bobs over the place the hint sends the player to.
GameObject* BuildPointer(engine::Transform* target, float height) {
    // Created on the first call and then shared by every pointer, so a change to this material
    // shows on all of them.
    static const auto mat = [] {
        auto m = engine::Material::Create(Color(1.f, 0.80f, 0.18f, 1.f));
        m->emission = Color(0.55f, 0.40f, 0.05f, 1.f);
        return m;
    }();
    GameObject* root = GameObject::Create("TutorialPointer", target);
    // As a child of the target the pointer follows it, and the height is measured in the target's
    // local space.
    root->transform()->SetLocalPosition(Vec3(0.f, height, 0.f));
    GameObject* arrow = GameObject::Create("Arrow", root->transform());
    auto* head = GameObject::Create("Head", arrow->transform());
    head->transform()->SetLocalRotation(engine::math::Euler(180.f, 0.f, 0.f));
    head->AddComponent<engine::MeshRenderer>(engine::Primitives::Cone(0.55f, 0.8f, 16), mat);
    auto* shaft = GameObject::Create("Shaft", arrow->transform());
    shaft->transform()->SetLocalPosition(Vec3(0.f, 0.75f, 0.f));
    shaft->AddComponent<engine::MeshRenderer>(engine::Primitives::Cylinder(0.2f, 0.9f, 12), mat);
    // The tweens drive the inner arrow, which leaves the root's height offset alone. It rises from
    // 0 to 0.6 in 0.55 seconds and comes back in the same time, so one bob takes 1.1 seconds.
    Tweens::MoveLocalY(arrow->transform(), 0.6f, 0.55f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    // A turn to 360 degrees ends where it began, so FastBeyond360 is needed to get the full turn.
    // Linear easing and a restart at the same angle keep the spin even from loop to loop.
    Tweens::RotateLocal(arrow->transform(), Vec3(0.f, 360.f, 0.f), 2.4f, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
    // Starts hidden; the hint entry keeps the reference through which it can be shown.
    root->SetActive(false);
    return root;
}

// Creates the shared hint panel, copies the animation timings to the manager, then adds one entry
// for each hint of this level type.
void BuildHintPanel(engine::Transform* root, TutorialInfoManager* hints, LevelType levelType,
                    const TutorialSettings& settings) {
    engine::Image* bg = UiFactory::CreatePanel("TutorialInfoPanel", root, Color(0.07f, 0.09f, 0.22f, 1.f));
    // Below the run counters and the settings gear on a survivor level, below the money on a base.
    const float top = levelType == LevelType::SURVIVOR ? -410.f : -250.f;
    RectTransform::Of(bg->gameObject())->Place(Vec2(0.5f, 1.f), Vec2(940.f, 150.f), Vec2(0.f, top));
    engine::Image* icon =
        UiFactory::CreateImage("Icon", bg->transform(), engine::IconSprites::Get(engine::Icon::ArrowUp),
                               Color(1.f, 0.80f, 0.18f, 1.f));
    RectTransform::Of(icon->gameObject())->Place(Vec2(0.f, 0.5f), Vec2(70.f, 70.f), Vec2(70.f, 0.f));
    engine::Text* text = UiFactory::CreateText("TutorialInfoText", bg->transform(), "", 48.f, Color(1.f),
                                               engine::TextAnchor::MiddleCenter);
    auto* textRect = RectTransform::Of(text->gameObject());
    // Stretched over the 940 by 150 panel and inset to clear the icon, the text is left with 780
    // by 130 units.
    textRect->SetAnchors(Vec2(0.f), Vec2(1.f));
    textRect->SetOffsetMin(Vec2(120.f, 10.f));
    textRect->SetOffsetMax(Vec2(-40.f, -10.f));
    // Lets a long message shrink from 48 toward 28 instead of running out of that area.
    text->bestFit = true;
    text->minFontSize = 28.f;
    text->outlineWidth = 3.f;
    text->outlineColor = Color(0.03f, 0.04f, 0.12f, 0.9f);

    hints->levelTypeOfTutorialInfo = levelType;
    hints->tutorialInfoPanelBGObject.Reset(bg->transform());
    hints->tutorialInfoText.Reset(text);
    hints->bgScaleUpDuration = settings.bgScaleUpDuration;
    hints->textScaleUpValue = settings.textScaleUpValue;
    hints->textScaleUpDuration = settings.textScaleUpDuration;
    hints->bgScaleDownDuration = settings.bgScaleDownDuration;
    for (const TutorialHintSettings& h : settings.hints) {
        // Hints for the other level type are skipped before the path lookup, so they cause no
        // warning about targets missing from this scene.
        if (h.levelType != levelType) continue;
        TutorialTextStruct entry;
        entry.tutorialTypeName = std::string(EnumName(h.tutorialInfoType));
        entry.tutorialInfoType = h.tutorialInfoType;
        entry.missionInfo = h.missionInfo;
        // An empty path means a hint without a pointer. A path that finds nothing only logs a
        // warning. In both cases the entry is still added, so its text remains available.
        if (!h.pointerTarget.empty()) {
            if (engine::Transform* target = FindByPath(h.pointerTarget))
                entry.tutorialObject.Reset(BuildPointer(target, h.pointerHeight));
            else
                engine::Log::Warn(
                    "Tutorials: pointer target \"{}\" of {} is not in this scene; the hint has no pointer",
                    h.pointerTarget, entry.tutorialTypeName);
        }
        hints->tutorialTextStructs.push_back(std::move(entry));
    }
}

// The hand's motion tells the gesture: a circle for the joystick, a sweep for swerving, a press for taps.
void AnimateHand(engine::Transform* hand, TutorialType type) {
    using engine::Ease;
    using engine::LoopType;
    switch (type) {
        case TutorialType::Joystick:
            // The vertical move takes half as long as the horizontal one, so the hand goes up and
            // back down once, 0.9 seconds, during each sideways sweep.
            Tweens::MoveLocalX(hand, 110.f, 0.9f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
            Tweens::MoveLocalY(hand, 90.f, 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
            break;
        case TutorialType::Swerve:
        case TutorialType::Drag:
        case TutorialType::DragAndRelease:
        case TutorialType::Draw:
            Tweens::MoveLocalX(hand, 200.f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
            break;
        default:
            // Every type not listed above gets the press: the hand shrinks to 0.8 and grows back,
            // 0.35 seconds each way.
            Tweens::Scale(hand, 0.8f, 0.35f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
            break;
    }
}

// Builds a panel for each configured gesture, whatever the level. The type stored on its
// TutorialPanel is what tells the panels apart.
void BuildGesturePanels(engine::Transform* root, const TutorialSettings& settings) {
    for (const TutorialGestureSettings& g : settings.gestures) {
        RectTransform* panelRect =
            UiFactory::CreateRect(std::string("Gesture_") + std::string(EnumName(g.type)), root);
        panelRect->Place(Vec2(0.5f, 0.f), Vec2(700.f, 460.f), Vec2(0.f, 260.f));
        GameObject* panel = panelRect->gameObject();
        panel->AddComponent<TutorialPanel>()->type = g.type;
        // Presses go to the joystick underneath: the panel only shows the gesture.
        engine::Image* track = UiFactory::CreateImage("Track", panel->transform(),
                                                      engine::ShapeSprites::Get(engine::Shape::Ring),
                                                      Color(1.f, 1.f, 1.f, 0.35f));
        // Ring and hand share the anchor at 0.66 of the panel's height, so they stay together if
        // the panel is resized. The hand's own offset is its starting point for the animation.
        RectTransform::Of(track->gameObject())->Place(Vec2(0.5f, 0.66f), Vec2(260.f, 260.f));
        track->raycastTarget = false;
        engine::Image* hand = UiFactory::CreateImage("Hand", panel->transform(),
                                                     engine::IconSprites::Get(engine::Icon::HandPointer),
                                                     Color(1.f, 1.f, 1.f, 0.95f));
        RectTransform::Of(hand->gameObject())
            ->Place(Vec2(0.5f, 0.66f), Vec2(150.f, 150.f), Vec2(-55.f, -45.f));
        hand->raycastTarget = false;
        AnimateHand(hand->transform(), g.type);
        engine::Text* caption =
            UiFactory::CreateText("Caption", panel->transform(), g.caption, 50.f, Color(1.f));
        RectTransform::Of(caption->gameObject())->Place(Vec2(0.5f, 0.f), Vec2(700.f, 90.f), Vec2(0.f, 20.f));
        caption->outlineWidth = 3.f;
        caption->outlineColor = Color(0.03f, 0.04f, 0.12f, 0.9f);
        caption->raycastTarget = false;
    }
}

// Prepares the message for the active planet and leaves the panel hidden. The active planet is
// read once, here, so a later change of planet does not alter the text.
void BuildPlanetInfo(engine::Transform* root, PlanetInfoPanelManager* info,
                     const TutorialSettings& settings) {
    RectTransform* rect = UiFactory::CreateRect("PlanetInfo", root);
    rect->Place(Vec2(0.5f, 0.5f), Vec2(900.f, 260.f), Vec2(0.f, 360.f));
    engine::Text* text =
        UiFactory::CreateText("PlanetInfoText", rect->transform(), "", 64.f, Color(1.f, 0.93f, 0.70f, 1.f));
    RectTransform::Of(text->gameObject())->Stretch();
    text->outlineWidth = 4.f;
    text->outlineColor = Color(0.05f, 0.03f, 0.12f, 0.9f);
    text->raycastTarget = false;
    const PlanetType planet = vantro::GlobalData::GameData()->ActivePlanet;
    // The loop does not stop at a match, so with two entries for one planet the later one wins.
    // With no match the manager keeps the message it already had.
    for (const PlanetInfoSettings& p : settings.planetInfos)
        if (p.planetType == planet) info->message = p.message;
    text->text = info->message;
    info->targetText.Reset(text);
    info->planetInfoObject.Reset(rect->gameObject());
    info->letterPause = settings.letterPause;
    // Hides only the text's panel. The manager sits on a separate object, which stays active.
    rect->gameObject()->SetActive(false);
}

}  // namespace

TutorialPrefabs TutorialPrefabs::Build(LevelType levelType) {
    // The settings are dereferenced at once, so an instance must be available before Build is
    // called.
    const TutorialSettings& settings = *TutorialSettings::GetInstance();
    TutorialPrefabs built;
    // Hooks wait until the whole layer exists, so the managers wake with their fields set.
    engine::Runtime* runtime = engine::Runtime::Current();
    runtime->BeginBuild();
    built.canvas = UiFactory::CreateCanvas("TutorialCanvas", 12);
    engine::Transform* root = built.canvas->transform();

    // The gesture panels are the manager's children: it collects them when it wakes.
    RectTransform* gestures = UiFactory::CreateRect("TutorialManager", root);
    gestures->Stretch();
    built.gestures = gestures->gameObject()->AddComponent<TutorialManager>();
    built.gestures->duration = settings.gestureDuration;
    // Any level type other than BASE gets the survivor gesture.
    built.gestures->tutorialType =
        levelType == LevelType::BASE ? settings.baseGesture : settings.survivorGesture;
    BuildGesturePanels(gestures->transform(), settings);

    built.hints =
        UiFactory::CreateRect("TutorialInfoManager", root)->gameObject()->AddComponent<TutorialInfoManager>();
    // The hint panel hangs on the canvas and not under the manager's object, so it can be switched
    // off without switching off the manager.
    BuildHintPanel(root, built.hints, levelType, settings);

    built.planetInfo = UiFactory::CreateRect("PlanetInfoPanelManager", root)
                           ->gameObject()
                           ->AddComponent<PlanetInfoPanelManager>();
    BuildPlanetInfo(root, built.planetInfo, settings);
    // Closes the BeginBuild above. An early return added between the two would skip it and leave
    // the build open.
    runtime->EndBuild();
    return built;
}
