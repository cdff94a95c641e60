/*
 * Builds what the survivor level's enemies need: prefab builders for aliens, meteors, enemy shots
 * and bullets, the aliens' walkable surface, the pools and the spawners. Build drives it all from
 * the planet's SurvivorEnemyLayout: it lays the surface, adds up how many of each kind can be out,
 * then registers a pool per kind whose prefab is a lambda around one of the builders. Spawners
 * come after the pools and carry just a kind, a count and an area. Pools share one ObjectPool and
 * are told apart by plain integer ids taken from the enums, so the order of the enumerators
 * matters throughout.
 */
#include "levels/SurvivorLevelEnemies.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "core/DataAssets.h"
#include "core/EnemyData.h"
#include "core/EnumName.h"
#include "core/ObjectPool.h"
#include "levels/GameLayers.h"
#include "levels/SurvivorEnemyLayout.h"
#include "levels/SurvivorLevelData.h"
#include "levels/SurvivorLevelScene.h"
#include "levels/characters/AlienLooks.h"
#include "levels/characters/AlienModel.h"
#include "levels/characters/CharacterBuilder.h"
#include "levels/characters/ShotModel.h"
#include "platform/fx/HighlightEffect.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/UiFactory.h"
#include "survivor/BulletController.h"
#include "survivor/EnemyAnimationTrigger.h"
#include "survivor/EnemyAttackTrigger.h"
#include "survivor/EnemyHealthController.h"
#include "survivor/EnemyMeleeWeapon.h"
#include "survivor/EnemyProjectileController.h"
#include "survivor/EnemySpawner.h"
#include "survivor/EnemyStateMachine.h"
#include "survivor/EnvironmentEffectController.h"
#include "survivor/MeteorStateMachine.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Relies on the enum's order: any value from Meteor_Gray_1 upwards counts as a meteor, so a new
// alien kind has to be placed before it.
bool IsMeteor(EnemyType t) {
    return static_cast<int>(t) >= static_cast<int>(EnemyType::Meteor_Gray_1);
}

// Alien_<n>_<Kind>: n picks the look.
int AlienNumber(EnemyType t) {
    // Counts from Alien_1_MeleeWeapon, which gives 1; the enumerator right after it gives 2. The
    // result means something just for aliens, so meteors must be sorted out with IsMeteor first.
    return static_cast<int>(t) - static_cast<int>(EnemyType::Alien_1_MeleeWeapon) + 1;
}

// The first matching entry wins. The pointer leads into the layout's own list, so it holds as long
// as that list stays unchanged; null means the kind has no entry, and BuildAlien then uses its
// default scale.
const SurvivorAlienLook* LookOf(const SurvivorEnemyLayout& layout, EnemyType t) {
    for (const auto& l : layout.alienLooks)
        if (l.enemyType == t) return &l;
    return nullptr;
}

// Works as LookOf does, but null matters more here: a meteor without an entry has no size or
// health to build from, so Build gives it no pool.
const SurvivorMeteorKind* MeteorKindOf(const SurvivorEnemyLayout& layout, EnemyType t) {
    for (const auto& k : layout.meteorKinds)
        if (k.enemyType == t) return &k;
    return nullptr;
}

// Makes a new material on each call. A caller that wants one look shared between objects has to
// keep the result, as BuildBullet does.
std::shared_ptr<engine::Material> Unlit(const Color& c) {
    auto m = engine::Material::Create(c);
    m->unlit = true;
    return m;
}

