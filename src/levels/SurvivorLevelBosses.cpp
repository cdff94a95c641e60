/*
 * Adds the bosses to a survivor level, with the cameras, screen effects, health panel and shot
 * pools their fights need. Build makes the shared parts first, then walks the boss areas and gives
 * each a boss, a cage, an entry trigger, a floor that closes and a tutorial. It relies on objects
 * that already exist: it looks up the run's cameras, the main camera and the spawners, and borrows
 * the enemies' pool, so it has to run after they are built. The boss type also serves as a number
 * that picks the area, the projectile and the tutorial slot.
 */
#include "levels/SurvivorLevelBosses.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/BossData.h"
#include "core/DataAssets.h"
#include "core/EnumName.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "levels/GameLayers.h"
#include "levels/SurvivorLevelData.h"
#include "levels/SurvivorLevelEnemies.h"
#include "levels/SurvivorLevelScene.h"
#include "levels/characters/AlienLooks.h"
#include "levels/characters/BossModel.h"
#include "levels/characters/ShotModel.h"
#include "levels/characters/CharacterBuilder.h"
#include "levels/prefabs/FollowCamera.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/fx/HighlightEffect.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/PostProcessLayer.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "survivor/BossAnimationTrigger.h"
#include "survivor/BossAreaTrigger.h"
#include "survivor/BossPanelController.h"
#include "survivor/BossProjectileController.h"
#include "survivor/BossStateMachine.h"
#include "survivor/BossTutorialController.h"
#include "survivor/CageController.h"
#include "survivor/CameraShakeController.h"
#include "survivor/EnemySpawner.h"
#include "survivor/MapVisibleController.h"
#include "survivor/PostProcessController.h"
#include "survivor/SurvivorLevelCameraController.h"

using B = CharacterBuilder;
using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vec2;
using engine::Vec3;

