#include "core/CoreScenes.h"

#include <string>
#include <utility>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "core/MultiTouchManager.h"
#include "core/SplashCanvas.h"
#include "platform/camera/Camera.h"
#include "platform/ui/UiFactory.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

void CoreScenes::AddLevelManagers(LevelType levelType) {
    engine::GameObject* managers = engine::GameObject::Create("GameManager");
    managers->AddComponent<GameManager>()->levelType = levelType;
    engine::GameObject::Create("MultiTouchManager")->AddComponent<MultiTouchManager>();
}

void CoreScenes::BuildSplash() {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClear::SolidColor;
    cam->backgroundColor = kSpace;

    // A small planet on its orbit above the title, on deep space.
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("SplashCanvas");
    canvas->gameObject()->AddComponent<SplashCanvas>();
    engine::Transform* root = canvas->transform();
    engine::UiFactory::CreateImage("Space", root, nullptr, kSpace)->rectTransform()->Stretch();
    auto place = [](engine::Image* image, engine::Vec2 size, engine::Vec2 position) {
        image->raycastTarget = false;
        image->rectTransform()->Place({0.5f, 0.5f}, size, position);
    };
    using engine::Shape;
    using engine::ShapeSprites;
    place(engine::UiFactory::CreateImage("Glow", root, ShapeSprites::Get(Shape::Circle),
                                         {0.25f, 0.35f, 0.9f, 0.18f}),
          {820.f, 820.f}, {0.f, 260.f});
    place(engine::UiFactory::CreateImage("Orbit", root, ShapeSprites::Get(Shape::Ring),
                                         {0.55f, 0.75f, 1.f, 0.22f}),
          {700.f, 700.f}, {0.f, 260.f});
    place(engine::UiFactory::CreateImage("Planet", root, ShapeSprites::Get(Shape::Circle),
                                         {0.98f, 0.62f, 0.25f, 1.f}),
          {380.f, 380.f}, {0.f, 260.f});
    place(engine::UiFactory::CreateImage("Crater", root, ShapeSprites::Get(Shape::Circle),
                                         {0.88f, 0.47f, 0.18f, 1.f}),
          {90.f, 90.f}, {-70.f, 320.f});
    place(engine::UiFactory::CreateImage("Crater", root, ShapeSprites::Get(Shape::Circle),
                                         {0.88f, 0.47f, 0.18f, 1.f}),
          {60.f, 60.f}, {80.f, 190.f});
    place(engine::UiFactory::CreateImage("Moon", root, ShapeSprites::Get(Shape::Circle),
                                         {0.85f, 0.92f, 1.f, 1.f}),
          {70.f, 70.f}, {255.f, 418.f});
    for (const auto& [size, pos] : {std::pair{10.f, engine::Vec2{-380.f, 700.f}},
                                    {8.f, {420.f, 820.f}},
                                    {12.f, {-300.f, -560.f}},
                                    {7.f, {360.f, -420.f}},
                                    {9.f, {-440.f, 120.f}},
                                    {6.f, {450.f, 60.f}},
                                    {8.f, {120.f, 760.f}},
                                    {10.f, {-120.f, -760.f}}})
        place(engine::UiFactory::CreateImage("Star", root, ShapeSprites::Get(Shape::Circle),
                                             {1.f, 1.f, 1.f, 0.8f}),
              {size, size}, pos);
    engine::Text* title = engine::UiFactory::CreateText("Title", root, "ORBIT MINERS", 120.f);
    title->raycastTarget = false;
    title->rectTransform()->Place({0.5f, 0.5f}, {1000.f, 160.f}, {0.f, -220.f});
    engine::Text* tagline = engine::UiFactory::CreateText("Tagline", root, "dig planets, hunt the stars",
                                                          46.f, {0.7f, 0.82f, 1.f, 1.f});
    tagline->raycastTarget = false;
    tagline->rectTransform()->Place({0.5f, 0.5f}, {1000.f, 80.f}, {0.f, -340.f});
}

void CoreScenes::Register(engine::SceneManager& scenes) {
    scenes.Register(std::string(kSplashScene), [](engine::Scene&) { BuildSplash(); });
    for (const auto& level : EnumValues<LevelNames>()) {
        const std::string name(level.name);
        if (scenes.IsRegistered(name)) continue;
        const LevelType type = name.rfind("Base", 0) == 0 ? LevelType::BASE : LevelType::SURVIVOR;
        scenes.Register(name, [type](engine::Scene&) { AddLevelManagers(type); });
    }
}