// The bars over an alien: health (shown after hits) and the danger icon that
// fills while it warns.
void AddCanvas(EnemyStateMachine& e, GameObject* root) {
    engine::Canvas* canvas =
        engine::UiFactory::CreateCanvas("Canvas", 0, engine::CanvasRenderMode::WorldSpace);
    // Bars, fills, ring and icon all shown at once stay well inside this.
    canvas->ReserveDrawList(128, 256, 16);
    GameObject* go = canvas->gameObject();
    go->transform()->SetParent(root->transform(), false);
    go->transform()->SetLocalPosition(Vec3(0.f, 0.95f, -0.3f));
    // Canvas units are hundredths of the alien's local units: the 120 by 60 rect becomes 1.2 by
    // 0.6, and the root's own scale then enlarges it together with the body.
    go->transform()->SetLocalScale(Vec3(0.01f));
    if (auto* rt = engine::RectTransform::Of(go)) rt->SetSizeDelta(Vec2(120.f, 60.f));

    engine::RectTransform* health = engine::UiFactory::CreateRect("HealthBar", go->transform());
    health->Place(Vec2(0.5f, 0.f), Vec2(100.f, 14.f), Vec2(0.f, 8.f));
    engine::UiFactory::CreateImage("Back", health->transform(), nullptr, Color(0.08f, 0.05f, 0.1f, 0.85f))
        ->rectTransform()
        ->Stretch();
    // Both health fills share this setup, so they cover the same rect and empty towards the left
    // edge. They differ in colour and in the state machine field that receives them.
    auto filled = [&](const char* name, const Color& c) {
        engine::Image* img =
            engine::UiFactory::CreateImage(name, health->transform(), nullptr, c, engine::ImageType::Filled);
        img->fillMethod = engine::FillMethod::Horizontal;
        img->fillOrigin = engine::Image::kOriginLeft;
        img->rectTransform()->Stretch();
        return img;
    };
    e.whiteImageBar = filled("White", Color(1.f, 1.f, 1.f, 0.9f));
    e.fullImageBar = filled("Red", Color(0.95f, 0.2f, 0.25f, 1.f));
    // Switched off as a whole through its parent object, which is also what the state machine
    // receives, so one call brings back the background and both fills together.
    health->gameObject()->SetActive(false);
    e.healthBar = health->gameObject();

    engine::RectTransform* danger = engine::UiFactory::CreateRect("DangerBar", go->transform());
    danger->Place(Vec2(0.5f, 1.f), Vec2(30.f, 30.f), Vec2(0.f, -14.f));
    engine::UiFactory::CreateImage("Ring", danger->transform(),
                                   engine::ShapeSprites::Get(engine::Shape::Ring),
                                   Color(1.f, 0.85f, 0.85f, 0.45f))
        ->rectTransform()
        ->Stretch();
    engine::Image* icon = engine::UiFactory::CreateImage(
        "Red", danger->transform(), engine::ShapeSprites::Get(engine::Shape::Circle),
        Color(1.f, 0.18f, 0.15f, 1.f), engine::ImageType::Filled);
    icon->fillMethod = engine::FillMethod::Radial360;
    // Starts empty, so the ring shows without its red filling until the fill amount is raised.
    icon->fillAmount = 0.f;
    icon->rectTransform()->Stretch();
    e.dangerBar = danger->gameObject();
    e.redDangerIcon = icon;
    e.canvas = go;
}

// An alien's parts are culled as one: a sphere about its root that holds the
// rest pose half as large again (swings, lunges and the hit shake stay inside).
void ShareRenderGroup(GameObject* root) {
    std::vector<engine::MeshRenderer*> parts;
    root->GetComponentsInChildren(parts, true);
    if (parts.empty()) return;
    const Vec3 origin = root->transform()->position();
    float reach = 0.f;
    for (const engine::MeshRenderer* r : parts) {
        const engine::Bounds b = r->bounds();
        // Distance to the box's centre plus the box's half diagonal bounds its furthest corner. A
        // part centred 0.5 away with extents (0.3, 0.4, 0) reaches 0.5 + 0.5 = 1.
        reach = std::max(reach, glm::length(b.center - origin) + glm::length(b.extents));
    }
    const Vec3 s = glm::abs(root->transform()->lossyScale());
    // The largest axis stands for the whole scale, and the floor of 0.001 keeps the division below
    // defined for a root scaled to zero.
    const float scale = std::max({s.x, s.y, s.z, 1e-3f});
    auto group = std::make_shared<engine::RenderGroup>();
    group->root = root->transform();
    // The reach was measured in world units and is divided back into the root's local units. With
    // a reach of 3.2 at scale 1.6 that is 2, and the margin makes it 2 * 1.5 + 0.25 = 3.25.
    group->radius = reach / scale * 1.5f + 0.25f;
    for (engine::MeshRenderer* r : parts) r->SetGroup(group);
}

}  // namespace

