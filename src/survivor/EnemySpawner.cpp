/*
 * Fills a rectangle with pooled enemies and replaces the ones that die. SpawnEnemies takes them
 * one by one, places them through ISpawnable and counts them in spawnedEnemyCount; a dying enemy
 * calls EnemyDied, which lowers the count and starts a delayed refill. Several refills can wait at
 * the same time, and the shared count keeps them from overfilling the area.
 */
#include "survivor/EnemySpawner.h"

#include "core/EventManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "survivor/ISpawnable.h"

using engine::Vec3;

namespace {
// Searches by dynamic_cast through the object's own components, and the first match wins; children
// are not looked at.
ISpawnable* SpawnableOf(engine::GameObject* go) {
    for (const auto& c : go->components())
        if (auto* s = dynamic_cast<ISpawnable*>(c.get())) return s;
    return nullptr;
}
}  // namespace

void EnemySpawner::Start() {
    // Tells OnEnable that the first fill has begun; without it the first enable would start a
    // refill as well.
    started_ = true;
    StartRoutine(SpawnEnemies(false));
}

void EnemySpawner::OnEnable() {
    EventManager::onBossSequence.Add(this, &EnemySpawner::CloseSpawner);
    // Switched off far from the player, its refill waits ended with it: start
    // one again so no place stays empty for the rest of the run.
    if (started_ && !isSpawnerClosed && spawnedEnemyCount < enemyCount) StartRoutine(SpawnEnemies(true));
}

void EnemySpawner::OnDisable() {
    EventManager::onBossSequence.Remove(this, &EnemySpawner::CloseSpawner);
}

Vec3 EnemySpawner::CenterPosition() const {
    return Vec3((XCoordinates.x + XCoordinates.y) * 0.5f, (YCoordinates.x + YCoordinates.y) * 0.5f, 0.f);
}

Vec3 EnemySpawner::RandomPoint() const {
    return Vec3(engine::Random::Range(XCoordinates.x, XCoordinates.y),
                engine::Random::Range(YCoordinates.x, YCoordinates.y), 0.f);
}

engine::Task EnemySpawner::SpawnEnemies(bool isStartGame) {
    [[maybe_unused]] int step = 0;
    if (isSpawnerClosed) co_return;
    if (isStartGame) {
        const bool waited = co_await engine::Seconds(kRefillDelay);
        if (!waited) co_return;
    }
    // Gray meteors are strewn over the rectangle; the other kinds start at its centre.
    const bool scattered = enemyType == EnemyType::Meteor_Gray_1 || enemyType == EnemyType::Meteor_Gray_2;
    const int pool = static_cast<int>(enemyType);
    // The count is read again after each pause, because other routines and deaths change it. With
    // enemyCount 5 and two deaths, the first refill to wake can fill both places, and the second
    // then finds 5 and ends.
    for (int i = 0; i < enemyCount && spawnedEnemyCount < enemyCount; ++i) {
        engine::GameObject* enemy = EventManager::onTakePool.Raise(pool);
        if (!enemy) co_return;  // the pool logged it; its authored size is too small
        ISpawnable* spawnable = SpawnableOf(enemy);
        if (!spawnable) {
            engine::Log::Error("EnemySpawner: pool {} gave {}, which cannot be spawned; returned", pool,
                               enemy->name());
            // Handed back first, so the pool does not lose an object that cannot be used.
            EventManager::onGivePool.Raise(pool, enemy);
            co_return;
        }
        enemy->transform()->SetParent(transform(), true);
        spawnable->Spawn(this, XCoordinates, YCoordinates, scattered ? RandomPoint() : CenterPosition(),
                         isStartGame);
        ++spawnedEnemyCount;
        const bool ok = co_await engine::Seconds(0.1f);
        if (!ok) co_return;
    }
}

void EnemySpawner::EnemyDied(engine::GameObject* enemy) {
    // Lowered even when the spawner is switched off: OnEnable compares this count with enemyCount
    // to see that a refill is due.
    --spawnedEnemyCount;
    EventManager::onGivePool.Raise(static_cast<int>(enemyType), enemy);
    if (gameObject()->activeInHierarchy()) StartRoutine(SpawnEnemies(true));
}

void EnemySpawner::CloseSpawner() {
    engine::Tweens::Scale(transform(), 0.f, 0.5f);
    // Stops refills from starting: SpawnEnemies and OnEnable both test it.
    isSpawnerClosed = true;
}

void EnemySpawner::ReportNoDestination(const char* what) {
    // The flag is shared by the spawner's enemies, so a bad area gives one warning and not one per
    // alien and draw.
    if (reportedNoDestination_) return;
    reportedNoDestination_ = true;
    engine::Log::Warn(
        "EnemySpawner: {} found no point on the walkable area within its rectangle ({}..{}, {}..{}); "
        "enemies there stay where they are",
        what, XCoordinates.x, XCoordinates.y, YCoordinates.x, YCoordinates.y);
}
