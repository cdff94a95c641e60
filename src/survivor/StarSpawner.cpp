/*
 * Draws spawn points at random without repeats and puts one pooled crystal on each, in a single
 * pass from Start.
 */
#include "survivor/StarSpawner.h"

#include "core/EventManager.h"
#include "core/POOL.h"
#include "platform/log/Log.h"
#include "platform/scene/Random.h"

void StarSpawner::Start() {
    SpawnStars();
}

void StarSpawner::SpawnStars() {
    if (maxStarCount > static_cast<int>(spawnPoints.size())) {
        engine::Log::Warn("StarSpawner: {} crystals for {} spawn points; one per point is placed",
                          maxStarCount, spawnPoints.size());
    }
    for (int i = 0; i < maxStarCount && !spawnPoints.empty(); ++i) {
        const int index = engine::Random::Range(0, static_cast<int>(spawnPoints.size()));
        engine::Transform* point = spawnPoints[static_cast<size_t>(index)].Get();
        // Taken off the list before the null test, so an empty point uses up one turn of the loop
        // and can't be drawn again.
        spawnPoints.erase(spawnPoints.begin() + index);
        if (!point) continue;
        engine::GameObject* star = EventManager::onTakePool.Raise(POOL::STAR);
        // Without a crystal from the pool the whole placement ends here.
        if (!star) return;
        star->transform()->SetPosition(point->position());
        star->transform()->SetParent(point, true);
    }
}