namespace {

// Whether the record marks this boss as beaten in an earlier run.
bool BeatenBefore(BossType type) {
    // With no game data loaded a boss counts as unbeaten, which gives its area the full-width
    // entry.
    const ::GameData* data = vantro::GlobalData::GameData();
    if (!data) return false;
    // The first entry of this type decides; a boss without an entry has not been beaten.
    for (const BossSaveData& saved : data->bossSaveData)
        if (saved.bossType == type) return saved.isDefeated;
    return false;
}

constexpr int kProjectilesPerPool = 24;
// Survivor hint list positions of the three boss hints (and the tutorial cameras' indices).
constexpr int kFirstBossTutorialIndex = 2;

// One colour per boss, shared by its shots, its hit particles and the plates that close its floor.
// Types without a case of their own get the blue.
Color Tint(BossType t) {
    switch (t) {
        case BossType::Boss_Fire:
            return {1.f, 0.45f, 0.12f, 1.f};
        case BossType::Boss_Poison:
            return {0.45f, 1.f, 0.3f, 1.f};
        default:
            return {0.4f, 0.75f, 1.f, 1.f};
    }
}

// Used for both the model in the cage and the part set on the boss, so the piece the player sees
// is the piece the boss stands for.
RocketPartType PartOf(BossType t) {
    switch (t) {
        case BossType::Boss_Fire:
            return RocketPartType::UnderPart;
        case BossType::Boss_Poison:
            return RocketPartType::Wings;
        default:
            return RocketPartType::UpperPart;
    }
}

// The id is a BossProjectileType value. Its distance from the fire projectile gives the boss type,
// so the two enums must list the bosses in the same order, with the fire boss at 0.
GameObject* BuildBossProjectile(int id) {
    engine::BuildScope scope;
    const auto type = static_cast<BossType>(id - static_cast<int>(BossProjectileType::Boss_Projectile_Fire));
    const Color c = Tint(type);
    GameObject* root = GameObject::Create(std::string(EnumName(static_cast<BossProjectileType>(id))));
    // Kinematic, so it also meets a player body that has come to rest (a resting body sleeps).
    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    // A trigger, so the shot reports what it touches without pushing it.
    root->AddComponent<engine::SphereCollider>(0.45f)->SetIsTrigger(true);
    ShotModel::Build(root->transform(), c, 0.3f, 0.45f, AlienLooks::Get().bossShot);
    root->AddComponent<BossProjectileController>();
    return root;
}

// The rocket piece a cage holds: a small glowing model of that part.
GameObject* BuildRocketPiece(RocketPartType type, engine::Transform* parent) {
    GameObject* piece = GameObject::Create("RocketPiece", parent);
    const auto hull = B::Paint(Color(0.93f, 0.93f, 0.96f, 1.f), 0.5f);
    const auto red = B::Paint(Color(0.9f, 0.26f, 0.22f, 1.f), 0.4f);
    engine::Transform* t = piece->transform();
    switch (type) {
        case RocketPartType::UnderPart:
            // The hull's lower end is at -0.45 and the nozzle's upper end at -0.425, so they
            // overlap a little and no gap shows. The nose piece below is joined in the same way.
            B::Part("Hull", t, B::Cylinder(0.6f, 1.1f, 12), hull, Vec3(0.f, 0.1f, 0.f));
            B::Part("Nozzle", t, B::Cone(0.45f, 0.45f, 10), red, Vec3(0.f, -0.65f, 0.f));
            break;
        case RocketPartType::Wings:
            // Three fins at 0, 120 and 240 degrees. The pivot does the turning, so each fin keeps
            // the same offset.
            for (int i = 0; i < 3; ++i) {
                GameObject* pivot = B::Bone("Fin", t, Vec3(0.f));
                pivot->transform()->SetLocalRotation(
                    engine::math::Euler(0.f, 120.f * static_cast<float>(i), 0.f));
                B::Part("Fin", pivot->transform(), B::RoundBox(Vec3(0.1f, 1.0f, 0.6f), 0.04f), red,
                        Vec3(0.f, 0.f, 0.45f));
            }
            break;
        default:
            B::Part("Nose", t, B::Cone(0.6f, 1.1f, 12), red, Vec3(0.f, 0.2f, 0.f));
            B::Part("Hull", t, B::Cylinder(0.6f, 0.5f, 12), hull, Vec3(0.f, -0.55f, 0.f));
            break;
    }
    return piece;
}

// Makes an effect that stays silent until something plays it, then throws all its particles at
// time 0 and ends. Callers may change the result, as the cage does for its glow.
engine::ParticleSystem* Burst(const char* name, engine::Transform* parent, const Color& c, int count) {
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->rateOverTime = 0.f;
    ps->bursts.push_back(engine::ParticleBurst{0.f, count, 1, 0.1f});
    ps->shape = engine::EmitShape::Sphere;
    ps->shapeRadius = 0.6f;
    ps->startSpeed = {2.f, 7.f};
    ps->startLifetime = {0.4f, 0.9f};
    ps->startSize = {0.25f, 0.6f};
    ps->startColor = engine::MinMaxColor(c, Color(1.f, 1.f, 1.f, 1.f));
    ps->blend = engine::BlendMode::Additive;
    return ps;
}

// The position is in world space although the cage is a child of the area, hence SetPosition and
// not a local offset. The cage's own parts are placed relative to its root.
CageController* BuildCage(engine::Transform* parent, const Vec3& at, BossType type) {
    GameObject* root = GameObject::Create("Cage", parent);
    root->transform()->SetPosition(at);
    auto* cage = root->AddComponent<CageController>();
    cage->forcePower = 6.f;
    GameObject* base = GameObject::Create("CageBase", root->transform());
    const auto metal = B::Paint(Color(0.35f, 0.38f, 0.46f, 1.f), 0.5f);
    // Floor and roof lie at -1.5 and 1.5, the two ends of the bars, which are 3 long. A change to
    // the bar length has to move both.
    B::Part("Floor", base->transform(), B::Cylinder(1.4f, 0.2f, 14), metal, Vec3(0.f, -1.5f, 0.f));
    B::Part("Roof", base->transform(), B::Cylinder(1.4f, 0.2f, 14), metal, Vec3(0.f, 1.5f, 0.f));
    cage->cageBase.Reset(base);
    // The bars fly apart when the cage breaks.
    for (int i = 0; i < 8; ++i) {
        // Steps of an eighth of a turn, in radians. Bar 0 stands at z = 1.25 and bar 2 at x =
        // 1.25, all on a circle just inside the plates' radius of 1.4.
        const float a = 0.785398f * static_cast<float>(i);
        GameObject* bar = GameObject::Create("Bar_" + std::to_string(i), root->transform());
        bar->transform()->SetLocalPosition(Vec3(1.25f * std::sin(a), 0.f, 1.25f * std::cos(a)));
        // GameLayers::Setup makes this layer ignore itself, so the loose bars do not knock into
        // each other.
        bar->SetLayer(GameLayers::Collectible);
        bar->AddComponent<engine::MeshRenderer>(B::Cylinder(0.08f, 3.f, 6), metal);
        auto* rb = bar->AddComponent<engine::Rigidbody>();
        // Gravity is switched on now but has no effect while the body is kinematic, so the bars
        // stay in place until that flag is cleared.
        rb->SetUseGravity(true);
        rb->SetIsKinematic(true);
        bar->AddComponent<engine::BoxCollider>(Vec3(0.16f, 3.f, 0.16f));
        cage->cagePieces.emplace_back(rb);
    }
    GameObject* piece = BuildRocketPiece(PartOf(type), root->transform());
    cage->rocketPiece.Reset(piece->transform());
    cage->brokeParticle.Reset(Burst("BrokeParticle", root->transform(), Color(0.8f, 0.85f, 1.f, 1.f), 40));
    // Reuses the burst and turns it into a steady glow of 25 particles a second. It hangs on the
    // rocket piece, not on the cage, so it moves with the piece. It still has to be played, since
    // playOnAwake stays off.
    auto* glow = Burst("GlowParticle", piece->transform(), Color(1.f, 0.9f, 0.4f, 1.f), 30);
    glow->looping = true;
    glow->rateOverTime = 25.f;
    cage->glowParticle.Reset(glow);
    return cage;
}

// Common setup of the boss and tutorial cameras. The noise starts at zero gain, so the picture is
// still until a shake raises it. The offset is bound to world axes, so a turning target does not
// swing the camera around.
GameObject* MakeCam(const char* name, int priority, engine::Transform* follow, const Vec3& offset,
                    float damping) {
    GameObject* go =
        om::levels::FollowCamera(name, priority, follow, offset, damping, engine::FollowBinding::World, 50.f);
    go->AddComponent<engine::CameraNoise>()->amplitudeGain = 0.f;
    go->AddComponent<CameraShakeController>();
    return go;
}

// Compares exact names over the whole scene, so renaming a camera where it is built breaks the
// lookup. The result is null when none matches, and Build allows for that.
engine::VirtualCamera* FindCam(const char* name) {
    std::vector<engine::VirtualCamera*> all;
    GameObject::FindObjectsOfType<engine::VirtualCamera>(all, true);
    for (engine::VirtualCamera* vc : all)
        if (vc->gameObject()->name() == name) return vc;
    return nullptr;
}

// Without a HUD there is no panel. The controller sits on the canvas object itself, so it stays
// active while the bar and the victory panel are hidden.
void BuildBossPanel(engine::Canvas* hud) {
    if (!hud) return;
    auto* panel = hud->gameObject()->AddComponent<BossPanelController>();
    engine::RectTransform* bar = UiFactory::CreateRect("BossHealthBar", hud->transform());
    bar->Place(Vec2(0.5f, 1.f), Vec2(760.f, 120.f), Vec2(0.f, -400.f));  // under the run counters
    engine::Image* back = UiFactory::CreatePanel("Back", bar->transform(), Color(0.06f, 0.05f, 0.12f, 0.85f));
    back->rectTransform()->Place(Vec2(0.5f, 0.f), Vec2(760.f, 56.f), Vec2(0.f, 28.f));
    // Both fills share one rectangle, 8 inside the back: 760 x 56 leaves 744 x 40. White is made
    // before red, so it comes first among the siblings and the two can show different amounts in
    // the same place.
    auto fill = [&](const char* name, const Color& c) {
        engine::Image* img =
            UiFactory::CreateImage(name, back->transform(), nullptr, c, engine::ImageType::Filled);
        img->fillMethod = engine::FillMethod::Horizontal;
        img->rectTransform()->Stretch();
        img->rectTransform()->SetOffsetMin(Vec2(8.f, 8.f));
        img->rectTransform()->SetOffsetMax(Vec2(-8.f, -8.f));
        return img;
    };
    panel->WhiteHealthBar.Reset(fill("White", Color(1.f, 1.f, 1.f, 0.9f)));
    panel->RedHealthBar.Reset(fill("Red", Color(0.92f, 0.16f, 0.2f, 1.f)));
    engine::Text* name = UiFactory::CreateText("BossName", bar->transform(), "", 46.f, Color(1.f),
                                               engine::TextAnchor::MiddleCenter);
    name->rectTransform()->Place(Vec2(0.5f, 1.f), Vec2(760.f, 56.f), Vec2(0.f, -26.f));
    name->outlineWidth = 3.f;
    name->outlineColor = Color(0.05f, 0.05f, 0.12f, 0.9f);
    panel->bossNameText.Reset(name);
    panel->healthBar.Reset(bar->gameObject());
    // Hidden from the start, as is the victory panel below. The controller holds a reference to
    // each, so it can reach them while they are inactive.
    bar->gameObject()->SetActive(false);

    engine::Image* died =
        UiFactory::CreatePanel("BossDiedPanel", hud->transform(), Color(0.1f, 0.08f, 0.2f, 0.85f));
    died->rectTransform()->Place(Vec2(0.5f, 0.62f), Vec2(700.f, 150.f), Vec2(0.f));
    engine::Text* label =
        UiFactory::CreateText("Label", died->transform(), "BOSS DEFEATED!", 70.f,
                              Color(1.f, 0.86f, 0.3f, 1.f), engine::TextAnchor::MiddleCenter);
    label->rectTransform()->Stretch();
    label->outlineWidth = 4.f;
    label->outlineColor = Color(0.05f, 0.05f, 0.12f, 0.9f);
    panel->bossDiedPanel.Reset(died->gameObject());
    died->gameObject()->SetActive(false);
}

}  // namespace

