// The survivor level's crowd: 300 aliens of every kind on the first level's
// walkable bands, patrolling, and warning, chasing and attacking a player who
// flies from band to band, with the level's meteors drifting. Measures the
// cost of a whole game frame per alien (their logic, navigation, physics,
// tweens and animation; nothing is drawn) and the heap allocations of a
// steady frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/DataAssets.h"
#include "core/EventManager.h"
#include "core/GlobalData.h"
#include "core/ObjectPool.h"
#include "core/TAGS.h"
#include "levels/GameLayers.h"
#include "levels/SurvivorEnemyLayout.h"
#include "levels/SurvivorLevelEnemies.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"
#include "support/AllocCounter.h"
#include "survivor/EnemyAttackState.h"
#include "survivor/EnemyChasingState.h"
#include "survivor/EnemySpawner.h"
#include "survivor/EnemyStateMachine.h"
#include "survivor/IDamageable.h"

using namespace engine;

namespace {

// The crowd's total over all alien areas, the size of each projectile pool, and the divisor of the
// per-alien figures.
constexpr int kAliens = 300;
constexpr float kDt = 1.f / 60.f;
// 1800 steps of 1/60 s are 30 seconds of play, or six stays of 300 frames. The allocation count
// and the timed benchmark both run this many.
constexpr int kFrames = 1800;

// The player: stands wherever the run puts it and shrugs off every hit.
class Target : public Behaviour, public IDamageable {
public:
    void GetDamage(float) override {}
};

// Relies on the order of EnemyType: a value at or after Meteor_Gray_1 counts as a meteor, so a new
// alien kind has to be placed before it.
bool IsMeteor(EnemyType t) {
    return static_cast<int>(t) >= static_cast<int>(EnemyType::Meteor_Gray_1);
}

// The runtime is the first member, so it exists before the constructor body creates objects in it.
// The pointers are plain references; Crowd frees none of them.
struct Crowd {
    Runtime runtime;
    const SurvivorEnemyLayout* layout = nullptr;
    GameObject* player = nullptr;
    std::vector<EnemySpawner*> alienSpawners;
    std::vector<EnemyStateMachine*> aliens;
    int frame = 0;