// Planet 2 has its own layout and any other number falls back to the first. Both results are
// string literals, so the view never dangles.
std::string_view SurvivorLevelEnemies::LayoutName(int planetNumber) {
    return planetNumber == 2 ? "SurvivorEnemies_2" : "SurvivorEnemies_1";
}

// The asset's name follows the enumerator's, for example EnemyData_Alien_1_MeleeWeapon, so
// renaming a kind means renaming its data asset as well.
std::string SurvivorLevelEnemies::EnemyDataName(EnemyType type) {
    return "EnemyData_" + std::string(EnumName(type));
}

// ---- prefabs

GameObject* SurvivorLevelEnemies::BuildAlien(EnemyType type, const SurvivorEnemyLayout& layout,
                                             bool withCanvas) {
    // Lives until the return, so the whole hierarchy is created and the component fields are wired
    // inside one scope.
    engine::BuildScope scope;
    const int n = AlienNumber(type);
    const SurvivorAlienLook* look = LookOf(layout, type);
    const float scale = look ? look->scale : 1.6f;
    EnemyData* data = DataAssets::Get<EnemyData>(EnemyDataName(type));

    GameObject* root = GameObject::Create(std::string(EnumName(type)));
    root->SetLayer(GameLayers::Enemy);
    root->transform()->SetLocalScale(Vec3(scale));
    auto* agent = root->AddComponent<engine::NavAgent>();
    // The same radius goes to the walkable surface in BuildWalkable, and it is not multiplied by
    // the look's scale. Keep the two equal, or the surface is prepared for a different body than
    // the one walking on it.
    agent->radius = layout.agentRadius;
    // The height is scaled by hand, giving 1.92 at the default 1.6, while the box below is given
    // in the root's unscaled units.
    agent->height = 1.2f * scale;
    // The agent moves the root but does not turn it; the state machine gets the model's pivot and
    // a look-at speed for that.
    agent->updateRotation = false;
    agent->destinationRange = layout.chaseReach;
    agent->acceleration = 20.f;
    auto* box = root->AddComponent<engine::BoxCollider>(Vec3(0.75f, 0.85f, 0.75f));
    box->SetIsTrigger(true);
    root->AddComponent<EnemyAttackTrigger>();
    root->AddComponent<EnemyHealthController>();

    // The model turns and scales about the body's centre, the alien's pivot.
    GameObject* pivot = GameObject::Create("Model", root->transform());
    AlienModel model = AlienModel::BuildNumber(n);
    model.root->transform()->SetParent(pivot->transform(), false);
    // Lowers the model inside the pivot, so that the pivot's origin falls at the middle of the
    // body instead of at the model's own origin.
    model.root->transform()->SetLocalPosition(Vec3(0.f, -0.6f, 0.f));
    auto* hl = pivot->AddComponent<engine::HighlightEffect>();
    hl->glowColor = Color(1.f, 0.95f, 0.9f, 1.f);

    auto* e = root->AddComponent<EnemyStateMachine>();
    e->enemyScriptableData = data;
    e->Agent = agent;
    e->Anim = model.animator;
    e->ModelTransform = pivot->transform();
    e->HLEffect = hl;
    e->projectilePos = model.projectilePos;
    e->SmoothLookAtSpeed = layout.smoothLookAtSpeed;
    // A mask with the player's bit set, not the layer's index.
    e->PlayerLayer = 1 << GameLayers::Player;
    e->MinDistanceBetweenPoints = layout.minDistanceBetweenPoints;
    e->DistantPoseInterval = layout.distantPoseInterval;
    e->FullPoseRange = layout.fullPoseRange;
    e->ChaseLeaveFactor = layout.chaseLeaveFactor;
    e->shakeDuration = layout.hitShakeDuration;
    e->shakeStrength = layout.hitShakeStrength;
    e->shakeVibratio = layout.hitShakeVibrato;
    e->shakeRandomness = layout.hitShakeRandomness;
    e->deadMaterial = AlienModel::DeadMaterial();
    if (withCanvas) AddCanvas(*e, root);
    // Has to follow the attachment of the model, since it gathers the mesh renderers under the
    // root and measures them where they stand now. A mesh added later would not belong to the
    // group.
    ShareRenderGroup(root);

    // The trigger sits on the model's object, away from the root, so it needs an explicit link to
    // the state machine. A model without an animator gets none.
    if (model.animator) {
        auto* trigger = model.model->AddComponent<EnemyAnimationTrigger>();
        trigger->enemyStateMachine = e;
    }
    if (model.weapon) {
        // The club's sweep: from its head across to the body's middle, so the
        // swing of the right hand passes it through whoever stands in front.
        GameObject* head = GameObject::Create("WeaponVolume", model.weapon);
        head->transform()->SetLocalPosition(Vec3(-0.2f, -0.3f, 0.f));
        auto* sweep = head->AddComponent<engine::BoxCollider>(Vec3(0.7f, 0.3f, 0.3f));
        sweep->SetIsTrigger(true);
        // Hangs under the weapon, so the volume follows its animated swing, and reads the same
        // data asset as the state machine.
        auto* weapon = head->AddComponent<EnemyMeleeWeapon>();
        weapon->data = data;
    }
    return root;
}