// Builds one complete boss at a world position and returns its root without a parent. The two
// ranges bound where it may wander, in world units, and should lie on a walkable surface, which
// the caller provides.
engine::GameObject* SurvivorLevelBosses::BuildBoss(BossType type, const Vec3& position, const Vec2& xRange,
                                                   const Vec2& yRange) {
    engine::BuildScope scope;
    // The cast needs BossModel::Look to list its looks in the order of BossType.
    BossModel model = BossModel::Build(static_cast<BossModel::Look>(type));
    GameObject* root = model.root;
    root->SetLayer(GameLayers::Enemy);
    root->transform()->SetPosition(position);
    // The scale is on the root, so everything hung below it, such as the hit particles, inherits
    // it.
    root->transform()->SetLocalScale(Vec3(2.2f));
    auto* agent = root->AddComponent<engine::NavAgent>();
    agent->radius = 1.2f;
    agent->height = 4.f;
    agent->speed = 2.5f;
    agent->acceleration = 10.f;
    // The agent only moves the root. Facing is kept apart from it and has its own speed,
    // SmoothLookAtSpeed, on the state machine.
    agent->updateRotation = false;
    auto* box = root->AddComponent<engine::BoxCollider>(Vec3(2.f, 2.6f, 1.6f));
    box->SetIsTrigger(true);
    auto* hl = model.model->AddComponent<engine::HighlightEffect>();
    hl->glowColor = Color(1.f, 0.95f, 0.9f, 1.f);

    auto* boss = root->AddComponent<BossStateMachine>();
    // The asset's name is built from the enum name, so a renamed boss type needs its data asset
    // renamed as well.
    boss->bossData = DataAssets::Get<BossData>("BossData_" + std::string(EnumName(type)));
    boss->Agent = agent;
    boss->Anim = model.animator;
    boss->ModelTransform.Reset(model.model->transform());
    boss->HLEffect.Reset(hl);
    for (engine::Transform* p : model.firstProjectilePoses) boss->firstProjectilePoses.emplace_back(p);
    for (engine::Transform* p : model.secondProjectilePoses) boss->secondProjectilePoses.emplace_back(p);
    boss->rocketPartType = PartOf(type);
    // A bit mask, not a layer index: layer 8 becomes 256.
    boss->PlayerLayer = 1 << GameLayers::Player;
    boss->SmoothLookAtSpeed = 3.f;
    // A scale shake of 90 would blow the model up: the hit wobble is a tenth of its size.
    boss->shakeDuration = 0.4f;
    boss->shakeStrength = 0.12f;
    boss->MinDistanceBetweenPoints = 3.f;
    boss->XCoordinates = xRange;
    boss->YCoordinates = yRange;
    auto dead = engine::Material::Create(Color(0.18f, 0.18f, 0.2f, 1.f));
    boss->deadMaterial = dead;
    boss->hitParticle.Reset(Burst("HitParticle", root->transform(), Tint(type), 12));
    // Sits on the model and not on the root that carries the state machine, so it needs this
    // explicit link to reach it.
    model.model->AddComponent<BossAnimationTrigger>()->bossSM.Reset(boss);
    return root;
}