    Crowd() {
        GameLayers::Setup();
        layout = DataAssets::Get<SurvivorEnemyLayout>(SurvivorLevelEnemies::LayoutName(1));
        SurvivorLevelEnemies::BuildWalkable(*layout, nullptr);

        player = GameObject::Create("Player");
        player->SetTag(std::string(TAGS::PLAYER));
        player->SetLayer(GameLayers::Player);
        auto* rb = player->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        // Frame writes the player's position directly, so gravity must not pull the body away
        // between writes.
        rb->SetUseGravity(false);
        player->AddComponent<CapsuleCollider>(0.38f, 1.5f);
        player->AddComponent<Target>();

        // The level's alien areas, their counts scaled up to kAliens in all.
        std::vector<const SurvivorSpawnerLayout*> areas;
        // Keeps pointers into layout->spawners, so that list must not change while they are in
        // use. At least one area has to qualify, because the next step divides by their number.
        for (const auto& s : layout->spawners)
            if (!IsMeteor(s.enemyType) && s.enemyCount > 0) areas.push_back(&s);
        std::vector<int> counts(areas.size(), 0);
        // Deals the aliens out one by one, so area counts differ by at most one: with 7 areas, 300
        // gives six areas 43 and the last 42. The layout's own enemyCount only decides whether an
        // area takes part.
        for (int i = 0; i < kAliens; ++i) ++counts[static_cast<size_t>(i) % areas.size()];

        // Areas of the same kind share one pool, so their counts are summed: two areas of 43 and
        // 42 need a pool of 85.
        std::map<int, int> poolSizes;
        for (size_t i = 0; i < areas.size(); ++i)
            poolSizes[static_cast<int>(areas[i]->enemyType)] += counts[i];
        for (const auto& s : layout->spawners)
            if (IsMeteor(s.enemyType)) poolSizes[static_cast<int>(s.enemyType)] += s.enemyCount;
        ObjectPool* pool = SurvivorLevelEnemies::LevelPool();
        // A local pointer lets the builder lambdas capture the layout by value instead of
        // capturing this.
        const SurvivorEnemyLayout* l = layout;
        for (const auto& [id, size] : poolSizes) {
            const auto type = static_cast<EnemyType>(id);
            if (IsMeteor(type)) {
                for (const auto& k : l->meteorKinds)
                    if (k.enemyType == type)
                        SurvivorLevelEnemies::AddPool(
                            pool, id, [k, l] { return SurvivorLevelEnemies::BuildMeteor(k, *l); }, size);
            } else {
                SurvivorLevelEnemies::AddPool(
                    pool, id, [type, l] { return SurvivorLevelEnemies::BuildAlien(type, *l, false); }, size);
            }
        }
        // These go into the same ObjectPool as the enemies, with the enum value as the id. 300 of
        // each kind lets every alien have one of each in flight.
        for (int p = static_cast<int>(EnemyProjectileType::Projectile_1);
             p <= static_cast<int>(EnemyProjectileType::Projectile_4); ++p) {
            const auto type = static_cast<EnemyProjectileType>(p);
            SurvivorLevelEnemies::AddPool(
                pool, p, [type] { return SurvivorLevelEnemies::BuildProjectile(type); }, kAliens);
        }

        // Places the spawner at the middle of its rectangle (x from -4 to 10 gives 3) and fills in
        // its fields before the first Step can run it.
        auto addSpawner = [&](const SurvivorSpawnerLayout& s, int count) {
            GameObject* go = GameObject::Create("Spawner");
            go->transform()->SetPosition(Vec3((s.xMin + s.xMax) * 0.5f, (s.yMin + s.yMax) * 0.5f, 0.f));
            auto* sp = go->AddComponent<EnemySpawner>();
            sp->enemyType = s.enemyType;
            sp->enemyCount = count;
            sp->XCoordinates = Vec2(s.xMin, s.xMax);
            sp->YCoordinates = Vec2(s.yMin, s.yMax);
            return sp;
        };
        for (size_t i = 0; i < areas.size(); ++i) alienSpawners.push_back(addSpawner(*areas[i], counts[i]));
        for (const auto& s : layout->spawners)
            if (IsMeteor(s.enemyType)) addSpawner(s, s.enemyCount);
        // Spawners fill at ten a second.
        for (int i = 0; i < 240; ++i) runtime.Step(kDt);
        // Aliens are found as children of their spawner, so this has to follow the 240 steps (four
        // seconds) that fill the level. The list is taken once; later spawns would not join it.
        for (EnemySpawner* s : alienSpawners)
            for (Transform* c : s->transform()->children())
                if (auto* e = c->gameObject()->GetComponent<EnemyStateMachine>()) aliens.push_back(e);
        EventManager::startGame.Raise();
    }

    // The player circles in one band for five seconds, then flies to the next.
    void Frame() {
        const size_t band = static_cast<size_t>(frame / 300) % alienSpawners.size();
        // Steps through the spawners three at a time so that the player crosses the level: with 7
        // of them the order is 0, 3, 6, 2, 5, 1, 4. All are reached when their number is not a
        // multiple of three.
        const EnemySpawner* s = alienSpawners[(band * 3) % alienSpawners.size()];
        const Vec3 c = s->CenterPosition();
        // Runs on across bands. At 0.8 radians a second, a five-second stay covers 4 radians,
        // about two thirds of the ellipse.
        const float t = static_cast<float>(frame) * kDt;
        player->transform()->SetPosition(c + Vec3(5.f * std::cos(t * 0.8f), 3.f * std::sin(t * 0.8f), 0.f));
        runtime.Step(kDt);
        ++frame;
    }

