// Physics queries and one fixed step, beside the same work done straight on
// Bullet and by a brute-force loop over the same colliders.
//
//   Overlap/GetClosest  a sphere of radius 10 among 100 or 1,000 spheres spread
//                       over a 60 x 60 slab (the survivor level's plane), 90% of
//                       them on the searched layer;
//   FixedStep           a survivor-like scene: 300 kinematic trigger bodies on
//                       patrol, 50 dynamic bodies drifting and bumping into each
//                       other (recycled to the far side when they leave the
//                       field, as spawners do), 5 trigger areas, and shots taken
//                       from a pool of 40 and given back, 4 each step.
//
// The engine's pooled Bullet allocator refills through operator new (and plain
// Bullet is routed there too), so the allocation counts include Bullet's own.
#include <benchmark/benchmark.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/AllocCounter.h"
#include "core/Extentions.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Time.h"

// Times sphere queries, a full fixed step and a small distance pass, and reduces the results to a
// table and a set of goals. Seeded generators give the engine scenes and their Bullet or
// flat-array peers the same population. The benchmark functions reach the scenes through global
// pointers, so main must build a scene, set its pointer, run the matching benchmarks by name
// filter, and clear the pointer before the scene goes. Capture stores the medians in maps while
// the runs report, and main reads them back by rebuilt names once everything has run.
static_assert(sizeof(btScalar) == sizeof(float), "the game uses Bullet's single-precision build");

