// Animator evaluation: 300 characters of 13 bones, each with an Idle / Walk /
// Attack controller whose parameters flip now and then (so transitions and
// blends run), walk clips raising foot-step events into a behaviour.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "support/AllocCounter.h"

namespace {

using namespace engine;

constexpr int kAnimators = 300;
constexpr float kDt = 1.f / 60.f;

// Tracks refer to bones by the object names that Crowd gives them, so a rename must be made in
// both places. Each looping track ends on the key it starts with, as LegL does with 30 degrees at
// 0 and at 0.8 seconds, so the wrap shows no jump. Walk raises Step twice per 0.8 second loop,
// which is 2.5 events per second for a walking character.
constexpr const char* kController = R"({
  "clips": {
    "Idle": {"length": 2, "loop": true, "interpolation": "smooth", "tracks": [
      {"bone": "Chest", "rotation": [[0, 0,0,0], [1, 4,0,0], [2, 0,0,0]]},
      {"bone": "Head", "rotation": [[0, 0,0,0], [1, -3,5,0], [2, 0,0,0]]},
      {"bone": "ArmL", "rotation": [[0, 0,0,8], [1, 0,0,12], [2, 0,0,8]]},
      {"bone": "ArmR", "rotation": [[0, 0,0,-8], [1, 0,0,-12], [2, 0,0,-8]]},
      {"bone": "Hips", "position": [[0, 0,1,0], [1, 0,0.98,0], [2, 0,1,0]]}]},
    "Walk": {"length": 0.8, "loop": true, "interpolation": "smooth", "tracks": [
      {"bone": "Hips", "position": [[0, 0,1,0], [0.2, 0,1.05,0], [0.4, 0,1,0], [0.6, 0,1.05,0], [0.8, 0,1,0]]},
      {"bone": "LegL", "rotation": [[0, 30,0,0], [0.4, -30,0,0], [0.8, 30,0,0]]},
      {"bone": "LegR", "rotation": [[0, -30,0,0], [0.4, 30,0,0], [0.8, -30,0,0]]},
      {"bone": "ShinL", "rotation": [[0, 0,0,0], [0.2, 40,0,0], [0.4, 0,0,0], [0.8, 0,0,0]]},
      {"bone": "ShinR", "rotation": [[0, 0,0,0], [0.4, 0,0,0], [0.6, 40,0,0], [0.8, 0,0,0]]},
      {"bone": "ArmL", "rotation": [[0, -25,0,8], [0.4, 25,0,8], [0.8, -25,0,8]]},
      {"bone": "ArmR", "rotation": [[0, 25,0,-8], [0.4, -25,0,-8], [0.8, 25,0,-8]]},
      {"bone": "Chest", "rotation": [[0, 0,-5,0], [0.4, 0,5,0], [0.8, 0,-5,0]]}],
      "events": [{"time": 0.0, "function": "Step"}, {"time": 0.4, "function": "Step"}]},
    "Attack": {"length": 0.6, "loop": true, "tracks": [
      {"bone": "ArmR", "rotation": [[0, -120,0,-10], [0.25, -150,0,-10], [0.4, 20,0,-10], [0.6, -120,0,-10]]},
      {"bone": "ForearmR", "rotation": [[0, -30,0,0], [0.25, -60,0,0], [0.4, 0,0,0], [0.6, -30,0,0]]},
      {"bone": "Chest", "rotation": [[0, 0,20,0], [0.4, 10,-20,0], [0.6, 0,20,0]]}]}
  },
  "parameters": [{"name": "isWalk", "type": "bool"}, {"name": "isAttacking", "type": "bool"}],
  "layers": [{"name": "Base", "default": "Idle",
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}, {"name": "Attack", "clip": "Attack"}],
    "transitions": [
      {"from": "Idle", "to": "Walk", "duration": 0.15, "conditions": [["isWalk", "true"]]},
      {"from": "Walk", "to": "Idle", "duration": 0.2, "conditions": [["isWalk", "false"]]},
      {"from": "any", "to": "Attack", "duration": 0.1, "conditions": [["isAttacking", "true"]]},
      {"from": "Attack", "to": "Idle", "duration": 0.2, "conditions": [["isAttacking", "false"]]}]}]
})";

class StepCounter : public Behaviour {
public:
    void Awake() override {
        // The handler name must equal the "function" text of the Walk events, or the count stays
        // at zero.
        AddMessageHandler("Step", [this] { ++steps; });
    }
    long steps = 0;
};

// The offset is local: the object is created under its parent first, so the position counts from
// the parent and not from the world origin.
GameObject* Bone(const char* name, Transform* parent, Vec3 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    return go;
}

// The runtime is declared first, so it exists before the constructor body creates any object and
// is destroyed after the vector. The vector holds plain pointers and owns none of the animators.
struct Crowd {
    Runtime runtime;
    std::vector<Animator*> animators;
    long frame = 0;