GameObject* SurvivorLevelEnemies::BuildMeteor(const SurvivorMeteorKind& kind,
                                              const SurvivorEnemyLayout& layout) {
    engine::BuildScope scope;
    GameObject* root = GameObject::Create(std::string(EnumName(kind.enemyType)));
    root->SetLayer(GameLayers::Enemy);
    // A little smaller than the rock's nominal radius: a size of 2 gives 1.8, so the dents in the
    // noisy surface stand out less from the collider.
    auto* sphere = root->AddComponent<engine::SphereCollider>(kind.size * 0.9f);
    sphere->SetIsTrigger(true);
    GameObject* model = GameObject::Create("Rock", root->transform());
    engine::IcosphereSettings s;
    s.subdivisions = 2;
    s.radius = kind.size;
    s.noise = 0.22f;
    // The seed depends on the kind alone, so copies of one kind share a shape while different
    // kinds get different ones.
    s.seed = static_cast<std::uint32_t>(kind.enemyType) * 977u;
    s.flat = true;
    const Color base = kind.color;
    // Maps e from -1..1 to 0..1 and brightens the base colour with it: 0.65 times at the low end,
    // 0.9 at e = 0 and 1.15 at the top. The base is captured by value, so the function does not
    // depend on the kind's lifetime.
    s.colorAt = [base](const Vec3&, float e) {
        const float t = std::clamp(e * 0.5f + 0.5f, 0.f, 1.f);
        return Color(Vec3(base) * (0.65f + 0.5f * t), 1.f);
    };
    auto mat = engine::Material::Create();
    mat->rim = 0.6f;
    model->AddComponent<engine::MeshRenderer>(engine::Primitives::Icosphere(s), mat);
    auto* hl = model->AddComponent<engine::HighlightEffect>();
    hl->glowColor = Color(1.f, 0.9f, 0.7f, 1.f);

    // Meteors have no EnemyData asset here: health, damage and splitting come straight from the
    // layout's kind, copied into the component.
    auto* m = root->AddComponent<MeteorStateMachine>();
    m->EnemyType = kind.enemyType;
    m->MaxHealth = kind.maxHealth;
    m->Damage = kind.damage;
    m->NumberOfSmallMeteors = kind.numberOfSmallMeteors;
    m->IsLastSplitMeteorPart = kind.isLastSplitMeteorPart;
    m->modelTransform = model->transform();
    m->hlEffect = hl;
    m->shakeDuration = layout.hitShakeDuration;
    m->shakeStrength = layout.hitShakeStrength;
    m->shakeVibratio = layout.hitShakeVibrato;
    m->shakeRandomness = layout.hitShakeRandomness;
    return root;
}