namespace {

using namespace engine;

// Matches Bullet's plain allocation hook, which passes only a size. Going through operator new
// puts these blocks in the same count as the program's other heap use.
void* BulletAlloc(size_t size) {
    return ::operator new(size);
}
void BulletFree(void* p) {
    ::operator delete(p);
}

constexpr int kTargetLayer = 9;
constexpr int kOtherLayer = 10;
// Layer numbers are bit positions here: layer 9 gives the mask 1 << 9 = 512, so a test against it
// passes for layer 9 and fails for layer 10.
constexpr int kTargetMask = 1 << kTargetLayer;
constexpr float kQueryRadius = 10.f;
// This cap is close to real hit counts. With 1,000 spheres, about 900 are on the searched layer
// over 3,600 square units, and a query reaching about 10.55 units covers some 350 of them, so
// roughly 87 hits are expected. Changing the density or radius can make the cap decide which hits
// are kept.
constexpr size_t kBuffer = 100;
constexpr float kFixedDt = 0.02f;

// A small deterministic generator, so that two scenes built from the same seed get the same
// numbers on each run. The order of draws is part of the layout: an extra or moved draw shifts
// everything generated after it.
struct Lcg {
    std::uint32_t s;
    float Next() {
        // The unsigned multiply and add wrap modulo 2^32, which is defined behaviour and part of
        // the sequence.
        s = s * 1664525u + 1013904223u;
        // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The result runs
        // from 0 up to but not including 1; a state of 0x80000000 gives 0.5.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

struct Target {
    Vec3 pos;
    float radius;
    int layer;
};

// The seed includes n, so 100 and 1,000 spheres are separate layouts, while the same n repeats the
// same one. The flat arrays and the game objects are both filled from one such list.
std::vector<Target> MakeTargets(int n) {
    Lcg rng{12345u + static_cast<std::uint32_t>(n)};
    std::vector<Target> t;
    for (int i = 0; i < n; ++i) {
        // Braced initialisation evaluates left to right, which fixes the order of draws as x, y,
        // z, radius, layer.
        Target x{{rng.Range(-30.f, 30.f), rng.Range(-30.f, 30.f), rng.Range(-1.f, 1.f)},
                 rng.Range(0.3f, 0.8f),
                 rng.Next() < 0.9f ? kTargetLayer : kOtherLayer};
        t.push_back(x);
    }
    return t;
}

// Points stay within 20 units of the middle on x and y, so a query of radius 10 centred on one
// does not reach past the slab's edge at 30. There must be 64 of them, because the callers wrap
// their index with & 63.
std::vector<Vec3> QueryPoints() {
    Lcg rng{777u};
    std::vector<Vec3> q;
    for (int i = 0; i < 64; ++i) q.emplace_back(rng.Range(-20.f, 20.f), rng.Range(-20.f, 20.f), 0.f);
    return q;
}

// ------------------------------------------------------------ query peers

// The same query straight on Bullet, over the very broadphase the engine uses:
// its AABB test, then the exact sphere test and the distance on each candidate
// from the Bullet object, keeping the first 100 found.
struct RawQuery final : btBroadphaseAabbCallback {
    btVector3 centre;
    float radius = 0.f;
    int mask = 0;
    int count = 0;
    std::array<const btCollisionObject*, kBuffer> found{};
    std::array<float, kBuffer> dist2{};
    bool process(const btBroadphaseProxy* p) override {
        // Only the proxy's group is checked against the query mask; the proxy's own mask plays no
        // part. Once the buffer is full the remaining candidates are passed over.
        if (count == static_cast<int>(kBuffer) || !(p->m_collisionFilterGroup & mask)) return true;
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        float d2 = (o->getWorldTransform().getOrigin() - centre).length2();
        // The cast to a sphere shape is unchecked, so everything whose group passes the mask must
        // be a sphere.
        float r = radius + static_cast<const btSphereShape*>(o->getCollisionShape())->getRadius();
        // Compares squares to avoid a root, and counts exact touching as a hit. For a query radius
        // of 10 and a collider radius of 0.5 the limit is 10.5 * 10.5 = 110.25.
        if (d2 <= r * r) {
            found[static_cast<size_t>(count)] = o;
            dist2[static_cast<size_t>(count)] = d2;
            ++count;
        }
        return true;
    }
    // Resetting count is enough to start afresh. The box handed to the broadphase is a coarse
    // filter: around the origin with r = 10, a sphere of radius 0.5 at (9, 9, 0) lies inside the
    // box, but its squared distance of 162 exceeds 110.25 and process drops it.
    int Run(btBroadphaseInterface& bp, const Vec3& c, float r, int m) {
        centre = btVector3(c.x, c.y, c.z);
        radius = r;
        mask = m;
        count = 0;
        btVector3 e(r, r, r);
        bp.aabbTest(centre - e, centre + e, *this);
        return count;
    }
    // Works on what the last Run kept, without touching the broadphase again. Returns null when
    // there were no hits; on equal distances the one found first wins.
    const btCollisionObject* Closest() const {
        const btCollisionObject* best = nullptr;
        float bestD = 1e30f;
        for (int i = 0; i < count; ++i)
            if (dist2[static_cast<size_t>(i)] < bestD) {
                bestD = dist2[static_cast<size_t>(i)];
                best = found[static_cast<size_t>(i)];
            }
        return best;
    }
};

// Every collider in flat arrays, tested one by one.
struct BruteForce {
    // Parallel arrays: index i describes the same collider in all five, and it is also that
    // collider's index in the target list.
    std::vector<float> x, y, z, r;
    std::vector<std::uint32_t> bits;
    explicit BruteForce(const std::vector<Target>& targets) {
        for (const Target& t : targets) {
            x.push_back(t.pos.x);
            y.push_back(t.pos.y);
            z.push_back(t.pos.z);
            r.push_back(t.radius);
            bits.push_back(1u << t.layer);
        }
    }
    // Returns the index of the closest of the first 100 overlapping, or -1; count in `hits`.
    int Closest(const Vec3& c, float radius, std::uint32_t mask, int& hits) const {
        hits = 0;
        int best = -1;
        float bestD = 1e30f;
        // Stops at the hundredth hit, in index order. The broadphase visits candidates in its own
        // order, so when more than 100 overlap, the two approaches may keep different sets and
        // name a different closest one.
        for (size_t i = 0; i < x.size() && hits < static_cast<int>(kBuffer); ++i) {
            if (!(bits[i] & mask)) continue;
            float dx = x[i] - c.x, dy = y[i] - c.y, dz = z[i] - c.z;
            float d2 = dx * dx + dy * dy + dz * dz;
            float rr = radius + r[i];
            if (d2 > rr * rr) continue;
            ++hits;
            if (d2 < bestD) {
                bestD = d2;
                best = static_cast<int>(i);
            }
        }
        return best;
    }
};

// The spheres as the game has them: objects with sphere colliders in our world.
struct QueryScene {
    int n;
    std::vector<Target> targets;
    std::vector<Vec3> points;
    std::unique_ptr<Runtime> runtime;
    std::vector<Transform*> seekers;
    btBroadphaseInterface* broadphase = nullptr;
    // Built from targets in the initialiser list, so it has to stay declared after targets:
    // members are initialised in declaration order.
    BruteForce brute;

    explicit QueryScene(int count)
        : n(count), targets(MakeTargets(count)), points(QueryPoints()), brute(targets) {
        // Comes before the first GameObject::Create, which takes no runtime argument.
        runtime = std::make_unique<Runtime>(RuntimeSettings{kFixedDt, 1});
        for (const Target& t : targets) {
            GameObject* go = GameObject::Create("target");
            go->transform()->SetPosition(t.pos);
            go->SetLayer(t.layer);
            go->AddComponent<SphereCollider>(t.radius);
        }
        for (const Vec3& p : points) {
            GameObject* go = GameObject::Create("seeker");
            go->transform()->SetPosition(p);
            seekers.push_back(go->transform());
        }
        // One step runs before any query is timed, so the measurements start from a world that has
        // been stepped with all objects in place.
        runtime->Step(kFixedDt);
        broadphase = &runtime->GetSystem<PhysicsWorld>()->BulletBroadphase();
    }
};

// Set by main only while a QueryScene is alive; null otherwise.
QueryScene* g_query = nullptr;
// The worst allocations per query over all wrapper runs; it becomes a goal at the end.
double g_maxQueryAllocs = 0.0;

// Guards each query benchmark against running with no scene or with one of another size. A false
// result means the run is already marked as skipped and the caller must return without entering
// its loop.
bool SceneFits(benchmark::State& state) {
    if (g_query && g_query->n == state.range(0)) return true;
    state.SkipWithError("scene not built for this size");
    return false;
}

// Called after the timing loop, when the iteration count is final. The library may call a
// benchmark several times while it settles on that count, and each call feeds the maximum: one
// allocation in a run of 4 iterations leaves 0.25 there, however many quiet runs follow.
void NoteAllocs(benchmark::State& state, const bench::AllocScope& allocs, bool ours) {
    double per = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
    state.counters["allocs_per_query"] = per;
    if (ours) g_maxQueryAllocs = std::max(g_maxQueryAllocs, per);
}

void BM_Overlap_Wrapper(benchmark::State& state) {
    if (!SceneFits(state)) return;
    std::array<Collider*, kBuffer> buffer{};
    size_t i = 0, hits = 0;
    // Opened after the buffer and counters are ready and right before the loop, so setup stays out
    // of the count.
    bench::AllocScope allocs;
    for (auto _ : state) {
        // The & 63 cycles through the 64 query points without a division, so successive calls
        // search different places: after point 63 comes point 0.
        int c = Physics::OverlapSphere(g_query->points[i++ & 63], kQueryRadius, buffer, kTargetMask);
        hits += static_cast<size_t>(c);
        benchmark::DoNotOptimize(buffer.data());
    }
    NoteAllocs(state, allocs, true);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_Overlap_Bullet(benchmark::State& state) {
    if (!SceneFits(state)) return;
    RawQuery q;
    size_t i = 0, hits = 0;
    bench::AllocScope allocs;
    for (auto _ : state) {
        hits += static_cast<size_t>(
            q.Run(*g_query->broadphase, g_query->points[i++ & 63], kQueryRadius, kTargetMask));
        benchmark::DoNotOptimize(q.found.data());
    }
    NoteAllocs(state, allocs, false);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_Overlap_BruteForce(benchmark::State& state) {
    if (!SceneFits(state)) return;
    size_t i = 0;
    for (auto _ : state) {
        int hits = 0;
        benchmark::DoNotOptimize(
            g_query->brute.Closest(g_query->points[i++ & 63], kQueryRadius, kTargetMask, hits));
        benchmark::DoNotOptimize(hits);
    }
}

void BM_GetClosest_Wrapper(benchmark::State& state) {
    if (!SceneFits(state)) return;
    size_t i = 0;
    bench::AllocScope allocs;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Extentions::GetClosest(g_query->seekers[i++ & 63], kTargetMask, kQueryRadius));
    NoteAllocs(state, allocs, true);
}

void BM_GetClosest_Bullet(benchmark::State& state) {
    if (!SceneFits(state)) return;
    RawQuery q;
    size_t i = 0;
    for (auto _ : state) {
        // The seeker's position is read from its transform, as GetClosest does.
        q.Run(*g_query->broadphase, g_query->seekers[i++ & 63]->position(), kQueryRadius, kTargetMask);
        benchmark::DoNotOptimize(q.Closest());
    }
}

void BM_GetClosest_BruteForce(benchmark::State& state) {
    if (!SceneFits(state)) return;
    size_t i = 0;
    for (auto _ : state) {
        int hits = 0;
        benchmark::DoNotOptimize(
            g_query->brute.Closest(g_query->seekers[i++ & 63]->position(), kQueryRadius, kTargetMask, hits));
    }
}

// Wrapper and Bullet timed in alternating blocks inside one benchmark, so a busy
// machine slows both alike; the ratio is what the goals read.
template <typename Ours, typename Theirs>
void Paired(benchmark::State& state, Ours&& ours, Theirs&& theirs) {
    using Clock = std::chrono::steady_clock;
    // One block visits each of the 64 points or seekers once, so both sides do the same set of
    // queries, and the two clock reads around a block are spread over 64 calls.
    constexpr int kBlock = 64;
    double oursNs = 0.0, theirsNs = 0.0;
    bool oursFirst = true;
    for (auto _ : state) {
        auto run = [](auto& f) {
            auto t0 = Clock::now();
            for (int k = 0; k < kBlock; ++k) f(k);
            return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        };
        // Swapping who goes first in each iteration keeps either side from always running on
        // caches the other has just warmed.
        if (oursFirst) {
            oursNs += run(ours);
            theirsNs += run(theirs);
        } else {
            theirsNs += run(theirs);
            oursNs += run(ours);
        }
        oursFirst = !oursFirst;
    }
    // Each iteration makes 64 calls per side: 200 iterations give 12,800, and the summed times are
    // divided by that. The library's own time for these benchmarks covers both sides together, so
    // the counters are the figures to read.
    const double n = static_cast<double>(state.iterations()) * kBlock;
    state.counters["wrapper_ns"] = oursNs / n;
    state.counters["bullet_ns"] = theirsNs / n;
    state.counters["ratio"] = theirsNs > 0.0 ? oursNs / theirsNs : 0.0;
}

void BM_Paired_Overlap(benchmark::State& state) {
    if (!SceneFits(state)) return;
    std::array<Collider*, kBuffer> buffer{};
    RawQuery q;
    auto& pts = g_query->points;
    Paired(
        state,
        [&](int k) {
            benchmark::DoNotOptimize(
                Physics::OverlapSphere(pts[static_cast<size_t>(k) & 63], kQueryRadius, buffer, kTargetMask));
        },
        [&](int k) {
            benchmark::DoNotOptimize(
                q.Run(*g_query->broadphase, pts[static_cast<size_t>(k) & 63], kQueryRadius, kTargetMask));
        });
}

void BM_Paired_GetClosest(benchmark::State& state) {
    if (!SceneFits(state)) return;
    RawQuery q;
    auto& seekers = g_query->seekers;
    Paired(
        state,
        [&](int k) {
            benchmark::DoNotOptimize(
                Extentions::GetClosest(seekers[static_cast<size_t>(k) & 63], kTargetMask, kQueryRadius));
        },
        [&](int k) {
            q.Run(*g_query->broadphase, seekers[static_cast<size_t>(k) & 63]->position(), kQueryRadius,
                  kTargetMask);
            benchmark::DoNotOptimize(q.Closest());
        });
}

// The machine may be busy: each figure is the median of several runs.
#define QUERY_BENCH(fn) BENCHMARK(fn)->Arg(100)->Arg(1000)->Repetitions(5)->ReportAggregatesOnly(true)
// The sizes 100 and 1,000 in the macro must agree with the list main loops over, since main builds
// one scene per size and selects benchmarks by that number.
QUERY_BENCH(BM_Overlap_Wrapper);
QUERY_BENCH(BM_Overlap_Bullet);
QUERY_BENCH(BM_Overlap_BruteForce);
QUERY_BENCH(BM_GetClosest_Wrapper);
QUERY_BENCH(BM_GetClosest_Bullet);
QUERY_BENCH(BM_GetClosest_BruteForce);
QUERY_BENCH(BM_Paired_Overlap);
QUERY_BENCH(BM_Paired_GetClosest);

// ------------------------------------------------------------ fixed step

constexpr int kTriggers = 300;
constexpr int kDynamics = 50;
constexpr float kArena = 30.f;
// At 0.02 s a step this is 30 simulated seconds, run in each scene's constructor and so outside
// the timing. It lets contacts, pools and containers reach a steady state first.
constexpr int kWarmSteps = 1500;

struct Patrol {
    Vec3 centre;
    float radius, speed, phase;
    // Position depends on t alone, so both scenes follow the same path without sharing state. With
    // radius 2, speed 1 and phase 0, the body is at centre + (2, 0, 0) when t = 0. Centres lie
    // within 25 and radii within 4, so a patrol stays inside the field's edge at 30 and needs no
    // wrapping.
    Vec3 At(float t) const {
        float a = phase + speed * t;
        return centre + Vec3(std::cos(a), std::sin(a), 0.f) * radius;
    }
};

std::vector<Patrol> MakePatrols() {
    Lcg rng{4242u};
    std::vector<Patrol> p;
    for (int i = 0; i < kTriggers; ++i)
        p.push_back({{rng.Range(-25.f, 25.f), rng.Range(-25.f, 25.f), 0.f},
                     rng.Range(1.f, 4.f),
                     rng.Range(0.5f, 1.5f),
                     rng.Range(0.f, 6.283f)});
    return p;
}

struct Drift {
    Vec3 pos, vel;
};

// Velocities as well as positions have z = 0, and both scenes also lock movement along z, so the
// bodies stay in one plane and keep meeting each other.
std::vector<Drift> MakeDrifts() {
    Lcg rng{99u};
    std::vector<Drift> d;
    for (int i = 0; i < kDynamics; ++i)
        d.push_back({{rng.Range(-25.f, 25.f), rng.Range(-25.f, 25.f), 0.f},
                     {rng.Range(-4.f, 4.f), rng.Range(-4.f, 4.f), 0.f}});
    return d;
}

// Moves a kinematic body along its patrol each fixed step, as the game's movers do.
class PatrolMover final : public Behaviour {
public:
    // Assigned after AddComponent returns and before the first step; until then it is a
    // zero-radius patrol at the origin.
    Patrol patrol{};
    float t = 0.f;
    void FixedUpdate() override {
        t += Time::fixedDeltaTime();
        transform()->SetPosition(patrol.At(t));
    }
};

class HitCounter final : public Behaviour {
public:
    long enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

// Wraps a coordinate that left the field to the far side.
bool Wrap(float& v) {
    if (v > kArena) {
        v -= 2.f * kArena;
        return true;
    }
    if (v < -kArena) {
        v += 2.f * kArena;
        return true;
    }
    return false;
}

// Sends a meteor that drifted out back in from the other side.
class Recycler final : public Behaviour {
public:
    void FixedUpdate() override {
        Vec3 p = transform()->position();
        bool wx = Wrap(p.x), wy = Wrap(p.y);
        // The position is written back only after a wrap, so bodies inside the field are left to
        // the simulation. Both axes are wrapped first, so leaving through a corner takes a single
        // write.
        if (wx || wy) transform()->SetPosition(p);
    }
};

struct SurvivorScene {
    std::unique_ptr<Runtime> runtime;
    SurvivorScene() {
        runtime = std::make_unique<Runtime>(RuntimeSettings{kFixedDt, 1});
        for (const Patrol& p : MakePatrols()) {
            GameObject* go = GameObject::Create("alien");
            go->transform()->SetPosition(p.At(0.f));
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            go->AddComponent<SphereCollider>(0.5f)->SetIsTrigger(true);
            go->AddComponent<PatrolMover>()->patrol = p;
        }
        int i = 0;
        for (const Drift& d : MakeDrifts()) {
            GameObject* go = GameObject::Create("meteor");
            go->transform()->SetPosition(d.pos);
            // Alternates the shapes: even meteors are balls and odd ones are boxes, 25 of each.
            // RawScene uses the same rule, so meteor i has the same shape and start in both. The
            // box takes 1.2 here, where Bullet's half extents take 0.6.
            if (i++ % 2)
                go->AddComponent<BoxCollider>(Vec3(1.2f));
            else
                go->AddComponent<SphereCollider>(0.6f);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetConstraints(RigidbodyConstraints::FreezePositionZ);
            rb->SetVelocity(d.vel);
            go->AddComponent<HitCounter>();
            go->AddComponent<Recycler>();
        }
        Lcg rng{31u};
        for (int k = 0; k < 40; ++k) {
            GameObject* go = GameObject::Create("shot");
            go->transform()->SetPosition(Vec3(rng.Range(-25.f, 25.f), rng.Range(-25.f, 25.f), 0.f));
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            go->AddComponent<SphereCollider>(0.2f)->SetIsTrigger(true);
            // Odd shots start switched off, leaving 20 of the 40 active.
            if (k % 2) go->SetActive(false);
            shots.push_back(go);
        }
        for (int a = 0; a < 5; ++a) {
            GameObject* go = GameObject::Create("area");
            go->transform()->SetPosition(Vec3(-20.f + 10.f * a, 10.f, 0.f));
            go->AddComponent<BoxCollider>(Vec3(6.f, 6.f, 4.f))->SetIsTrigger(true);
        }
        // Must stay last: Step indexes shots and takes a modulo by its size, so the pool has to be
        // filled.
        Warm();
    }
    // Pooled shots: switched off and on like the object pool does, a few per step.
    std::vector<GameObject*> shots;
    size_t nextShot = 0;
    void Step() {
        for (int k = 0; k < 4; ++k) {
            GameObject* go = shots[nextShot];
            go->SetActive(!go->activeSelf());
            // A stride of 7 shares no factor with 40, so the index visits the whole pool before
            // repeating: 0, 7, 14, 21, then 28, 35, 2, 9, and back to 0 after ten steps. Odd and
            // even shots alternate, so each step switches two off and two on, and 20 stay active.
            // Another pool size or stride can break both properties.
            nextShot = (nextShot + 7) % shots.size();
        }
        runtime->Step(kFixedDt);
    }
    void Warm() {
        for (int s = 0; s < kWarmSteps; ++s) Step();
    }
};

// The same population in a bare Bullet world: kinematic trigger objects moved by
// pose, dynamic bodies recycled the same way, areas; touching pairs read from the
// manifolds.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btCollisionObject>> shots;
    std::vector<bool> shotIn;
    size_t nextShot = 0;
    std::vector<Patrol> patrols = MakePatrols();
    float t = 0.f;
    long touching = 0;
    // Each object is added with a group and a mask, and Bullet pairs two objects only if each
    // one's mask accepts the other's group. Areas accept bodies and triggers but not other areas.
    enum : int { kDyn = 1, kTrig = 2, kArea = 8 };

    static btTransform At(const Vec3& p) {
        return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    }

    RawScene() {
        world.setGravity(btVector3(0.f, 0.f, 0.f));
        // Limits the per-step bounding box refresh to active objects. The areas are put to sleep
        // and skipped, while the triggers have deactivation disabled and so keep having their
        // boxes refreshed as they move.
        world.setForceUpdateAllAabbs(false);
        auto* ball = new btSphereShape(0.5f);
        shapes.emplace_back(ball);
        for (const Patrol& p : patrols) {
            auto o = std::make_unique<btCollisionObject>();
            // All 300 triggers share this one shape; the objects hold a plain pointer and shapes
            // owns it.
            o->setCollisionShape(ball);
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->forceActivationState(DISABLE_DEACTIVATION);
            o->setWorldTransform(At(p.At(0.f)));
            world.addCollisionObject(o.get(), kTrig, kDyn | kTrig | kArea);
            triggers.push_back(std::move(o));
        }
        auto* meteorBall = new btSphereShape(0.6f);
        auto* meteorBox = new btBoxShape(btVector3(0.6f, 0.6f, 0.6f));
        shapes.emplace_back(meteorBall);
        shapes.emplace_back(meteorBox);
        int i = 0;
        for (const Drift& d : MakeDrifts()) {
            btCollisionShape* s = i++ % 2 ? static_cast<btCollisionShape*>(meteorBox) : meteorBall;
            btVector3 inertia;
            // Bullet does not derive inertia from the mass by itself; without this the body would
            // not get the rotational inertia that suits its shape.
            s->calculateLocalInertia(1.f, inertia);
            auto b = std::make_unique<btRigidBody>(1.f, nullptr, s, inertia);
            b->setWorldTransform(At(d.pos));
            b->setLinearVelocity(btVector3(d.vel.x, d.vel.y, 0.f));
            // Zeroes movement along z, the counterpart of FreezePositionZ in the engine scene.
            b->setLinearFactor(btVector3(1.f, 1.f, 0.f));
            b->setSleepingThresholds(0.1f, 0.1f);
            b->setFriction(0.6f);
            world.addRigidBody(b.get(), kDyn, -1);
            bodies.push_back(std::move(b));
        }
        for (int a = 0; a < 5; ++a) AddArea(Vec3(-20.f + 10.f * a, 10.f, 0.f), btVector3(3.f, 3.f, 2.f));
        auto* shotBall = new btSphereShape(0.2f);
        shapes.emplace_back(shotBall);
        Lcg rng{31u};
        for (int k = 0; k < 40; ++k) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shotBall);
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->forceActivationState(DISABLE_DEACTIVATION);
            o->setWorldTransform(At(Vec3(rng.Range(-25.f, 25.f), rng.Range(-25.f, 25.f), 0.f)));
            // shotIn mirrors whether the world currently holds each shot. Step and the destructor
            // rely on it, so it must change together with each add or remove.
            shotIn.push_back(k % 2 == 0);
            if (shotIn.back()) world.addCollisionObject(o.get(), kTrig, kDyn | kTrig | kArea);
            shots.push_back(std::move(o));
        }
        for (int s = 0; s < kWarmSteps; ++s) Step();
    }
    void AddArea(const Vec3& at, const btVector3& half) {
        auto* box = new btBoxShape(half);
        shapes.emplace_back(box);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(box);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->forceActivationState(ISLAND_SLEEPING);
        o->setWorldTransform(At(at));
        world.addCollisionObject(o.get(), kArea, kDyn | kTrig);
        statics.push_back(std::move(o));
    }
    // Bullet's world touches every object still in it when it goes: take them out first.
    ~RawScene() {
        for (size_t k = 0; k < shots.size(); ++k)
            if (shotIn[k]) world.removeCollisionObject(shots[k].get());
        for (auto& o : triggers) world.removeCollisionObject(o.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    // Mirrors the engine scene's step: toggle four shots, place the triggers, recycle the bodies,
    // then simulate. The moves come before the simulation so that this step's collision detection
    // sees the new poses.
    void Step() {
        for (int k = 0; k < 4; ++k) {
            if (shotIn[nextShot])
                world.removeCollisionObject(shots[nextShot].get());
            else
                world.addCollisionObject(shots[nextShot].get(), kTrig, kDyn | kTrig | kArea);
            shotIn[nextShot] = !shotIn[nextShot];
            nextShot = (nextShot + 7) % shots.size();
        }
        t += kFixedDt;
        for (size_t i = 0; i < triggers.size(); ++i) triggers[i]->setWorldTransform(At(patrols[i].At(t)));
        for (auto& b : bodies) {
            btTransform tr = b->getWorldTransform();
            float x = tr.getOrigin().x(), y = tr.getOrigin().y();
            bool wx = Wrap(x), wy = Wrap(y);
            if (wx || wy) {
                tr.setOrigin(btVector3(x, y, tr.getOrigin().z()));
                b->setWorldTransform(tr);
                // The interpolation pose is moved along with the world pose; otherwise the two
                // would differ by the 60-unit jump. The body is then woken so that a sleeping one
                // takes part again.
                b->setInterpolationWorldTransform(tr);
                b->activate(true);
            }
        }
        // With zero substeps allowed, Bullet advances by exactly the time given instead of
        // accumulating it, so each call is one 0.02 s step.
        world.stepSimulation(kFixedDt, 0, kFixedDt);
        long n = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
            for (int k = 0; k < pm->getNumContacts(); ++k)
                if (pm->getContactPoint(k).getDistance() <= 0.01f) {
                    ++n;
                    break;
                }
        }
        touching = n;
    }
};

SurvivorScene* g_survivor = nullptr;
RawScene* g_raw = nullptr;
double g_stepAllocs = 0.0;

void BM_FixedStep_Engine(benchmark::State& state) {
    bench::AllocScope allocs;
    // The scene carries on from where the previous run or repetition left it; it is not rebuilt or
    // warmed again. The pointer is not checked, so main must have set it.
    for (auto _ : state) g_survivor->Step();
    const double per = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
    // Keeps the worst run, as the query benchmarks do, for the allocation goal.
    g_stepAllocs = std::max(g_stepAllocs, per);
    state.counters["allocs_per_step"] = per;
}

void BM_FixedStep_Bullet(benchmark::State& state) {
    bench::AllocScope allocs;
    for (auto _ : state) g_raw->Step();
    state.counters["allocs_per_step"] =
        static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
    state.counters["touching"] = static_cast<double>(g_raw->touching);
}

BENCHMARK(BM_FixedStep_Engine)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_FixedStep_Bullet)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// ------------------------------------------------------------ threads or not

// The distance pass of GetClosest over 100 hits, on this thread and split with one
// worker thread that is already running and spinning for work (the best case for
// handing work off).
std::array<Vec3, kBuffer> g_hits;

// Returns the squared distance, which is enough for finding the minimum, or 1e30 when n is 0.
float MinDist2(const Vec3* p, size_t n, const Vec3& o) {
    float best = 1e30f;
    for (size_t i = 0; i < n; ++i) {
        Vec3 d = p[i] - o;
        best = std::min(best, glm::dot(d, d));
    }
    return best;
}

void BM_DistancePass_OneThread(benchmark::State& state) {
    Vec3 o(0.5f);
    for (auto _ : state) benchmark::DoNotOptimize(MinDist2(g_hits.data(), kBuffer, o));
}

void BM_DistancePass_TwoThreads(benchmark::State& state) {
    // job and done carry a sequence number. The caller raises job to hand out work, and the worker
    // copies that number into done when finished. This ordering is what lets workerResult be a
    // plain float: the worker writes it before the release store to done, and the caller reads it
    // only after an acquire load has seen that value.
    std::atomic<std::uint32_t> job{0}, done{0};
    std::atomic<bool> quit{false};
    float workerResult = 0.f;
    Vec3 o(0.5f);
    std::thread worker([&] {
        std::uint32_t seen = 0;
        while (!quit.load(std::memory_order_acquire)) {
            std::uint32_t j = job.load(std::memory_order_acquire);
            // The same number means no new work, so the worker spins. seen starts at 0 and the
            // first job is 1, so nothing runs before the first request.
            if (j == seen) continue;
            seen = j;
            // The worker takes entries 50 to 99 while the caller takes 0 to 49. Both only read the
            // points, so they need no lock.
            workerResult = MinDist2(g_hits.data() + kBuffer / 2, kBuffer / 2, o);
            done.store(j, std::memory_order_release);
        }
    });
    std::uint32_t n = 0;
    for (auto _ : state) {
        job.store(++n, std::memory_order_release);
        float mine = MinDist2(g_hits.data(), kBuffer / 2, o);
        while (done.load(std::memory_order_acquire) != n) {
        }
        benchmark::DoNotOptimize(std::min(mine, workerResult));
    }
    // Set once the last job has been answered, so the worker is idle and leaves its loop. Without
    // it join would wait forever.
    quit.store(true, std::memory_order_release);
    worker.join();
}

BENCHMARK(BM_DistancePass_OneThread)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_DistancePass_TwoThreads)->Repetitions(3)->ReportAggregatesOnly(true);

// ------------------------------------------------------------ main

std::map<std::string, double> g_ns;     // median real time per iteration, by benchmark name
std::map<std::string, double> g_ratio;  // median paired ratio, by benchmark name

class Capture : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            // Of the aggregates only the median is kept; mean, deviation and the like would
            // otherwise overwrite it under the same key.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            double t = r.GetAdjustedRealTime();
            // The adjusted time is in the unit the benchmark was registered with, so it is brought
            // to nanoseconds here: a fixed step reported as 250 us is stored as 250,000. The
            // default case is already in nanoseconds.
            switch (r.time_unit) {
                case benchmark::kMicrosecond:
                    t *= 1e3;
                    break;
                case benchmark::kMillisecond:
                    t *= 1e6;
                    break;
                case benchmark::kSecond:
                    t *= 1e9;
                    break;
                default:
                    break;
            }
            const auto& n = r.run_name;
            // Built from the function name and arguments only, leaving out the repetition suffix
            // and the aggregate name. That gives keys such as BM_Overlap_Wrapper/100, the form
            // Name produces, or just BM_FixedStep_Engine when there are no arguments.
            const std::string key = n.args.empty() ? n.function_name : n.function_name + "/" + n.args;
            g_ns[key] = t;
            if (auto it = r.counters.find("ratio"); it != r.counters.end()) g_ratio[key] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Returns 0 for a benchmark that has not reported, which Ratio relies on to avoid dividing by a
// missing figure.
double Ns(const std::string& name) {
    auto it = g_ns.find(name);
    return it == g_ns.end() ? 0.0 : it->second;
}

// "BM_<query>_<who>/<n>" (formatted by hand: GCC 12 misreports string concatenation here).
std::string Name(const char* query, const char* who, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "BM_%s_%s/%d", query, who, n);
    return buf;
}

