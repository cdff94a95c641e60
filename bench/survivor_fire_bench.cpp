// The survivor player's fire on the real level: a target in range, the weapon
// firing 20 times a second, every hit showing a damage number. After a
// warm-up, 10,000 shots must make no new scene object and allocate nothing
// per frame: bullets and damage numbers come from the level's pools.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "core/DataAssets.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "levels/GameLayers.h"
#include "levels/SurvivorLevelScene.h"
#include "platform/log/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "support/AllocCounter.h"
#include "survivor/EnemyBase.h"
#include "survivor/HitTextController.h"
#include "survivor/IDamageable.h"
#include "survivor/PlayerStateMachine.h"
#include "survivor/PlayerStates.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr long long kShots = 10000;

// Takes every bullet and shows its damage, as an alien does.
class Dummy : public EnemyBase, public IDamageable {
public:
    long long hits = 0;
    void GetDamage(float damage) override {
        ++hits;
        HitTextController::Instance()->SetHitText(damage, transform());
    }
};

struct Level {
    Runtime runtime;
    PlayerStateMachine* player = nullptr;
    Dummy* dummy = nullptr;

    Level() {
        // Fuel for the whole measurement: the run must not end while it fires.
        vantro::GlobalData::GameData()->FindIncremental(PlayerIncrementalType::FUEL)->Value = 1e6f;
        runtime.Scenes().Register("SurvivorLevel_1",
                                  [](Scene& s) { SurvivorLevelScene::Build(s, 1, false); });
        runtime.Scenes().LoadScene("SurvivorLevel_1");
        for (int i = 0; i < 200; ++i) runtime.Step(kDt);  // the rise is over
        player = GameObject::FindObjectOfType<PlayerStateMachine>();
        GameObject* go = GameObject::Create("Dummy");
        go->SetLayer(GameLayers::Enemy);
        go->transform()->SetPosition(player->transform()->position() + Vec3(0.f, 6.f, 0.f));
        go->AddComponent<SphereCollider>(0.5f);
        dummy = go->AddComponent<Dummy>();
        player->playerAttackState->triggerTime = 0.05f;
        EventManager::startGame.Raise();
    }
    long long Shots() const { return player->playerAttackState->shots; }
    int Objects() {
        int n = 0;
        runtime.Scenes().ForEachObject([&n](GameObject&) {
            ++n;
            return true;
        });
        return n;
    }
};

Level* g_level = nullptr;

void BM_SurvivorFireFrame(benchmark::State& state) {
    for (auto _ : state) g_level->runtime.Step(kDt);
}
BENCHMARK(BM_SurvivorFireFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
    Log::SetMinLevel(LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    Level level;
    g_level = &level;
    // Warm-up: every pool, tween and routine record has reached its steady size.
    while (level.Shots() < 400) level.runtime.Step(kDt);

    const int objectsBefore = level.Objects();
    const long long shotsBefore = level.Shots();
    long long frames = 0;
    bench::AllocScope allocs;
    while (level.Shots() - shotsBefore < kShots && frames < kShots * 10) {
        level.runtime.Step(kDt);
        ++frames;
    }
    const double perFrame = static_cast<double>(allocs.Count()) / static_cast<double>(frames);
    const int newObjects = level.Objects() - objectsBefore;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("%lld shots over %lld frames, %lld hits landed\n", level.Shots() - shotsBefore, frames,
                level.dummy->hits);
    bench::Goal("survivor_fire_new_scene_objects_over_10000_shots", newObjects, "0");
    bench::Goal("survivor_fire_heap_allocations_per_frame", perFrame, "0");
    bench::PrintGoals();
    return 0;
}