// With no level data this returns before anything is created, so the cameras and the HUD also stay
// as they were.
void SurvivorLevelBosses::Build(const SurvivorLevelContext& level) {
    if (!level.data) {
        engine::Log::Error("SurvivorLevelBosses: no level data; the level has no bosses");
        return;
    }
    const SurvivorLevelData& data = *level.data;
    engine::Transform* playerT = level.player ? level.player->transform() : nullptr;

    // --- cameras: 0 follow, 1 intro (the scene's), 2 boss; the tutorial cameras by hint index
    auto* cams = SurvivorLevelCameraController::Instance();
    // The scene has already made these two cameras. Either may be missing, and its slot in the
    // list below then holds null.
    engine::VirtualCamera* follow = FindCam("CM_Player");
    engine::VirtualCamera* intro = FindCam("CM_Start");
    if (follow && !follow->gameObject()->GetComponent<CameraShakeController>())
        follow->gameObject()->AddComponent<CameraShakeController>();
    // Wider and higher than the run's view, so the boss above and the player below both show.
    GameObject* bossCam = MakeCam("CM_Boss", 30, playerT, Vec3(0.f, 9.f, -40.f), 0.5f);
    // The same 9 as in the follow offset: the camera stands 9 above the player and looks at a
    // point 9 above the player, so the view stays level and the player sits low in the picture.
    bossCam->GetComponent<engine::VirtualCamera>()->lookAtOffset = Vec3(0.f, 9.f, 0.f);
    bossCam->SetActive(false);
    // The position in this list is the camera's number, so a missing camera leaves a null entry
    // and does not shift the others.
    cams->cmCams = {engine::Ref<GameObject>(follow ? follow->gameObject() : nullptr),
                    engine::Ref<GameObject>(intro ? intro->gameObject() : nullptr),
                    engine::Ref<GameObject>(bossCam)};
    cams->playerFollowCMV.Reset(follow);
    cams->playerFollowBossCamera.Reset(bossCam->GetComponent<engine::VirtualCamera>());
    // This list leaves missing cameras out, so its positions need not match the numbers above.
    for (engine::VirtualCamera* vc : {follow, intro, bossCam->GetComponent<engine::VirtualCamera>()})
        if (vc) cams->virtualCameraComponents.emplace_back(vc);
    // Five slots indexed by hint number. The first two stay empty, and 2 to 4 are filled in the
    // area loop; a boss that is not in the data leaves its slot empty.
    cams->bossTutorialCams.assign(kFirstBossTutorialIndex + 3, engine::Ref<GameObject>());

    // --- screen effects: the hurt vignette and the flight's colour fringes
    GameObject* post = GameObject::Create("PostProcess");
    auto* volume = post->AddComponent<engine::PostProcessVolume>();
    // Both effects start at zero, so the volume changes nothing on screen until its values are
    // raised.
    volume->vignette.intensity = 0.f;
    volume->vignette.color = Color(0.55f, 0.f, 0.05f, 1.f);
    volume->chromaticAberration.intensity = 0.f;
    post->AddComponent<PostProcessController>()->ppVolume.Reset(volume);
    // Found by tag: cameras register themselves only once the scene's hooks run.
    if (GameObject* main = engine::Runtime::Current()->Scenes().FindWithTag("MainCamera"))
        if (!main->GetComponent<engine::PostProcessLayer>()) main->AddComponent<engine::PostProcessLayer>();

    BuildBossPanel(level.hud);

    // --- far spawners sleep
    auto* visible = GameObject::Create("MapVisibleController")->AddComponent<MapVisibleController>();
    visible->player.Reset(playerT);
    std::vector<EnemySpawner*> spawners;
    // Takes in the spawners that exist at this moment; one created later would not be on the list.
    GameObject::FindObjectsOfType<EnemySpawner>(spawners, true);
    for (EnemySpawner* s : spawners) visible->spawners.emplace_back(s->gameObject());

    // --- projectile pools, one per boss kind
    ObjectPool* pool = SurvivorLevelEnemies::LevelPool();
    // Both ends are included, so the enum must keep the boss projectiles in one unbroken run. The
    // lambda copies the id, because it may be called after the loop variable has changed.
    for (int id = static_cast<int>(BossProjectileType::Boss_Projectile_Fire);
         id <= static_cast<int>(BossProjectileType::Boss_Projectile_Electric); ++id)
        SurvivorLevelEnemies::AddPool(
            pool, id, [id] { return BuildBossProjectile(id); }, kProjectilesPerPool);

    // --- one boss per area
    const float half = data.playHalfWidth;
    for (const SurvivorBossArea& a : data.bossAreas) {
        const auto index = static_cast<std::size_t>(a.bossType);
        // A type outside the three slots, or a slot without an area object, skips that boss and
        // everything that belongs to it.
        engine::Transform* area = index < 3 ? level.bossAreas[index] : nullptr;
        if (!area) continue;
        // World heights of the area's lower and upper edge. An entry at 100 with a height of 40
        // gives 100 and 140.
        const float bottom = a.enterHeight;
        const float top = a.enterHeight + a.areaHeight;
        // Just over a third of the way to the side: with a half width of 10 the boss starts at
        // 3.5, -3.5 or 0.
        const float x = a.alignment == BossAlignment::Right  ? half * 0.35f
                        : a.alignment == BossAlignment::Left ? -half * 0.35f
                                                             : 0.f;

        // The boss wanders the upper part of its area on its own surface.
        const Vec2 xRange(-half + 3.f, half - 3.f);
        // Within a weapon's reach of the entry, so the player need not fly into its volleys.
        const float bossY = std::min(a.bossHeight, bottom + a.areaHeight * 0.55f);
        // For an area from 100 to 140 the boss wanders between 110 and 136 and starts no higher
        // than 122. In a very low area the max keeps the range at least 2 high: from 100 to 114 it
        // is 110 to 112, not an empty 110 to 110.
        const Vec2 yRange(bottom + 10.f, std::max(bottom + 12.f, top - 4.f));
        GameObject* surfaceObj = GameObject::Create("BossWalkable", area);
        // Put back at the world origin after being parented to the area, because the shape below
        // is given in world coordinates.
        surfaceObj->transform()->SetPosition(Vec3(0.f));
        auto* surface = surfaceObj->AddComponent<engine::NavSurface>();
        surface->agentRadius = 1.f;
        // The boss walks it alone (a few places spare for a stray alien).
        surface->maxAgents = 8;
        // Centred on the wander range and 4 larger in each direction, so goals on the edge of the
        // range do not fall on the rim. Heights from 110 to 136 give a centre of 123 and a span of
        // 30.
        surface->walkable.push_back(
            engine::NavShape::Box(Vec2(0.f, (yRange.x + yRange.y) * 0.5f),
                                  Vec2(xRange.y - xRange.x + 4.f, yRange.y - yRange.x + 4.f)));

        GameObject* bossObj = BuildBoss(a.bossType, Vec3(x, bossY, 0.f), xRange, yRange);
        // The boss was placed in world coordinates, so the parenting keeps its world pose.
        bossObj->transform()->SetParent(area, true);
        auto* boss = bossObj->GetComponent<BossStateMachine>();

        // Its cage stands to the side, in the area.
        const float cageX = x > 0.f ? -half * 0.6f : half * 0.6f;
        // On the side away from the boss: with a half width of 10, a boss at 3.5 puts the cage at
        // -6. A boss in the centre gets it at 6.
        CageController* cage = BuildCage(area, Vec3(cageX, bossY + 5.f, 2.f), a.bossType);
        boss->cageController.Reset(cage);

        // The entry: the whole width of the area's lower band, so the first fight cannot be skipped.
        // A boss beaten in an earlier run guards nothing, and its victory ends the run: its entry
        // covers only the boss's side, leaving a lane to fly past to the next boss (or to turn in and
        // fight it again for stars). A full-width entry would end every later run at the first boss.
        float entryX = 0.f;
        // Reaches 3 past the play area on both sides, so there is no gap at the edges.
        float entryWidth = half * 2.f + 6.f;
        if (BeatenBefore(a.bossType)) {
            if (a.alignment == BossAlignment::Center) {
                // Covers the middle half. With a half width of 10 it spans -5 to 5 and leaves 5
                // free on either side.
                entryWidth = half;
            } else {
                const float side = a.alignment == BossAlignment::Right ? 1.f : -1.f;
                // Starts at the centre line and runs 3 past the boss's edge. For a boss on the
                // right and a half width of 10, the width is 13 and the centre 6.5, so it spans 0
                // to 13 and the left half stays open.
                entryWidth = half + 3.f;
                entryX = side * entryWidth * 0.5f;
            }
        }
        GameObject* triggerObj = GameObject::Create("BossAreaTrigger", area);
        triggerObj->SetLayer(GameLayers::TriggerArea);
        // Centred at a quarter of the height and half the height tall, so it covers the lower half
        // of the area, measured from the area's origin.
        triggerObj->transform()->SetLocalPosition(Vec3(entryX, a.areaHeight * 0.25f, 0.f));
        triggerObj->AddComponent<engine::BoxCollider>(Vec3(entryWidth, a.areaHeight * 0.5f, 8.f))
            ->SetIsTrigger(true);
        auto* trigger = triggerObj->AddComponent<BossAreaTrigger>();
        trigger->bossSM.Reset(boss);
        trigger->bossType = a.bossType;
        // The wall under the player once the fight starts.
        GameObject* wall = GameObject::Create("CloseCollider", area);
        // One unit thick and centred half a unit down, so its top is level with the area's origin.
        // Unlike the entry it is a solid collider, and it is handed to the trigger.
        wall->transform()->SetLocalPosition(Vec3(0.f, -0.5f, 0.f));
        trigger->closeCollider.Reset(
            wall->AddComponent<engine::BoxCollider>(Vec3(half * 2.f + 6.f, 1.f, 8.f)));
        // Plates slide in from both sides to seal the floor.
        const auto plateMat = B::Glow(Tint(a.bossType), 0.45f);
        const int plates = 6;
        // The plates cover the play width plus 2 on each side. With a half width of 10 each is 4
        // wide, and their centres run from -10 to 10 in steps of 4.
        const float w = (half * 2.f + 4.f) / static_cast<float>(plates);
        for (int i = 0; i < plates; ++i) {
            const float cx = -half - 2.f + w * (static_cast<float>(i) + 0.5f);
            GameObject* plate = GameObject::Create("ClosePiece_" + std::to_string(i), area);
            plate->AddComponent<engine::MeshRenderer>(B::RoundBox(Vec3(w * 0.95f, 0.5f, 1.6f), 0.12f),
                                                      plateMat);
            const float side = cx < 0.f ? -1.f : 1.f;
            // The start pose is shifted outwards by the half width plus 8, towards the nearer
            // side, and tilted by 70 degrees. With a half width of 10, the plate that ends at 10
            // starts at 28.
            plate->transform()->SetPosition(Vec3(cx + side * (half + 8.f), bottom - 0.5f, 0.f));
            plate->transform()->SetRotation(engine::math::Euler(0.f, 0.f, side * 70.f));
            // The three lists run in step: entry i holds the plate, its closed position in world
            // space and its closed rotation. Add to all of them or to none.
            trigger->closeAreaObjects.emplace_back(plate->transform());
            trigger->objectsPositions.push_back(Vec3(cx, bottom - 0.5f, 0.f));
            trigger->objectsRotations.push_back(Vec3(0.f));
        }

        // The first time, a look at the boss before the player gets there.
        const int tutorialIndex = kFirstBossTutorialIndex + static_cast<int>(a.bossType);
        GameObject* tutorialObj = GameObject::Create("BossTutorial", area);
        tutorialObj->SetLayer(GameLayers::TriggerArea);
        // A thin band 22 below the area's origin, across the full width, so a player flying up
        // meets it before the entry.
        tutorialObj->transform()->SetLocalPosition(Vec3(0.f, -22.f, 0.f));
        tutorialObj->AddComponent<engine::BoxCollider>(Vec3(half * 2.f + 6.f, 4.f, 8.f))->SetIsTrigger(true);
        auto* tutorial = tutorialObj->AddComponent<BossTutorialController>();
        tutorial->tutorialIndex = tutorialIndex;
        // Counts on from the fire boss's hint, so the hint types must follow each other in the
        // order of BossType.
        tutorial->tutorialType = static_cast<TutorialInfoType>(
            static_cast<int>(TutorialInfoType::KILL_THE_BOSS_AND_GET_THE_LAUNCHER_FIRE) +
            static_cast<int>(a.bossType));
        // Aimed at the boss and not at the player, without damping. Its priority of 40 is above
        // the boss camera's 30.
        GameObject* tutorialCam = MakeCam(("CM_BossTutorial_" + std::string(EnumName(a.bossType))).c_str(),
                                          40, bossObj->transform(), Vec3(0.f, 1.f, -24.f), 0.f);
        tutorialCam->SetActive(false);
        // Stored under the hint's number, so the order of the areas in the data does not matter
        // here. The list on the next line simply grows in that order.
        cams->bossTutorialCams[static_cast<std::size_t>(tutorialIndex)].Reset(tutorialCam);
        cams->virtualCameraComponents.emplace_back(tutorialCam->GetComponent<engine::VirtualCamera>());
    }
}