double PairedRatio(const std::string& name) {
    auto it = g_ratio.find(name);
    return it == g_ratio.end() ? 0.0 : it->second;
}

double Ratio(const std::string& a, const std::string& b) {
    double d = Ns(b);
    return d > 0.0 ? Ns(a) / d : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    // Done before any Bullet object is built, since a block obtained from the default allocator
    // would otherwise be handed to BulletFree.
    btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
    benchmark::Initialize(&argc, argv);
    Capture reporter;
    for (size_t i = 0; i < kBuffer; ++i)
        g_hits[i] = Vec3(static_cast<float>(i % 7), static_cast<float>(i % 5), static_cast<float>(i % 3));

    // One runtime at a time: queries reach the current one.
    for (int n : {100, 1000}) {
        QueryScene scene(n);
        g_query = &scene;
        char filter[64];
        // The ending (/|$) makes the size match as a whole: with 100 it accepts
        // BM_Overlap_Wrapper/100 and the same name followed by /repeats:5, but not
        // BM_Overlap_Wrapper/1000. The optional Paired_ part brings in the paired benchmarks for
        // the same scene.
        std::snprintf(filter, sizeof filter, "^BM_(Paired_)?(Overlap|GetClosest).*/%d(/|$)", n);
        benchmark::RunSpecifiedBenchmarks(&reporter, filter);
        // Cleared before the scene is destroyed at the end of the loop body, so the pointer does
        // not outlive it and the next size starts with a fresh runtime.
        g_query = nullptr;
    }
    {
        // Both scenes warm up in their constructors, so neither warm-up is timed. They live in a
        // block of their own and are torn down before the distance pass starts.
        SurvivorScene scene;
        RawScene raw;
        g_survivor = &scene;
        g_raw = &raw;
        benchmark::RunSpecifiedBenchmarks(&reporter, "^BM_FixedStep_");
        g_survivor = nullptr;
        g_raw = nullptr;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter, "^BM_DistancePass_");
    benchmark::Shutdown();

    std::printf(
        "\nmicroseconds per query: wrapper | direct Bullet | brute force (separate runs), "
        "wrapper / brute force, and wrapper / Bullet timed in alternating blocks\n");
    for (const char* q : {"Overlap", "GetClosest"}) {
        for (int n : {100, 1000}) {
            // Passing "Paired" as the query and q as the second part gives BM_Paired_Overlap/100,
            // which is how the paired benchmarks are named.
            const std::string w = Name(q, "Wrapper", n), b = Name(q, "Bullet", n),
                              f = Name(q, "BruteForce", n), p = Name("Paired", q, n);
            std::printf("  %-10s %5d colliders: %7.3f | %7.3f | %7.3f   vs brute %.2fx   vs Bullet %.2fx\n",
                        q, n, Ns(w) / 1e3, Ns(b) / 1e3, Ns(f) / 1e3, Ratio(w, f), PairedRatio(p));
        }
    }
    std::printf("fixed step, survivor-like scene: engine %.1f us, bare Bullet %.1f us (%.2fx)\n",
                Ns("BM_FixedStep_Engine") / 1e3, Ns("BM_FixedStep_Bullet") / 1e3,
                Ratio("BM_FixedStep_Engine", "BM_FixedStep_Bullet"));
    std::printf("distance pass over 100 hits: one thread %.0f ns, two threads %.0f ns\n\n",
                Ns("BM_DistancePass_OneThread"), Ns("BM_DistancePass_TwoThreads"));

    for (const char* q : {"GetClosest", "Overlap"}) {
        for (int n : {100, 1000}) {
            char goal[64];
            std::snprintf(goal, sizeof goal, "%s_%d_colliders_vs_bullet", q, n);
            // Uses the ratio from the alternating blocks, not a quotient of two separate runs, so
            // a change in machine load between runs does not distort the goal.
            bench::Goal(goal, PairedRatio(Name("Paired", q, n)), "<= 1.2", "x");
        }
    }
    bench::Goal("heap_allocations_per_query", g_maxQueryAllocs, "0");
    bench::Goal("heap_allocations_per_fixed_step", g_stepAllocs, "0");
    bench::PrintGoals();
    return 0;
}
