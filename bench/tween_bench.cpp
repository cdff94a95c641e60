// Our tweens against tweeny, in one process on the same data:
//  - one frame update of 100,000 float tweens with the same ease (OutQuad);
//  - a frame that starts 10,000 tweens, runs them to completion and recycles them;
//  - the cost of starting one tween or one small sequence.
// Heap allocations are counted by the global operator new hook of bench/support.
#include <cstdint>  // tweeny needs it first on g++ 12

#include <tweeny.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "support/AllocCounter.h"

namespace {

using namespace engine;

// Also the size of g_values, so an index used with either library must stay below it.
constexpr int kUpdateCount = 100000;
constexpr int kBurst = 10000;
constexpr float kDt = 1.f / 60.f;
// The steps given to tweeny are whole milliseconds, so the 16.67 ms frame becomes 16.
constexpr int kDtMs = 16;

// The values both libraries write into.
std::vector<float> g_values(kUpdateCount, 0.f);

// OutQuad on both sides: it is our default ease and tweeny's quadraticOut.
static_assert(kDefaultEase == Ease::OutQuad);
// Passes no ease, so the default applies, which the assertion above pins to OutQuad. The start
// value is read through the getter later, not here, and p must stay valid while the tween lives.
Tween StartFloat(float* p, float duration) {
    return Tweens::To(
        nullptr, [p] { return *p; }, [p](float v) { *p = v; }, 1.f, duration);
}

// Unlike StartFloat, this takes the start value at creation, so callers that continue from
// g_values read it themselves.
tweeny::tween<float> TweenyFloat(float from, int durationMs) {
    return tweeny::from(from).to(1.f).during(durationMs).via(tweeny::easing::quadraticOut);
}

// ---------------------------------------------------------------- update 100k

void BM_Update100k_Ours(benchmark::State& state) {
    // A fresh Runtime for each call keeps tweens of other benchmarks out of the measurement. It
    // has to come before TweenSystem::Current(), which is dereferenced at once.
    Runtime rt;
    TweenSystem& sys = *TweenSystem::Current();
    Tweens::Reserve(kUpdateCount);
    // At 1/60 s a frame, 1e6 seconds last 60 million updates, so the number of live tweens stays
    // at 100,000 while timing.
    for (int i = 0; i < kUpdateCount; ++i) StartFloat(&g_values[static_cast<std::size_t>(i)], 1e6f);
    sys.OnUpdate(kDt, kDt);  // first update: joins the list, reads start values
    for (auto _ : state) {
        sys.OnUpdate(kDt, kDt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kUpdateCount);
}
BENCHMARK(BM_Update100k_Ours)->Unit(benchmark::kMicrosecond);

void BM_Update100k_Tweeny(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kUpdateCount);
    // 1,000,000,000 ms is the same 1e6 seconds as on our side, so these do not finish during the
    // run either.
    for (int i = 0; i < kUpdateCount; ++i) tweens.push_back(TweenyFloat(0.f, 1000000000));
    for (auto _ : state) {
        // tweeny has no system that writes the values, so the loop stores each result itself. The
        // integer argument selects a step in milliseconds; a float would mean a fraction of the
        // whole tween.
        for (int i = 0; i < kUpdateCount; ++i)
            g_values[static_cast<std::size_t>(i)] = tweens[static_cast<std::size_t>(i)].step(kDtMs);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kUpdateCount);
}
BENCHMARK(BM_Update100k_Tweeny)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- 10k per frame: start, finish, recycle

void BM_Burst10k_Ours(benchmark::State& state) {
    Runtime rt;
    TweenSystem& sys = *TweenSystem::Current();
    Tweens::Reserve(kBurst);
    for (auto _ : state) {
        // 0.01 s is shorter than the 0.0167 s frame, so one update takes each tween from start to
        // end. After the first round the values already stand at 1, and later tweens run from 1 to
        // 1, with the same work.
        for (int i = 0; i < kBurst; ++i) StartFloat(&g_values[static_cast<std::size_t>(i)], 0.01f);
        sys.OnUpdate(kDt, kDt);  // all complete and are recycled
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_Burst10k_Ours)->Unit(benchmark::kMicrosecond);

void BM_Burst10k_Tweeny(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kBurst);
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i)
            tweens.push_back(TweenyFloat(g_values[static_cast<std::size_t>(i)], 10));
        // A 16 ms step passes the 10 ms duration, so each tween finishes in one step, as on our
        // side.
        for (int i = 0; i < kBurst; ++i)
            g_values[static_cast<std::size_t>(i)] = tweens[static_cast<std::size_t>(i)].step(kDtMs);
        // Destroys the tweens but keeps the vector's capacity, so the next round's push_back calls
        // do not reallocate.
        tweens.clear();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_Burst10k_Tweeny)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- start cost