GameObject* SurvivorLevelEnemies::BuildProjectile(EnemyProjectileType type) {
    engine::BuildScope scope;
    static const Color kColors[] = {
        {0.55f, 1.f, 0.35f, 1.f}, {1.f, 0.45f, 0.9f, 1.f}, {1.f, 0.75f, 0.2f, 1.f}, {0.4f, 0.85f, 1.f, 1.f}};
    // Projectile_1 takes the first colour and later kinds follow in enum order. The clamp keeps
    // the index inside the four-entry table, so a kind past its end would reuse the last colour.
    const int i =
        std::clamp(static_cast<int>(type) - static_cast<int>(EnemyProjectileType::Projectile_1), 0, 3);
    GameObject* root = GameObject::Create(std::string(EnumName(type)));
    auto* sphere = root->AddComponent<engine::SphereCollider>(0.3f);
    sphere->SetIsTrigger(true);
    ShotModel::Build(root->transform(), kColors[i], 0.2f, 0.3f, AlienLooks::Get().alienShot);
    root->AddComponent<EnemyProjectileController>();
    return root;
}

GameObject* SurvivorLevelEnemies::BuildBullet() {
    engine::BuildScope scope;
    GameObject* root = GameObject::Create("Bullet");
    GameObject* core = GameObject::Create("Core", root->transform());
    // Every bullet of the pool draws the same mesh and material: one upload, drawn together.
    static const std::shared_ptr<engine::Material> kBulletLook = Unlit(Color(1.f, 0.95f, 0.55f, 1.f));
    auto* r =
        core->AddComponent<engine::MeshRenderer>(CharacterBuilder::Capsule(0.09f, 0.5f, 8), kBulletLook);
    r->castShadows = false;
    // A quarter turn about X carries the mesh's Y axis onto the root's Z axis, while the root
    // itself stays unrotated for the controller.
    core->transform()->SetLocalRotation(engine::math::Euler(90.f, 0.f, 0.f));
    GameObject* trail = GameObject::Create("Trail", root->transform());
    auto* tr = trail->AddComponent<engine::TrailRenderer>();
    tr->time = 0.15f;
    tr->startWidth = 0.16f;
    tr->endWidth = 0.f;
    tr->startColor = Color(1.f, 0.9f, 0.4f, 0.9f);
    tr->endColor = Color(1.f, 0.5f, 0.2f, 0.f);
    trail->SetActive(false);
    auto* b = root->AddComponent<BulletController>();
    b->particleObject = trail;
    return root;
}

engine::NavSurface* SurvivorLevelEnemies::BuildWalkable(const SurvivorEnemyLayout& layout,
                                                        engine::Transform* parent) {
    GameObject* go = GameObject::Create("AlienWalkable", parent);
    // Sets the world position after parenting, so the spawner areas below, given in level
    // coordinates, fit the surface wherever the parent stands.
    go->transform()->SetPosition(Vec3(0.f));
    auto* surface = go->AddComponent<engine::NavSurface>();
    surface->plane = engine::NavPlane::XY;
    surface->agentRadius = layout.agentRadius;
    surface->cellSize = 0.4f;
    const float m = layout.walkableMargin;
    int aliens = 0;
    for (const SurvivorSpawnerLayout& s : layout.spawners) {
        // Meteors do not walk, so their areas add neither ground nor agents.
        if (IsMeteor(s.enemyType) || s.enemyCount <= 0) continue;
        aliens += s.enemyCount;
        const Vec2 c((s.xMin + s.xMax) * 0.5f, (s.yMin + s.yMax) * 0.5f);
        // The margin is added on both sides: from -10 to 10 with a margin of 1 the box is 22 wide
        // around the same centre. The absolute value lets a layout give its limits in either
        // order.
        const Vec2 size(std::abs(s.xMax - s.xMin) + 2.f * m, std::abs(s.yMax - s.yMin) + 2.f * m);
        surface->walkable.push_back(engine::NavShape::Box(c, size));
    }
    // Room for every alien the pools hold, with some to spare: the crowd walks
    // its whole capacity each step, so a far larger one costs for nothing.
    surface->maxAgents = aliens + aliens / 4 + 16;
    surface->crowdStepInterval = layout.crowdStepInterval;
    return surface;
}

// ---- pools

