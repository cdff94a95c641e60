/*
 * Sets up the opening cinematic in code: sky and light, a turning planet, a rocket tweened towards
 * it, three virtual cameras, screen effects and a caption. Register only ties Build to the scene's
 * name. Build then creates everything in one pass and hands the cameras and the effect volume to a
 * CinematicCameraController. The order counts: the planet and the rocket must exist before the
 * cameras that look at them, and the cameras before the controller's lists are filled.
 */
#include "levels/CinematicScene.h"

#include <string>

#include "core/CoreScenes.h"
#include "levels/characters/CharacterBuilder.h"
#include "levels/planet/PlanetArt.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/PostProcessLayer.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "survivor/CinematicCameraController.h"

using B = CharacterBuilder;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The root stays unrotated with the nose towards +Z, so the caller can aim the whole ship with
// LookAt; the tilt of the model sits on the inner body bone.
GameObject* BuildShip() {
    GameObject* ship = GameObject::Create("Ship");
    engine::Transform* t = ship->transform();
    const auto hull = B::Paint(Color(0.93f, 0.93f, 0.96f, 1.f), 0.5f);
    const auto red = B::Paint(Color(0.9f, 0.26f, 0.22f, 1.f), 0.4f);
    // Lying along +Z, the way it flies.
    GameObject* body = B::Bone("Body", t, Vec3(0.f));
    // The parts are laid out along Y, and this pitch turns that length onto the root's Z. The nose
    // offset of 1.65 is half the hull (1.2) plus half the cone (0.45), so the two meet.
    body->transform()->SetLocalRotation(engine::math::Euler(90.f, 0.f, 0.f));
    B::Part("Hull", body->transform(), B::Cylinder(0.5f, 2.4f, 12), hull, Vec3(0.f));
    B::Part("Nose", body->transform(), B::Cone(0.5f, 0.9f, 12), red, Vec3(0.f, 1.65f, 0.f));
    // Each fin hangs on its own pivot turned by 0, 120 or 240 degrees about the hull's axis, so
    // one offset serves all three.
    for (int i = 0; i < 3; ++i) {
        GameObject* pivot = B::Bone("Fin", body->transform(), Vec3(0.f));
        pivot->transform()->SetLocalRotation(engine::math::Euler(0.f, 120.f * static_cast<float>(i), 0.f));
        B::Part("Fin", pivot->transform(), B::RoundBox(Vec3(0.08f, 0.8f, 0.5f), 0.03f), red,
                Vec3(0.f, -0.9f, 0.55f));
    }
    GameObject* flame = GameObject::Create("Flame", t);
    // The flame is a child of the root, not of the tilted body, so its offset runs along the
    // flight line: 1.3 back, just past the hull's end at 1.2. The half turn points it away from
    // the flight.
    flame->transform()->SetLocalPosition(Vec3(0.f, 0.f, -1.3f));
    flame->transform()->SetLocalRotation(engine::math::Euler(0.f, 180.f, 0.f));
    auto* ps = flame->AddComponent<engine::ParticleSystem>();
    ps->rateOverTime = 70.f;
    ps->startLifetime = {0.25f, 0.45f};
    ps->startSpeed = {4.f, 6.f};
    ps->startSize = {0.35f, 0.6f};
    ps->shapeAngle = 10.f;
    ps->blend = engine::BlendMode::Additive;
    ps->startColor = engine::MinMaxColor(Color(1.f, 0.85f, 0.3f, 1.f), Color(1.f, 0.4f, 0.1f, 1.f));
    // In world space the emitted particles stay where they were born, so the moving rocket leaves
    // a trail instead of dragging the flame along.
    ps->simulationSpace = engine::SimulationSpace::World;
    return ship;
}

// A zero offset doubles as the switch for a fixed camera: it keeps its place and only looks at the
// target. With any other offset it also follows the target.
GameObject* Cam(const char* name, int priority, engine::Transform* target, const Vec3& at,
                const Vec3& offset) {
    GameObject* go = GameObject::Create(name);
    auto* vc = go->AddComponent<engine::VirtualCamera>();
    vc->priority = priority;
    vc->lookAt.Reset(target);
    vc->fieldOfView = 48.f;
    if (offset != Vec3(0.f)) {
        vc->follow.Reset(target);
        vc->followOffset = offset;
        vc->followDamping = Vec3(0.4f);
    }
    go->transform()->SetPosition(at);
    return go;
}

}  // namespace