    Crowd() {
        // The text is parsed once, and the same result is handed to every Animator in the loop.
        auto controller = AnimatorController::Parse(kController, "bench");
        for (int i = 0; i < kAnimators; ++i) {
            GameObject* model = GameObject::Create("Model");
            // Places the models on a grid 20 wide and 15 deep, one unit apart: i = 45 stands at x
            // = 5, z = 2.
            model->transform()->SetPosition({static_cast<float>(i % 20), 0.f, static_cast<float>(i / 20)});
            Transform* hips = Bone("Hips", model->transform(), {0, 1, 0})->transform();
            Transform* spine = Bone("Spine", hips, {0, 0.2f, 0})->transform();
            Transform* chest = Bone("Chest", spine, {0, 0.3f, 0})->transform();
            Bone("Head", chest, {0, 0.4f, 0});
            Transform* armL = Bone("ArmL", chest, {-0.3f, 0.3f, 0})->transform();
            Bone("ForearmL", armL, {0, -0.3f, 0});
            Transform* armR = Bone("ArmR", chest, {0.3f, 0.3f, 0})->transform();
            Bone("ForearmR", armR, {0, -0.3f, 0});
            Transform* legL = Bone("LegL", hips, {-0.15f, 0, 0})->transform();
            Bone("ShinL", legL, {0, -0.45f, 0});
            Transform* legR = Bone("LegR", hips, {0.15f, 0, 0})->transform();
            Bone("ShinR", legR, {0, -0.45f, 0});
            model->AddComponent<StepCounter>();
            animators.push_back(model->AddComponent<Animator>(controller));
        }
    }

    // One game frame: a few characters change their mind, then everything steps.
    void Frame() {
        ++frame;
        // 7 and 300 share no factor, so 300 frames in a row visit each animator exactly once.
        // Frame 1 picks index 7, and frame 43 picks 301 % 300 = 1.
        const size_t who = static_cast<size_t>(frame * 7) % animators.size();
        Animator* a = animators[who];
        // The case changes every three frames and repeats after twelve, with the last six changing
        // nothing. As 12 divides 300, an animator meets the same case on each visit: 75 of them
        // flip isWalk, 75 flip isAttacking and 150 keep their parameters. Changing kAnimators or
        // the step of 7 changes this mix.
        switch ((frame / 3) % 4) {
            case 0:
                a->SetBool("isWalk", !a->GetBool("isWalk"));
                break;
            case 1:
                a->SetBool("isAttacking", !a->GetBool("isAttacking"));
                break;
            default:
                break;
        }
        // Stepping comes after the flip, so the new parameter value is already set when this frame
        // runs.
        runtime.Step(kDt);
    }
};

// Benchmark functions receive only their State, so they reach the crowd through this pointer. It
// refers to a local of main and must be set before the benchmarks run.
Crowd* g_crowd = nullptr;
// Written by Capture and read by main afterwards; it stays 0 if a command-line filter leaves out
// BM_Evaluate300Animators.
double g_frameNs = 0.0;

void BM_Evaluate300Animators(benchmark::State& state) {
    Crowd& c = *g_crowd;
    // Looked up outside the loop, so the timing covers OnUpdate alone. No parameters change here:
    // the animators carry on with whatever values the earlier frames left.
    auto& system = c.runtime.GetOrAddSystem<AnimatorSystem>();
    for (auto _ : state) {
        system.OnUpdate(kDt, kDt);
        // Makes the compiler treat memory as read and written here, so it can't drop or merge the
        // pose writes of successive updates.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Evaluate300Animators)->Unit(benchmark::kMicrosecond);

// Goes on from the crowd's current frame number, so the parameter flips continue in the same
// pattern during the timing.
void BM_GameFrame300Animators(benchmark::State& state) {
    Crowd& c = *g_crowd;
    for (auto _ : state) c.Frame();
}
BENCHMARK(BM_GameFrame300Animators)->Unit(benchmark::kMicrosecond);

class Capture : public benchmark::ConsoleReporter {
public:
    // The adjusted time comes in the benchmark's own unit, microseconds, so 1e3 turns it into
    // nanoseconds. Passing the runs on to the base class keeps the normal console table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.benchmark_name() == "BM_Evaluate300Animators") g_frameNs = r.GetAdjustedRealTime() * 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Crowd crowd;
    g_crowd = &crowd;
    // Warm up: every animator binds and every transition has been taken once.
    for (int i = 0; i < 600; ++i) crowd.Frame();

    // The counters already hold the warm-up's steps. Their sum is taken before the allocation
    // scope opens and is subtracted later.
    long stepsBefore = 0;
    for (Animator* a : crowd.animators) stepsBefore += a->gameObject()->GetComponent<StepCounter>()->steps;
    // 1200 frames are 20 seconds of game time and visit each animator four times.
    constexpr int kFrames = 1200;
    bench::AllocScope allocs;
    for (int i = 0; i < kFrames; ++i) crowd.Frame();
    // The count is read straight after the loop, before the component lookups and the benchmark
    // library can add allocations of their own.
    const double perFrame = static_cast<double>(allocs.Count()) / kFrames;
    // Starting from the negative sum leaves just the measured frames: 500 steps before and 1700
    // after give 1200.
    long steps = -stepsBefore;
    for (Animator* a : crowd.animators) steps += a->gameObject()->GetComponent<StepCounter>()->steps;

    Capture reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("foot-step events in %d frames: %ld\n", kFrames, steps);
    // Nanoseconds for the whole crowd become microseconds per animator: 450000 ns / 1e3 / 300 =
    // 1.5 us.
    bench::Goal("anim_us_per_animator", g_frameNs / 1e3 / kAnimators, "<= 2 us", " us");
    bench::Goal("anim_heap_allocations_per_frame", perFrame, "0");
    bench::PrintGoals();
    return 0;
}