// Batches of 10k starts; cleaning up between batches is untimed. The handles are
// folded into a sink so that keeping them costs no memory traffic on either side.

void BM_StartTween_Ours(benchmark::State& state) {
    Runtime rt;
    TweenSystem& sys = *TweenSystem::Current();
    Tweens::Reserve(kBurst);
    std::uint32_t sink = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i)
            sink ^= StartFloat(&g_values[static_cast<std::size_t>(i)], 1.f).Slot();
        // Makes the compiler treat the folded handles as used, so the starts that produced them
        // cannot be dropped.
        benchmark::DoNotOptimize(sink);
        state.PauseTiming();
        // Without this cleanup live tweens would pile up past the reserved 10,000, and later
        // batches would time the growth. The zero time step removes entries without advancing
        // anything.
        Tweens::KillAll();
        sys.OnUpdate(0.f, 0.f);  // drops the killed entries
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_StartTween_Ours)->Unit(benchmark::kMicrosecond);

// Starting a sequence: the sequence object; its items are tweens started as above.
void BM_StartSequence_Ours(benchmark::State& state) {
    Runtime rt;
    TweenSystem& sys = *TweenSystem::Current();
    Tweens::Reserve(kBurst);
    std::uint32_t sink = 0;
    for (auto _ : state) {
        // These sequences stay empty, so the figure leaves out the cost of their items;
        // BM_BuildSequence_Ours covers a filled one.
        for (int i = 0; i < kBurst; ++i) sink ^= Tweens::NewSequence().Slot();
        benchmark::DoNotOptimize(sink);
        state.PauseTiming();
        Tweens::KillAll();
        sys.OnUpdate(0.f, 0.f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_StartSequence_Ours)->Unit(benchmark::kMicrosecond);

// A typical small sequence built whole: a move, a joined fade, and a callback at the end.
Sequence StartSequence(float* a, float* b, int* done) {
    Sequence s = Tweens::NewSequence();
    // Join starts the second tween together with the first, so they cover 0 to 0.5 s and 0 to 0.25
    // s, and the callback comes at 0.5 s. Both values and the counter must outlive the sequence.
    s.Append(StartFloat(a, 0.5f)).Join(StartFloat(b, 0.25f)).AppendCallback([done] { ++*done; });
    return s;
}

void BM_BuildSequence_Ours(benchmark::State& state) {
    Runtime rt;
    TweenSystem& sys = *TweenSystem::Current();
    // A built sequence takes four objects: itself, two tweens and a callback. A batch of 10,000
    // therefore needs 40,000.
    Tweens::Reserve(4 * kBurst);
    int done = 0;
    std::uint32_t sink = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) {
            float* p = &g_values[static_cast<std::size_t>(i)];
            // The second tween writes 10,000 places further on, so the batch uses values 0 to
            // 19,999 and no two of its tweens share one.
            sink ^= StartSequence(p, p + kBurst, &done).Slot();
        }
        benchmark::DoNotOptimize(sink);
        state.PauseTiming();
        Tweens::KillAll();
        sys.OnUpdate(0.f, 0.f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_BuildSequence_Ours)->Unit(benchmark::kMicrosecond);

// The peer figure for both our tween start and our sequence start. The 1000 ms duration matches
// the 1 s used in BM_StartTween_Ours.
void BM_CreateTween_Tweeny(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kBurst);
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i)
            tweens.push_back(TweenyFloat(g_values[static_cast<std::size_t>(i)], 1000));
        state.PauseTiming();
        tweens.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_CreateTween_Tweeny)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- results

