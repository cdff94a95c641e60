/*
 * Builds the splash screen: the SplashCanvas component, a dusk sky, a camera and a light, a
 * turning planet, and a canvas with title, tagline and loading bar. Register ties Build to the
 * scene's name, and Build starts the tweens that move the planet and the bar. The bar is driven by
 * time alone: it runs for the splash duration from the settings and does not measure any loading.
 */
#include "levels/SplashScene.h"

#include <string>

#include "core/CoreScenes.h"
#include "core/GameSettings.h"
#include "core/SplashCanvas.h"
#include "levels/planet/PlanetArt.h"
#include "platform/camera/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTweens.h"

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vec2;
using engine::Vec3;

void SplashScene::Register(engine::SceneManager& scenes) {
    scenes.Register(std::string(CoreScenes::kSplashScene), &SplashScene::Build);
}

void SplashScene::Build(engine::Scene&) {
    GameObject::Create("SplashCanvas")->AddComponent<SplashCanvas>();

    engine::RenderSettings::skyTop = Color(0.07f, 0.09f, 0.26f, 1.f);
    engine::RenderSettings::skyHorizon = Color(0.38f, 0.27f, 0.58f, 1.f);
    engine::RenderSettings::skyBottom = Color(0.12f, 0.10f, 0.30f, 1.f);
    engine::RenderSettings::fog = false;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->fieldOfView = 45.f;
    cam->transform()->SetPosition(Vec3(0.f, 3.f, -46.f));
    cam->transform()->LookAt(Vec3(0.f, -4.f, 0.f));

    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<engine::Light>()->intensity = 1.2f;
    sun->transform()->SetRotation(engine::math::Euler(35.f, -40.f, 0.f));

    // A little planet turning slowly below the title.
    GameObject* planet = GameObject::Create("SplashPlanet");
    // With a radius of 9 the planet's top reaches y = -6, just under the point at y = -4 that the
    // camera looks at, which leaves the upper part of the picture to the title.
    planet->transform()->SetPosition(Vec3(0.f, -15.f, 0.f));
    om::levels::PlanetLook look;
    look.radius = 9.f;
    look.seed = 21;
    look.rocks = 10;
    look.crystalClusters = 8;
    look.trees = 8;
    look.bushes = 8;
    look.tufts = 20;
    om::levels::PlanetArt::Build(planet->transform(), look, {});
    // A full turn in 40 seconds, 9 degrees a second; the linear ease hides the seam between loops.
    engine::Tweens::Rotate(planet->transform(), Vec3(0.f, 360.f, 0.f), 40.f, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1);

    engine::Canvas* canvas = UiFactory::CreateCanvas("SplashUI", 5);
    engine::Transform* root = canvas->transform();
    engine::Text* title =
        UiFactory::CreateText("Title", root, "ORBIT\nMINERS", 170.f, Color(1.f, 0.86f, 0.30f, 1.f));
    // Title and tagline are both anchored to the top centre, so the distance between them stays
    // the same when the canvas height changes. The loading bar is anchored to the bottom instead.
    engine::RectTransform::Of(title->gameObject())
        ->Place(Vec2(0.5f, 1.f), Vec2(1000.f, 440.f), Vec2(0.f, -400.f));
    title->outlineWidth = 8.f;
    title->outlineColor = Color(0.16f, 0.08f, 0.30f, 1.f);
    title->shadowOffset = Vec2(0.f, -10.f);
    engine::Text* tag = UiFactory::CreateText("Tagline", root, "mine - upgrade - fly to the stars", 50.f,
                                              Color(0.86f, 0.90f, 1.f, 1.f));
    engine::RectTransform::Of(tag->gameObject())
        ->Place(Vec2(0.5f, 1.f), Vec2(1000.f, 80.f), Vec2(0.f, -880.f));

    // Loading bar: a dark track and a bright fill over the splash's wait.
    engine::Image* track = UiFactory::CreatePanel("LoadingTrack", root, Color(0.05f, 0.05f, 0.16f, 0.8f));
    engine::RectTransform::Of(track->gameObject())
        ->Place(Vec2(0.5f, 0.f), Vec2(640.f, 54.f), Vec2(0.f, 130.f));
    engine::Image* fill = UiFactory::CreateImage("LoadingFill", track->transform(),
                                                 engine::ShapeSprites::Get(engine::Shape::RoundedRect),
                                                 Color(0.45f, 0.92f, 1.f, 1.f), engine::ImageType::Filled);
    auto* fillRect = engine::RectTransform::Of(fill->gameObject());
    // Stretched over the track and pulled in by 8 on each side: a track of 640 x 54 leaves a fill
    // of 624 x 38, so a dark rim stays visible.
    fillRect->SetAnchors(Vec2(0.f), Vec2(1.f));
    fillRect->SetOffsetMin(Vec2(8.f));
    fillRect->SetOffsetMax(Vec2(-8.f));
    // The bar grows by its fill amount and not by its width, so the rectangle set above never
    // changes.
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0.f;
    // Without a settings instance the bar falls back to 2 seconds.
    const GameSettings* settings = GameSettings::GetInstance();
    const float duration = settings ? settings->splashDuration : 2.f;
    // A duration of zero or less becomes 0.01, so the tween is still given a positive length and
    // the bar ends full.
    engine::UiTweens::Fill(fill, 1.f, duration > 0.f ? duration : 0.01f).SetEase(engine::Ease::InOutSine);
}