ObjectPool* SurvivorLevelEnemies::LevelPool() {
    // A pool already in the scene is reused, so enemies, shots and bullets end up in the same one
    // as whatever was registered before.
    if (auto* pool = GameObject::FindObjectOfType<ObjectPool>(true)) return pool;
    return GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
}

// The first pool registered under an id stays, and a later call with that id is dropped even if it
// asks for more copies. Enemy kinds, projectile kinds and the bullet id share this one number
// space, so their values must not coincide.
void SurvivorLevelEnemies::AddPool(ObjectPool* pool, int id, engine::Prefab prefab, int size) {
    if (!pool || size <= 0) return;
    for (const auto& p : pool->pools)
        if (p.id == id) return;  // someone else keeps that kind
    // Before the pool wakes, recording the entry is enough, because it creates the copies itself
    // on waking. Filling the queue here too would double them.
    if (!pool->HasAwoken()) {
        pool->pools.push_back(ObjectPool::Pool{id, std::move(prefab), size});
        return;
    }
    // The pool filled itself already: add the copies the way it does.
    pool->pools.push_back(ObjectPool::Pool{id, prefab, size});
    auto& queue = pool->poolDictionary[id];
    for (int i = 0; i < size; ++i) {
        GameObject* copy = engine::Instantiate(prefab, pool->transform());
        // A failed copy is left out, so the queue can end up shorter than the recorded size.
        if (!copy) continue;
        copy->SetActive(false);
        queue.emplace_back(copy);
    }
}

// ---- the level