std::map<std::string, double> g_ns;  // benchmark name -> ns per iteration

class Capture : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Skips aggregates such as means over repetitions. Times arrive in microseconds because
        // each benchmark here sets that unit, and the factor 1e3 turns them into nanoseconds; one
        // registered with another unit would be stored wrongly scaled.
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration) g_ns[r.benchmark_name()] = r.GetAdjustedRealTime() * 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
};

// Averages, not totals. The sequence figure covers a sequence together with its two tweens and its
// callback.
struct AllocFigures {
    double perTweenStart = 0, perSequenceStart = 0, perUpdateFrame = 0, perBurstFrame = 0;
};

// Steady state, counted outside the timed runs.
AllocFigures CountAllocations() {
    AllocFigures f;
    Runtime rt;
    TweenSystem& sys = *TweenSystem::Current();
    int done = 0;
    // Shakes, paths and loops of transforms in flight too, as in a game frame.
    std::vector<Vec3> path{{1.f, 2.f, 0.f}, {3.f, 0.f, 1.f}, {0.f, 0.f, 4.f}};
    // Loops of -1 repeat without end, so these 400 animations stay in flight through all the
    // counts below.
    for (int k = 0; k < 100; ++k) {
        Transform* t = GameObject::Create("busy")->transform();
        Tweens::ShakeRotation(t, 1.f, 90.f, 10, 90.f).SetLoops(-1);
        Tweens::PathLocal(t, path, 2.f).SetLoops(-1, LoopType::Yoyo);
        Tweens::Scale(t, 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo);
        Tweens::NewSequence(t)
            .Append(Tweens::PunchScale(t, Vec3(0.2f), 0.3f))
            .AppendInterval(0.2f)
            .AppendCallback([&done] { ++done; })
            .SetLoops(-1);
    }
    // One heavy frame: 10,000 tweens that end within it and 2,500 sequences that live about 30
    // frames, so some 75,000 sequences are in flight once the number settles.
    auto burstFrame = [&] {
        for (int i = 0; i < kBurst; ++i) StartFloat(&g_values[static_cast<std::size_t>(i)], 0.01f);
        for (int i = 0; i < kBurst / 4; ++i) {
            float* p = &g_values[static_cast<std::size_t>(i)];
            StartSequence(p, p + 1, &done);
        }
        rt.Step(kDt);
    };
    // Warm the pools: the sequences live 0.5 s, so the number in flight settles after 30 frames.
    for (int k = 0; k < 90; ++k) burstFrame();
    {
        bench::AllocScope scope;
        for (int k = 0; k < 50; ++k) burstFrame();
        f.perBurstFrame = static_cast<double>(scope.Count()) / 50.0;
    }
    {
        bench::AllocScope scope;
        // No update runs inside this scope, so only the starts are counted.
        for (int i = 0; i < kBurst; ++i) StartFloat(&g_values[static_cast<std::size_t>(i)], 0.01f);
        f.perTweenStart = static_cast<double>(scope.Count()) / kBurst;
    }
    // Lets the 0.01 s tweens just started finish and return to the pool before sequences are
    // counted.
    for (int k = 0; k < 3; ++k) sys.OnUpdate(kDt, kDt);
    {
        bench::AllocScope scope;
        for (int i = 0; i < kBurst / 4; ++i) {
            float* p = &g_values[static_cast<std::size_t>(i)];
            StartSequence(p, p + 1, &done);
        }
        f.perSequenceStart = static_cast<double>(scope.Count()) / (kBurst / 4);
    }
    for (int k = 0; k < 3; ++k) sys.OnUpdate(kDt, kDt);
    // Long-running tweens of several kinds updating frame after frame.
    for (int i = 0; i < 1000; ++i)
        StartFloat(&g_values[static_cast<std::size_t>(i)], 1e5f).SetLoops(-1, LoopType::Yoyo);
    // Sixty steps are one second, longer than the 0.5 s sequences started above. They have ended
    // by the time counting begins, which leaves the looping tweens.
    for (int k = 0; k < 60; ++k) rt.Step(kDt);
    {
        bench::AllocScope scope;
        for (int k = 0; k < 200; ++k) rt.Step(kDt);
        f.perUpdateFrame = static_cast<double>(scope.Count()) / 200.0;
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Runs before the benchmarks, and its Runtime is gone on return, so neither measurement sees
    // the other's tweens.
    const AllocFigures allocs = CountAllocations();
    Capture reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Looks names up exactly. A benchmark left out by a command-line filter has no entry and
    // yields 0.
    auto ns = [](const char* name) {
        auto it = g_ns.find(name);
        return it == g_ns.end() ? 0.0 : it->second;
    };
    // Above 1 means ours is faster: 900 us against 300 us gives 3. The guard turns a missing time
    // of ours into 0 instead of a division by zero.
    auto ratio = [](double peer, double ours) { return ours > 0.0 ? peer / ours : 0.0; };
    const double updOurs = ns("BM_Update100k_Ours"), updPeer = ns("BM_Update100k_Tweeny");
    const double burstOurs = ns("BM_Burst10k_Ours"), burstPeer = ns("BM_Burst10k_Tweeny");
    // The stored time is for a whole batch of 10,000, so 200,000 ns becomes 20 ns a start.
    const double startOurs = ns("BM_StartTween_Ours") / kBurst;
    const double seqOurs = ns("BM_StartSequence_Ours") / kBurst;
    const double buildOurs = ns("BM_BuildSequence_Ours") / kBurst;
    const double createPeer = ns("BM_CreateTween_Tweeny") / kBurst;

    std::printf("\nupdate 100k float tweens, one frame: ours %.1f us, tweeny %.1f us, tweeny/ours %.2fx\n",
                updOurs / 1e3, updPeer / 1e3, ratio(updPeer, updOurs));
    std::printf("start + run + recycle 10k per frame: ours %.1f us, tweeny %.1f us, tweeny/ours %.2fx\n",
                burstOurs / 1e3, burstPeer / 1e3, ratio(burstPeer, burstOurs));
    std::printf(
        "start one tween: ours %.1f ns; start one sequence: ours %.1f ns; create one tweeny tween: %.1f ns\n",
        startOurs, seqOurs, createPeer);
    std::printf("build a sequence of two tweens and a callback (four objects): ours %.1f ns\n", buildOurs);
    std::printf(
        "heap allocations: %.3f per tween start, %.3f per sequence built, %.3f per burst frame, "
        "%.3f per update frame\n",
        allocs.perTweenStart, allocs.perSequenceStart, allocs.perBurstFrame, allocs.perUpdateFrame);

    bench::Goal("tween_update_100k_speedup_vs_tweeny", ratio(updPeer, updOurs), ">= 3", "x");
    bench::Goal("tween_burst_10k_speedup_vs_tweeny", ratio(burstPeer, burstOurs), "> 1", "x");
    bench::Goal("tween_start_speedup_vs_tweeny_create", ratio(createPeer, startOurs), ">= 5", "x");
    bench::Goal("sequence_start_speedup_vs_tweeny_create", ratio(createPeer, seqOurs), ">= 5", "x");
    bench::Goal("tween_start_heap_allocations", allocs.perTweenStart, "0");
    bench::Goal("sequence_build_heap_allocations", allocs.perSequenceStart, "0");
    bench::Goal("tween_heap_allocations_per_frame", allocs.perUpdateFrame, "0");
    bench::Goal("tween_burst_heap_allocations_per_frame", allocs.perBurstFrame, "0");
    bench::PrintGoals();
    return 0;
}