void CinematicScene::Register(engine::SceneManager& scenes) {
    scenes.Register(std::string(CoreScenes::kCinematicScene), &CinematicScene::Build);
}

void CinematicScene::Build(engine::Scene&) {
    engine::RenderSettings::skyTop = Color(0.02f, 0.03f, 0.10f, 1.f);
    engine::RenderSettings::skyHorizon = Color(0.16f, 0.10f, 0.32f, 1.f);
    engine::RenderSettings::skyBottom = Color(0.05f, 0.04f, 0.14f, 1.f);
    engine::RenderSettings::fog = false;

    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<engine::Light>()->intensity = 1.2f;
    sun->transform()->SetRotation(engine::math::Euler(30.f, -50.f, 0.f));

    GameObject* planet = GameObject::Create("Planet");
    om::levels::PlanetLook look;
    look.radius = 13.f;
    look.seed = 7;
    om::levels::PlanetArt::Build(planet->transform(), look, {});
    // Adds a full turn every 60 seconds, 6 degrees a second. The linear ease keeps the speed even
    // where one loop meets the next, and -1 repeats without end.
    engine::Tweens::Rotate(planet->transform(), Vec3(0.f, 360.f, 0.f), 60.f, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1);

    // The rocket comes in from deep space and slows towards the planet.
    GameObject* ship = BuildShip();
    // The end point is about 16 from the planet's centre, so the rocket stops some 3 units outside
    // the radius of 13.
    const Vec3 from(-40.f, 26.f, -70.f), to(0.f, 15.5f, -4.f);
    ship->transform()->SetPosition(from);
    // Aimed once, after the position is set, because the heading depends on it. The path is a
    // straight line, so the heading holds for the whole flight.
    ship->transform()->LookAt(to);
    engine::Tweens::Move(ship->transform(), to, 6.5f).SetEase(engine::Ease::OutCubic);

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 48.f;
    cam->farClipPlane = 500.f;
    camObj->AddComponent<engine::CameraBrain>()->defaultBlend = {engine::BlendStyle::EaseInOut, 1.6f};
    camObj->AddComponent<engine::PostProcessLayer>();

    // 0 the wide shot of space, 1 behind the rocket, 2 over the planet where it lands.
    GameObject* wide = Cam("CM_Wide", 30, planet->transform(), Vec3(30.f, 30.f, -90.f), Vec3(0.f));
    // The only one of the three cameras with an offset, so the only one that travels with the
    // rocket.
    GameObject* chase =
        Cam("CM_Chase", 20, ship->transform(), Vec3(-46.f, 30.f, -80.f), Vec3(3.f, 2.f, -9.f));
    GameObject* landing = Cam("CM_Landing", 10, ship->transform(), Vec3(8.f, 24.f, -22.f), Vec3(0.f));

    GameObject* post = GameObject::Create("PostProcess");
    auto* volume = post->AddComponent<engine::PostProcessVolume>();
    volume->vignette.intensity = 0.45f;
    volume->chromaticAberration.intensity = 0.6f;

    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("CinematicUI", 5);
    engine::Text* caption = engine::UiFactory::CreateText(
        "Caption", canvas->transform(), "Far out in the belt, a tiny planet\nrich in star crystals...", 52.f,
        Color(1.f, 0.92f, 0.7f, 1.f));
    caption->rectTransform()->Place(Vec2(0.5f, 0.f), Vec2(980.f, 220.f), Vec2(0.f, 260.f));
    caption->outlineWidth = 3.f;
    caption->outlineColor = Color(0.02f, 0.02f, 0.08f, 0.9f);

    auto* director =
        GameObject::Create("CinematicCameraController")->AddComponent<CinematicCameraController>();
    director->post.Reset(volume);
    // Both lists are filled in the same order, so an index means the same shot in each: 0 wide, 1
    // chase, 2 landing.
    for (GameObject* c : {wide, chase, landing}) {
        director->cmCams.emplace_back(c);
        director->virtualCameraComponents.emplace_back(c->GetComponent<engine::VirtualCamera>());
    }
    director->speed = 2.8f;
    director->waitSpeed = 2.6f;
}