void SurvivorLevelEnemies::Build(const SurvivorLevelContext& level) {
    const SurvivorEnemyLayout& layout = *DataAssets::Get<SurvivorEnemyLayout>(LayoutName(level.planetNumber));
    GameObject* holder = GameObject::Create("Enemies", level.world);

    BuildWalkable(layout, holder->transform());

    // How many of each kind can be out at once, to size the pools.
    std::map<int, int> counts;
    int rangedAliens = 0;
    for (const SurvivorSpawnerLayout& s : layout.spawners) {
        if (s.enemyCount <= 0) continue;
        counts[static_cast<int>(s.enemyType)] += s.enemyCount;
        if (!IsMeteor(s.enemyType)) {
            const EnemyData* d = DataAssets::Get<EnemyData>(EnemyDataName(s.enemyType));
            if (d->EnemyDatas.EnemyAttackType == EnemyAttackType::Ranged) rangedAliens += s.enemyCount;
        }
    }
    // Pieces: every whole meteor of a size that splits can put its pieces out at once.
    for (int t = static_cast<int>(EnemyType::Meteor_Gray_1);
         t <= static_cast<int>(EnemyType::Meteor_Purple_3); ++t) {
        // Going upwards lets pieces split again: with 4 meteors of the first size giving 3 each,
        // the second size gains 12, and if those give 2 each, the third gains 24. Pieces are
        // always the next enumerator, so the smallest size of a colour must be marked as the last
        // part, or its count would spill into the next colour.
        const SurvivorMeteorKind* k = MeteorKindOf(layout, static_cast<EnemyType>(t));
        if (!k || k->isLastSplitMeteorPart || counts[t] == 0) continue;
        counts[t + 1] += counts[t] * std::max(0, k->numberOfSmallMeteors);
    }

    ObjectPool* pool = LevelPool();
    for (const auto& [id, count] : counts) {
        // The lookups in the splitting loop insert zero entries for meteors the level does not
        // use; they need no pool.
        if (count <= 0) continue;
        const auto type = static_cast<EnemyType>(id);
        if (IsMeteor(type)) {
            const SurvivorMeteorKind* k = MeteorKindOf(layout, type);
            if (!k) {
                // One missing entry costs the level that kind alone; the loop goes on with the
                // others.
                engine::Log::Error("SurvivorLevelEnemies: {} has no entry in {}; its spawners stay empty",
                                   EnumName(type), LayoutName(level.planetNumber));
                continue;
            }
            const SurvivorMeteorKind kind = *k;
            // The kind is copied into the prefab, but the layout is held by pointer. It refers to
            // the loaded asset, not to a local, and that asset must stay loaded for as long as the
            // pool can build copies.
            AddPool(
                pool, id, [kind, l = &layout] { return BuildMeteor(kind, *l); }, count);
        } else {
            AddPool(
                pool, id, [type, l = &layout] { return BuildAlien(type, *l); }, count);
        }
    }
    for (int p = static_cast<int>(EnemyProjectileType::Projectile_1);
         p <= static_cast<int>(EnemyProjectileType::Projectile_4); ++p) {
        const auto type = static_cast<EnemyProjectileType>(p);
        // Each projectile kind gets room for all ranged aliens, because the count does not record
        // which kind an alien fires. With 6 ranged aliens and 3 shots each, that is 18 per kind;
        // without ranged aliens 2 remain.
        AddPool(
            pool, p, [type] { return BuildProjectile(type); },
            std::max(2, rangedAliens * layout.projectilesPerRangedAlien));
    }
    // The bullet pool's size comes from the level's data rather than the enemy layout, so a
    // context without data gets no bullet pool.
    if (level.data)
        AddPool(
            pool, BulletController::kPoolId, [] { return BuildBullet(); }, level.data->bulletPoolSize);

    int index = 0;
    for (const SurvivorSpawnerLayout& s : layout.spawners) {
        if (s.enemyCount <= 0) continue;
        GameObject* go = GameObject::Create(
            "Spawner_" + std::string(EnumName(s.enemyType)) + "_" + std::to_string(index++),
            holder->transform());
        // The object stands at the middle of its area, while the area itself is passed on as level
        // coordinates and does not depend on this position.
        go->transform()->SetPosition(Vec3((s.xMin + s.xMax) * 0.5f, (s.yMin + s.yMax) * 0.5f, 0.f));
        auto* spawner = go->AddComponent<EnemySpawner>();
        spawner->enemyType = s.enemyType;
        spawner->enemyCount = s.enemyCount;
        // Sorted here, so the spawner receives its lower limit first even if the layout gives them
        // reversed.
        spawner->XCoordinates = Vec2(std::min(s.xMin, s.xMax), std::max(s.xMin, s.xMax));
        spawner->YCoordinates = Vec2(std::min(s.yMin, s.yMax), std::max(s.yMin, s.yMax));
    }

    // Background meteors, behind the play plane.
    int bg = 0;
    for (const SurvivorBackgroundMeteor& b : layout.backgroundMeteors) {
        // A path needs two points to have any length. Skipped entries do not advance bg, so names
        // and seeds stay consecutive.
        if (b.path.size() < 2) continue;
        GameObject* go = GameObject::Create("BackgroundMeteor_" + std::to_string(bg), holder->transform());
        GameObject* rock = GameObject::Create("Rock", go->transform());
        engine::IcosphereSettings s;
        s.subdivisions = 1;
        s.radius = b.size;
        s.noise = 0.25f;
        // Unlike the pooled meteors, each background rock gets its own seed and therefore its own
        // shape.
        s.seed = 31u + static_cast<std::uint32_t>(bg);
        s.color = Color(0.45f, 0.4f, 0.48f, 1.f);
        auto* r = rock->AddComponent<engine::MeshRenderer>(engine::Primitives::Icosphere(s),
                                                           engine::Material::Create());
        r->castShadows = false;
        auto* fx = go->AddComponent<EnvironmentEffectController>();
        fx->isReduce = b.isReduce;
        fx->pathCompleteDuration = b.lapSeconds;
        for (size_t i = 0; i < b.path.size(); ++i) {
            // The points are siblings of the meteor, not children: as children they would travel
            // along with it and the path would shift under way.
            GameObject* point =
                GameObject::Create("PathPoint_" + std::to_string(i), go->transform()->parent());
            point->transform()->SetPosition(Vec3(b.path[i].x, b.path[i].y, b.path[i].z));
            fx->pathTransformRefs.push_back(point->transform());
        }
        // Puts the meteor on its first point from the start. Moving it leaves the points where
        // they are, as they hang from the holder.
        go->transform()->SetPosition(Vec3(b.path[0].x, b.path[0].y, b.path[0].z));
        ++bg;
    }
}
