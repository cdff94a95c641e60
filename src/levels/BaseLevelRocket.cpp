/*
 * Builds the rocket on the planet's rocket spot and hands its pieces to the components that run
 * it. Each part is made twice by one builder function, solid but hidden and pale but visible, and
 * the pair goes to the flight manager on the root. The body carries what must travel with the
 * rocket (parts, flame, seat), while the platform, landing point, label and flight path hang on
 * the root and stay behind. Build needs the spot object first, and the base cameras too if the
 * sequence view is to be framed.
 */
#include "levels/BaseLevelRocket.h"

#include <string>

#include "base/player/BaseLevelCameraController.h"
#include "base/player/PlanetFlightManager.h"
#include "base/player/PlayerBaseLevelController.h"
#include "base/player/RocketController.h"
#include "base/player/RocketManager.h"
#include "levels/characters/CharacterBuilder.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "survivor/LookAtToCamera.h"

using B = CharacterBuilder;
using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vec3;

namespace {

const Color kHull(0.93f, 0.93f, 0.96f, 1.f);
const Color kRed(0.90f, 0.26f, 0.22f, 1.f);
const Color kBlue(0.25f, 0.55f, 0.95f, 1.f);
const Color kMetal(0.45f, 0.48f, 0.56f, 1.f);

// A see-through stand-in of a missing part: the same shapes in pale glass.
std::shared_ptr<engine::Material> Ghost() {
    // Made on the first call and then shared, so a change to this material shows on every ghost
    // piece at once.
    static const auto m = [] {
        auto mat = engine::Material::Create(Color(0.70f, 0.85f, 1.f, 0.28f));
        mat->blend = engine::BlendMode::Alpha;
        mat->unlit = true;
        return mat;
    }();
    return m;
}

using PartBuilder = void (*)(engine::Transform*, bool ghost);

void UnderPart(engine::Transform* t, bool ghost) {
    // Both looks use the same geometry and differ only in this choice, so a moved or resized shape
    // stays aligned between the solid part and its ghost.
    auto paint = [ghost](const Color& c) { return ghost ? Ghost() : B::Paint(c, 0.45f); };
    B::Part("Hull", t, B::Cylinder(0.95f, 2.2f, 14), paint(kHull), Vec3(0.f, 1.5f, 0.f));
    B::Part("Band", t, B::Cylinder(1.0f, 0.3f, 14), paint(kRed), Vec3(0.f, 2.3f, 0.f));
    B::Part("Nozzle", t, B::Cone(0.7f, 0.6f, 12), paint(kMetal), Vec3(0.f, 0.3f, 0.f));
}

void Wings(engine::Transform* t, bool ghost) {
    auto paint = [ghost](const Color& c) { return ghost ? Ghost() : B::Paint(c, 0.35f); };
    for (int i = 0; i < 3; ++i) {
        // The pivots stand on the rocket's axis at 0, 120 and 240 degrees, so one fin offset
        // serves all three: the 1.15 along z swings round with its pivot.
        const float a = 120.f * static_cast<float>(i);
        GameObject* pivot = B::Bone(("Fin_" + std::to_string(i)).c_str(), t, Vec3(0.f));
        pivot->transform()->SetLocalRotation(engine::math::Euler(0.f, a, 0.f));
        B::Part("Fin", pivot->transform(), B::RoundBox(Vec3(0.14f, 1.5f, 0.9f), 0.05f), paint(kRed),
                Vec3(0.f, 1.0f, 1.15f), Vec3(-12.f, 0.f, 0.f));
    }
}

void UpperPart(engine::Transform* t, bool ghost) {
    auto paint = [ghost](const Color& c) { return ghost ? Ghost() : B::Paint(c, 0.45f); };
    B::Part("Hull", t, B::Cylinder(0.95f, 1.6f, 14), paint(kHull), Vec3(0.f, 3.25f, 0.f));
    // The window glows instead of using the paint helper, so it needs its own ghost test. The 90
    // degree turn lays the cylinder's axis along z, out of the hull's front.
    B::Part("Window", t, B::Cylinder(0.38f, 0.12f, 14), ghost ? Ghost() : B::Glow(kBlue, 0.6f),
            Vec3(0.f, 3.4f, 0.92f), Vec3(90.f, 0.f, 0.f));
    B::Part("Nose", t, B::Cone(0.95f, 1.6f, 14), paint(kRed), Vec3(0.f, 4.85f, 0.f));
}

engine::ParticleSystem* Flame(engine::Transform* parent, const char* name, const Vec3& at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalRotation(engine::math::Euler(90.f, 0.f, 0.f));  // cone opens downwards
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // The object is inactive and does not play on waking, so whoever starts the flame has to
    // switch it on and play it. At 60 a second and at most 0.6 seconds of life, about 36 particles
    // are alive at once.
    ps->playOnAwake = false;
    ps->looping = true;
    ps->rateOverTime = 60.f;
    ps->startLifetime = {0.35f, 0.6f};
    ps->startSpeed = {5.f, 8.f};
    ps->startSize = {0.5f, 0.9f};
    ps->shapeAngle = 12.f;
    ps->shapeRadius = 0.35f;
    ps->blend = engine::BlendMode::Additive;
    ps->startColor.min = Color(1.f, 0.85f, 0.3f, 1.f);
    ps->startColor.max = Color(1.f, 0.45f, 0.1f, 1.f);
    go->SetActive(false);
    return ps;
}

}  // namespace

