#pragma once
// The survivor level's aliens and meteors: the walkable bands the aliens walk,
// their spawners, the pools of aliens, meteors and shots, and the background
// meteors. Every value comes from assets/config/SurvivorEnemies_<planet>.json
// and the aliens' EnemyData_<kind>.json.
#include <string>
#include <string_view>

#include "core/GameEnums.h"
#include "platform/scene/GameObject.h"

namespace engine {
class GameObject;
class NavSurface;
class Transform;
}  // namespace engine

struct SurvivorLevelContext;
struct SurvivorEnemyLayout;
struct SurvivorMeteorKind;
class ObjectPool;

struct SurvivorLevelEnemies {
    static void Build(const SurvivorLevelContext& level);

    static std::string_view LayoutName(int planetNumber);
    // "EnemyData_<kind name>".
    static std::string EnemyDataName(EnemyType type);

    // --- prefabs (also used by tests and benchmarks)
    // An alien of that kind; withCanvas false leaves out its world-space bars.
    static engine::GameObject* BuildAlien(EnemyType type, const SurvivorEnemyLayout& layout,
                                          bool withCanvas = true);
    static engine::GameObject* BuildMeteor(const SurvivorMeteorKind& kind, const SurvivorEnemyLayout& layout);
    static engine::GameObject* BuildProjectile(EnemyProjectileType type);
    // The player's bullet (pool 0).
    static engine::GameObject* BuildBullet();
    // One walkable box per alien spawner's rectangle, grown by the layout's margin.
    static engine::NavSurface* BuildWalkable(const SurvivorEnemyLayout& layout, engine::Transform* parent);

    // The scene's pool (made when there is none yet) and a pool of `size` copies in it.
    static ObjectPool* LevelPool();
    static void AddPool(ObjectPool* pool, int id, engine::Prefab prefab, int size);
};