    // Overwrites both arguments. An alien's current state is compared with its own state objects,
    // so one that is patrolling or warning adds to neither.
    void Count(int& chasing, int& attacking) const {
        chasing = attacking = 0;
        for (const EnemyStateMachine* e : aliens) {
            if (e->StateManager.currentState == e->EnemyChasingState) ++chasing;
            if (e->StateManager.currentState == e->EnemyAttackState) ++attacking;
        }
    }
};

// The benchmark functions take no crowd argument, so main hands them its local one through this
// pointer before running them.
Crowd* g_crowd = nullptr;
double g_frameUs = 0.0;
double g_animUs = 0.0;

void BM_SurvivorCrowdFrame(benchmark::State& state) {
    Crowd& c = *g_crowd;
    for (auto _ : state) c.Frame();
    // The inverted rate is seconds per alien and frame: 3 s for 1800 * 300 = 540,000 alien frames
    // gives about 5.6e-6.
    state.counters["us_per_alien"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kAliens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SurvivorCrowdFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// The animation share of the frame (its own benchmark covers it); the rest is
// the aliens' logic, navigation and physics.
void BM_SurvivorCrowdAnimation(benchmark::State& state) {
    // Runs the animators alone on the crowd as the frame benchmark left it; nothing else in the
    // scene moves meanwhile.
    auto& system = g_crowd->runtime.GetOrAddSystem<AnimatorSystem>();
    for (auto _ : state) {
        system.OnUpdate(kDt, kDt);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SurvivorCrowdAnimation)->Unit(benchmark::kMicrosecond)->Iterations(600);

class Capture : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            // Compares only the start of the name, because a fixed iteration count adds a suffix
            // to it. The time comes in the benchmark's own unit, microseconds here.
            if (r.benchmark_name().rfind("BM_SurvivorCrowdFrame", 0) == 0)
                g_frameUs = r.GetAdjustedRealTime();
            if (r.benchmark_name().rfind("BM_SurvivorCrowdAnimation", 0) == 0)
                g_animUs = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Log::SetMinLevel(LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    Crowd crowd;
    g_crowd = &crowd;
    // Warm up: every alien has patrolled, warned, chased and attacked, so every
    // pool (routines, tweens, projectiles) has grown to its steady size.
    for (int i = 0; i < 1800; ++i) crowd.Frame();

    int maxChasing = 0, maxAttacking = 0;
    bench::AllocScope allocs;
    // OM_ALLOC_TRACE=N prints the call stacks of the first N allocations of the measured frames.
    if (const char* t = std::getenv("OM_ALLOC_TRACE")) bench::TraceAllocations(std::atoi(t));
    for (int i = 0; i < kFrames; ++i) {
        crowd.Frame();
        // Samples twice a second of game time, 60 samples in all, so a peak between two samples is
        // not seen.
        if (i % 30 == 0) {
            int ch = 0, at = 0;
            crowd.Count(ch, at);
            maxChasing = std::max(maxChasing, ch);
            maxAttacking = std::max(maxAttacking, at);
        }
    }
    // Read before the reporter and the benchmarks run, so that their allocations stay out of the
    // figure.
    const double perFrame = static_cast<double>(allocs.Count()) / kFrames;
    bench::TraceAllocations(0);

    Capture reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("%zu aliens on the walkable bands; at most %d chasing and %d attacking at once\n",
                crowd.aliens.size(), maxChasing, maxAttacking);
    const double perAlien = g_frameUs / kAliens;
    // The two times come from separate runs, so noise could make the difference negative; it is
    // held at zero. A 2400 us frame with 900 us of animation gives 1500 / 300 = 5 us.
    const double logic = std::max(0.0, g_frameUs - g_animUs) / kAliens;
    std::printf("frame %.0f us: animation %.0f us, the rest %.0f us\n", g_frameUs, g_animUs,
                g_frameUs - g_animUs);
    bench::Goal("survivor_crowd_us_per_alien_frame", perAlien, "<= 10 us", " us");
    bench::Goal("survivor_crowd_logic_nav_us_per_alien_frame", logic, "<= 6 us", " us");
    bench::Goal("survivor_crowd_heap_allocations_per_frame", perFrame, "0");
    bench::PrintGoals();
    return 0;
}