BaseLevelRocket BaseLevelRocket::Build(engine::Transform* planet, engine::Transform* player,
                                       LevelNames loadLevel, int nextLevelIndex) {
    // Both pointers stay null when the planet or its spot is absent, and nothing has been created
    // by then, so a caller must test them before use.
    BaseLevelRocket r;
    engine::Transform* spot = planet ? planet->Find("Spots/Spot_Rocket") : nullptr;
    if (!spot) {
        engine::Log::Error("BaseLevelRocket: the planet has no Spots/Spot_Rocket; no rocket on this level");
        return r;
    }
    r.root = GameObject::Create("Rocket", spot);
    auto* flight = r.root->AddComponent<PlanetFlightManager>();
    flight->loadLevel = loadLevel;
    flight->nextLevelIndex = nextLevelIndex;

    GameObject* platform = GameObject::Create("LaunchPlatform", r.root->transform());
    B::Part("Deck", platform->transform(), B::Cylinder(1.9f, 0.3f, 16), B::Paint(kMetal, 0.3f),
            Vec3(0.f, 0.15f, 0.f));
    B::Part("Ring", platform->transform(), B::Ring(1.75f, 0.12f, 20),
            B::Glow(Color(1.f, 0.8f, 0.2f, 1.f), 0.5f), Vec3(0.f, 0.32f, 0.f));
    flight->rocketPlatformTransform.Reset(platform->transform());

    GameObject* body = GameObject::Create("RocketBody", r.root->transform());
    body->transform()->SetLocalPosition(Vec3(0.f, 0.3f, 0.f));
    r.body = body->transform();
    flight->rocketMainPartTransform.Reset(r.body);

    struct PartLook {
        RocketPartType type;
        const char* name;
        PartBuilder build;
    };
    const PartLook looks[] = {{RocketPartType::UnderPart, "UnderPart", &UnderPart},
                              {RocketPartType::Wings, "Wings", &Wings},
                              {RocketPartType::UpperPart, "UpperPart", &UpperPart}};
    // The order here becomes the order of rocketWillOpenParts: under part, wings, upper part. The
    // count of three is also written into the label text below.
    for (const PartLook& look : looks) {
        RocketPartReferences refs;
        refs.RocketPartType = look.type;
        GameObject* part = GameObject::Create(look.name, r.body);
        look.build(part->transform(), false);
        GameObject* fade = GameObject::Create(std::string(look.name) + "_Fade", r.body);
        look.build(fade->transform(), true);
        part->SetActive(false);  // shown once won and revealed
        refs.RocketPart.Reset(part);
        refs.RocketFadePart.Reset(fade);
        flight->rocketWillOpenParts.push_back(std::move(refs));
    }
    // Parented to the body so that it follows the launch. This list must be filled before the
    // rocket controller is set up below, which takes its front element; an empty vector has none.
    flight->rocketFlameParticles.emplace_back(Flame(r.body, "Flame", Vec3(0.f, 0.05f, 0.f)));

    GameObject* seat = GameObject::Create("PlayerSeat", r.body);
    // The seat moves with the body, whereas the landing point belongs to the root and keeps its
    // place while the body is in the air.
    seat->transform()->SetLocalPosition(Vec3(0.f, 1.6f, 0.f));
    GameObject* land = GameObject::Create("LandPos", r.root->transform());
    land->transform()->SetLocalPosition(Vec3(3.2f, 0.2f, 0.8f));  // beside the launch area
    flight->playerRocketLandPosTransform.Reset(land->transform());

    // The launch hold area in front of the rocket; the base areas put their gauge and
    // trigger on it, and the manager shows it once the rocket is whole.
    GameObject* launchArea = GameObject::Create("RocketLaunchArea", r.root->transform());
    launchArea->transform()->SetLocalPosition(Vec3(0.f, 0.05f, 3.4f));
    B::Part("Pad", launchArea->transform(), B::Cylinder(1.1f, 0.08f, 18),
            B::Glow(Color(0.3f, 1.f, 0.55f, 1.f), 0.6f), Vec3(0.f));
    launchArea->SetActive(false);
    flight->planetFlightTriggerArea.Reset(launchArea);

    // The arrow over the launch area once the rocket is whole.
    GameObject* arrow = GameObject::Create("TutorialArrow", r.root->transform());
    arrow->transform()->SetLocalPosition(Vec3(0.f, 2.6f, 2.8f));
    B::Part("Head", arrow->transform(), B::Cone(0.45f, 0.7f, 10), B::Glow(Color(0.3f, 1.f, 0.55f, 1.f), 0.7f),
            Vec3(0.f), Vec3(180.f, 0.f, 0.f));
    B::Part("Shaft", arrow->transform(), B::Cylinder(0.16f, 0.7f, 8),
            B::Glow(Color(0.3f, 1.f, 0.55f, 1.f), 0.7f), Vec3(0.f, 0.65f, 0.f));
    // From the 2.6 set above, the arrow rises to 3.1 in 0.6 seconds and comes back, a 1.2 second
    // cycle repeated without end.
    engine::Tweens::MoveLocalY(arrow->transform(), 3.1f, 0.6f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
    arrow->SetActive(false);
    flight->tutorialArrow.Reset(arrow);

    // The parts label above the rocket, turned to the camera.
    engine::Canvas* canvas =
        UiFactory::CreateCanvas("RocketInfoPanel", 0, engine::CanvasRenderMode::WorldSpace);
    canvas->dynamicPixelsPerUnit = 2.f;  // glyph pixels per canvas unit, not per metre
    canvas->transform()->SetParent(r.root->transform(), false);
    canvas->transform()->SetLocalPosition(Vec3(0.f, 4.4f, 2.2f));
    // At a scale of 0.01, the 760 by 110 canvas units come to 7.6 by 1.1 in the rocket's space.
    canvas->transform()->SetLocalScale(Vec3(0.01f));
    canvas->rectTransform()->SetSizeDelta(engine::Vec2(760.f, 110.f));
    engine::Text* text = UiFactory::CreateText("Text", canvas->transform(), "0 / 3 PARTS TO UNLOCK", 34.f,
                                               Color(1.f), engine::TextAnchor::MiddleCenter);
    text->rectTransform()->Stretch();
    text->outlineWidth = 3.f;
    text->outlineColor = Color(0.05f, 0.05f, 0.12f, 0.9f);
    auto* look = canvas->gameObject()->AddComponent<LookAtToCamera>();
    look->infoText.Reset(text);
    flight->infoPanel.Reset(canvas->gameObject());

    // The path flight the player's boarding starts.
    GameObject* flyPoints = GameObject::Create("FlyPoints", r.root->transform());
    // The points are local to the root, not the body, so the path does not shift as the body flies
    // along it. The first equals the body's resting position, 0.3 up on the deck, which lets the
    // flight begin without a jump.
    const Vec3 path[] = {{0.f, 0.3f, 0.f}, {0.f, 8.f, 0.f}, {2.f, 20.f, 3.f}, {6.f, 45.f, 8.f}};
    int i = 0;
    for (const Vec3& p : path) {
        GameObject* pt = GameObject::Create("FlyPoint_" + std::to_string(i++), flyPoints->transform());
        pt->transform()->SetLocalPosition(p);
    }
    auto* rocket = body->AddComponent<RocketController>();
    rocket->rocketFlyPointParentTransform.Reset(flyPoints->transform());
    rocket->flameParticlesArray.emplace_back(flight->rocketFlameParticles.front());
    rocket->nextLevelIndex = nextLevelIndex;
    RocketManager::Instance()->rocketControllers.emplace_back(rocket);

    // The sequence view (base camera 2) frames the rocket for the award, launch and landing.
    auto& views = BaseLevelCameraController::Instance()->virtualCameraComponents;
    // Index 2 exists only when the base cameras were added earlier. With fewer views, or an empty
    // entry, the framing is skipped and the rocket is still built.
    if (views.size() > 2)
        if (engine::VirtualCamera* view = views[2].Get()) {
            view->follow.Reset(r.root->transform());
            view->lookAt.Reset(r.body);
            // The offset is taken in the root's own axes, because the spot is tilted to suit its
            // place on the sphere. Following the root while looking at the body keeps the camera's
            // station as its aim tracks the rising rocket.
            view->binding = engine::FollowBinding::TargetLocal;
            view->followOffset = Vec3(0.f, 9.f, 17.f);
            view->lookAtOffset = Vec3(0.f, 0.f, 0.f);
        }

    if (player)
        if (auto* boarding = player->gameObject()->GetComponent<PlayerBaseLevelController>())
            boarding->inRocketTargetTransform.Reset(seat->transform());
    return r;
}
