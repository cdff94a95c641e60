// Runtime core: behaviour updates, routine resumes and starts, event raises,
// and heap allocations of a steady-state frame. Peers run in this binary on
// the same data; main prints the figures, the ratios and the goal lines (the
// ratios timed side by side in alternating blocks, see Alternate).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/System.h"
#include "platform/scene/CancellationTokenSource.h"
#include "platform/scene/RoutineSystem.h"
#include "platform/scene/Wait.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;
// Also the size of the plain peer's vector, so main can divide both times by the same number.
constexpr int kBehaviours = 10000;
constexpr int kRoutines = 1000;
constexpr int kStartsPerFrame = 1000;

// Capture stores times without converting them, so every benchmark here has to be registered in
// nanoseconds.
std::map<std::string, double> g_ns;  // benchmark name -> ns per iteration

// ---------------------------------------------------------------- behaviours

class Spinner : public Behaviour {
public:
    float angle = 0.f;
    void Update() override { angle += 0.5f; }
};

// Peer: the same work as a plain vector of objects with a virtual Update.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
// Called through PlainBase pointers, so each update costs a virtual call, as a behaviour's does.
struct PlainSpinner final : PlainBase {
    float angle = 0.f;
    void Update() override { angle += 0.5f; }
};

// The step before the loop takes the first-frame work of 10,000 new objects out of the timing.
void BM_Update10kBehaviours(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < kBehaviours; ++i) GameObject::Create("b")->AddComponent<Spinner>();
    rt.Step(kDt);
    for (auto _ : state) rt.Step(kDt);
}
BENCHMARK(BM_Update10kBehaviours)->Unit(benchmark::kNanosecond);

void BM_Update10kPlainVirtual(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kBehaviours; ++i) items.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& p : items) p->Update();
        // Makes the compiler treat the angles as read, so it cannot drop or merge the additions.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Update10kPlainVirtual)->Unit(benchmark::kNanosecond);

// ---------------------------------------------------------------- one-frame waits

int g_work = 0;

// Each routine keeps its own count in its frame and adds it to the total.
Task EveryFrame() {
    // Lives in the coroutine's frame across the waits. Only odd counts add to g_work: ticks 1, 2
    // and 3 add 1, 0 and 1. The loop ends when a wait returns false.
    int ticks = 0;
    while (co_await NextFrame()) g_work += ++ticks & 1;
}

// Peer: a std::function timer queue in its own system at the routines' place
// in the frame, each callback doing the same work and rescheduling itself.
class TimerQueue : public System {
public:
    // dueFrame is an absolute frame number, not a countdown, so waiting timers need no update each
    // frame.
    struct Timer {
        std::uint64_t dueFrame;
        std::function<void()> fn;
    };
    int Order() const override { return 0; }
    // Counts from the current frame_. After(1) before the first update is due in frame 1, the
    // number the first OnUpdate reaches.
    void After(std::uint64_t frames, std::function<void()> fn) {
        timers_.push_back({frame_ + frames, std::move(fn)});
    }
    void OnUpdate(float, float) override {
        ++frame_;
        // Empties timers_ before the walk, so pushing a timer back cannot move the elements being
        // iterated over.
        scratch_.swap(timers_);
        for (Timer& t : scratch_) {
            if (t.dueFrame <= frame_) {
                t.fn();
                // Every timer that fires is queued again for the next frame, so a callback repeats
                // without calling After: one fired in frame 5 is due in frame 6. The function is
                // moved only after its call.
                timers_.push_back({frame_ + 1, std::move(t.fn)});
            } else {
                timers_.push_back(std::move(t));
            }
        }
        // Clearing keeps the capacity. The two vectors trade places each frame, so once both have
        // grown the queue needs no new storage.
        scratch_.clear();
    }

private:
    std::uint64_t frame_ = 0;
    std::vector<Timer> timers_, scratch_;
};

// The first step is left out of the timing, so the loop measures routines that are already
// waiting. One iteration resumes all 1,000 of them.
void BM_Resume1kRoutines(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < kRoutines; ++i) EveryFrame().Forget();
    rt.Step(kDt);
    for (auto _ : state) rt.Step(kDt);
}
BENCHMARK(BM_Resume1kRoutines)->Unit(benchmark::kNanosecond);

void BM_Resume1kTimerQueue(benchmark::State& state) {
    Runtime rt;
    TimerQueue& q = rt.AddSystem<TimerQueue>();
    // Each timer keeps its own count in its own heap object, as each routine does in its frame.
    std::vector<std::unique_ptr<int>> counts;
    // The callbacks hold bare pointers into counts, so counts has to live until the last step. A
    // unique_ptr could not be captured itself, because std::function needs a callable that can be
    // copied.
    for (int i = 0; i < kRoutines; ++i) {
        counts.push_back(std::make_unique<int>(0));
        q.After(1, [ticks = counts.back().get()] { g_work += ++*ticks & 1; });
    }
    rt.Step(kDt);
    for (auto _ : state) rt.Step(kDt);
}
BENCHMARK(BM_Resume1kTimerQueue)->Unit(benchmark::kNanosecond);

// ---------------------------------------------------------------- starting routines

Task ShortLived(int& n) {
    co_await NextFrame();
    ++n;
}

// Per iteration: one frame in which 1,000 routines start (and the 1,000 of the
// frame before end).
void BM_Start1kRoutinesPerFrame(benchmark::State& state) {
    Runtime rt;
    // The behaviour the routines are bound to. Its own Update also runs in each step, a small
    // constant next to 1,000 routines.
    auto* host = GameObject::Create("host")->AddComponent<Spinner>();
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kStartsPerFrame; ++i) host->StartRoutine(ShortLived(n));
        rt.Step(kDt);
    }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_Start1kRoutinesPerFrame)->Unit(benchmark::kNanosecond);

// ---------------------------------------------------------------- events

struct Listener {
    int total = 0;
    void OnHit(int v) { total += v; }
};

void BM_EventRaise8(benchmark::State& state) {
    // Sized once and not resized afterwards, so the listener addresses handed to the event stay
    // valid.
    std::vector<Listener> ls(8);
    Event<int> e;
    // The method is a template argument, so it is known at compile time.
    for (auto& l : ls) e.Add<&Listener::OnHit>(&l);
    int v = 0;
    for (auto _ : state) {
        // A new value each time keeps the raises from being identical work that could be folded
        // together.
        e.Raise(++v);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(ls[7].total);
}
BENCHMARK(BM_EventRaise8)->Unit(benchmark::kNanosecond);

// The same handlers added with the method given at run time.
void BM_EventRaise8RuntimeMethod(benchmark::State& state) {
    std::vector<Listener> ls(8);
    Event<int> e;
    // Here the method is passed as an ordinary member pointer value, the only difference from
    // BM_EventRaise8.
    for (auto& l : ls) e.Add(&l, &Listener::OnHit);
    int v = 0;
    for (auto _ : state) {
        e.Raise(++v);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(ls[7].total);
}
BENCHMARK(BM_EventRaise8RuntimeMethod)->Unit(benchmark::kNanosecond);

// The peer for the two event benchmarks: the same eight listeners, called through a bare vector of
// std::function.
void BM_RawLoop8Callbacks(benchmark::State& state) {
    std::vector<Listener> ls(8);
    std::vector<std::function<void(int)>> callbacks;
    for (auto& l : ls) callbacks.emplace_back([p = &l](int x) { p->OnHit(x); });
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (auto& c : callbacks) c(v);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(ls[7].total);
}
BENCHMARK(BM_RawLoop8Callbacks)->Unit(benchmark::kNanosecond);

class Capture : public benchmark::ConsoleReporter {
public:
    // Only plain iteration runs are kept. Aggregates such as a mean or deviation over repetitions
    // still reach the console but not g_ns.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration) g_ns[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

// ---------------------------------------------------------------- allocations, counted outside timed runs

class Busy : public Behaviour {
public:
    int ticks = 0;
    int calls = 0;
    void Update() override { ++ticks; }
    // The target of InvokeRepeating in CountAllocations.
    void Tick() { ++calls; }
};

// Goes round four kinds of wait, so the allocation count covers time, frame, end-of-frame and
// fixed-step waiting. A wait that returns false ends the routine.
Task Patrol(CancellationToken ct) {
    [[maybe_unused]] int step = 0;  // keeps g++ 12.2 from miscompiling the conditions below (Task.h)
    for (;;) {
        if (!co_await Seconds(0.1, ct)) co_return;
        if (!co_await Frames(2, ct)) co_return;
        if (!co_await EndOfFrame(ct)) co_return;
        if (!co_await NextFixedStep(ct)) co_return;
    }
}

// perFrame is for a steady scene, perStart for each routine started.
struct AllocFigures {
    double perFrame = 0;
    double perStart = 0;
};

// Measures two scenes, each in its own block, so the first runtime is gone before the second is
// made.
AllocFigures CountAllocations() {
    AllocFigures f;
    {
        Runtime rt;
        CancellationTokenSource cts;
        std::vector<Busy*> busy;
        for (int i = 0; i < kRoutines; ++i) {
            auto* b = GameObject::Create("busy")->AddComponent<Busy>();
            busy.push_back(b);
            // Even numbers start a routine bound to their behaviour and odd ones an unbound one,
            // 500 of each.
            if (i % 2 == 0)
                b->StartRoutine(Patrol(cts.Token()));
            else
                Patrol(cts.Token()).Forget();
            // Every tenth behaviour, 100 in all, also gets a repeating call. Its 0.05 s interval
            // is three frames of 1/60 s.
            if (i % 10 == 0) b->InvokeRepeating(&Busy::Tick, 0.f, 0.05f);
        }
        for (int i = 0; i < 120; ++i) rt.Step(kDt);  // warm up every list
        const int frames = 600;
        // Starts after the 120 warm-up frames, two seconds of game time, in which each routine has
        // been through its 0.1 s wait many times. 60 allocations over the 600 frames would give
        // 0.1.
        bench::AllocScope scope;
        for (int i = 0; i < frames; ++i) rt.Step(kDt);
        f.perFrame = static_cast<double>(scope.Count()) / frames;
    }
    {
        Runtime rt;
        auto* host = GameObject::Create("host")->AddComponent<Spinner>();
        int n = 0;
        // Three rounds first, because each later frame holds both the routines just started and
        // those of the frame before. Storage must have grown to fit both before counting begins.
        for (int w = 0; w < 3; ++w) {
            for (int i = 0; i < kStartsPerFrame; ++i) host->StartRoutine(ShortLived(n));
            rt.Step(kDt);
        }
        const int frames = 50;
        bench::AllocScope scope;
        for (int w = 0; w < frames; ++w) {
            for (int i = 0; i < kStartsPerFrame; ++i) host->StartRoutine(ShortLived(n));
            rt.Step(kDt);
        }
        // Divides by all 50,000 starts, so 25 allocations would show as 0.0005.
        f.perStart = static_cast<double>(scope.Count()) / (frames * kStartsPerFrame);
    }
    return f;
}

// ---------------------------------------------------------------- peers timed side by side

// Ratios come from blocks of each peer timed in turn within this process, the
// best block of each side counting: on a shared machine that cancels most of
// what other programs do to either side.
template <typename F>
double BlockNs(F& f, int iterations) {
    // steady_clock cannot be set back, so the difference is never negative. The result is the mean
    // of one block: 200 calls in 2 ms give 10,000 ns each.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) f();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / iterations;
}

// Nanoseconds for one call of each side, until a caller divides them further.
struct Pair {
    double ours = 0, peer = 0;
};

// Takes the callables as template types, so neither side pays for a std::function wrapper around
// the timed work.
template <typename A, typename B>
Pair Alternate(A ours, B peer, int iterations, int blocks = 60) {
    // Starts far above any real time, so the first block always replaces it.
    Pair best{1e30, 1e30};
    for (int k = 0; k < blocks; ++k) {
        // Each side keeps its own lowest block, which may come from different rounds: blocks of
        // 12, 10 and 15 ns leave 10.
        best.ours = std::min(best.ours, BlockNs(ours, iterations));
        best.peer = std::min(best.peer, BlockNs(peer, iterations));
    }
    return best;
}

// Both peers live at once; neither touches the "current runtime" while stepping.
Pair ResumePair() {
    Runtime routines;
    // Started before the second Runtime exists, since the call does not say which runtime it
    // belongs to.
    for (int i = 0; i < kRoutines; ++i) EveryFrame().Forget();
    Runtime timers;
    TimerQueue& q = timers.AddSystem<TimerQueue>();
    std::vector<std::unique_ptr<int>> counts;
    for (int i = 0; i < kRoutines; ++i) {
        counts.push_back(std::make_unique<int>(0));
        q.After(1, [ticks = counts.back().get()] { g_work += ++*ticks & 1; });
    }
    routines.Step(kDt);
    timers.Step(kDt);
    // 60 blocks of 200 steps, so each side steps 12,000 frames. The divisions below turn a frame's
    // time into the time of one routine or timer: 12,000 ns becomes 12 ns.
    Pair p = Alternate([&] { routines.Step(kDt); }, [&] { timers.Step(kDt); }, 200);
    p.ours /= kRoutines;
    p.peer /= kRoutines;
    return p;
}

// The flag picks the form of Add at compile time, so both variants share the rest of the code and
// have the same peer.
template <bool kRuntimeForm>
Pair RaisePair() {
    // Separate listeners for the two sides, so neither writes to the other's totals.
    std::vector<Listener> a(8), b(8);
    Event<int> e;
    for (auto& l : a) {
        if constexpr (kRuntimeForm)
            e.Add(&l, &Listener::OnHit);
        else
            e.Add<&Listener::OnHit>(&l);
    }
    std::vector<std::function<void(int)>> callbacks;
    for (auto& l : b) callbacks.emplace_back([p = &l](int x) { p->OnHit(x); });
    int v = 0;
    Pair p = Alternate(
        [&] {
            e.Raise(++v);
            benchmark::ClobberMemory();
        },
        [&] {
            ++v;
            for (auto& c : callbacks) c(v);
            benchmark::ClobberMemory();
        },
        20000);
    // Uses a result from both sides, so neither loop counts as dead code.
    benchmark::DoNotOptimize(a[7].total + b[7].total);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Counted before any benchmark has run, in runtimes of its own.
    const AllocFigures allocs = CountAllocations();
    Capture reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Gives 0 for a benchmark that did not run, and ratio below returns 0 instead of dividing by
    // it.
    auto ns = [](const char* name) {
        auto it = g_ns.find(name);
        return it == g_ns.end() ? 0.0 : it->second;
    };
    auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
    const double perBehaviour = ns("BM_Update10kBehaviours") / kBehaviours;
    const double perPlain = ns("BM_Update10kPlainVirtual") / kBehaviours;
    // The ratios use these alternating blocks rather than g_ns, whose benchmarks ran one after
    // another.
    const Pair resume = ResumePair();
    const double perResume = resume.ours, perTimer = resume.peer;
    const double perStart = ns("BM_Start1kRoutinesPerFrame") / kStartsPerFrame;
    // Each form of raise is timed against its own raw loop, so each ratio compares figures taken
    // in the same stretch of time.
    const Pair raisePair = RaisePair<false>(), raiseRuntimePair = RaisePair<true>();
    const double raise = raisePair.ours, raw = raisePair.peer;
    const double raiseRuntime = raiseRuntimePair.ours, rawForRuntime = raiseRuntimePair.peer;

    std::printf("\nupdate per behaviour, 10,000 in one scene: %.2f ns (plain virtual loop %.2f ns, %.2fx)\n",
                perBehaviour, perPlain, ratio(perBehaviour, perPlain));
    std::printf(
        "resume of a routine waiting one frame: %.2f ns; std::function timer queue: %.2f ns; routine/queue "
        "%.2fx\n",
        perResume, perTimer, ratio(perResume, perTimer));
    std::printf(
        "start of a bound routine (incl. its later resume and end): %.2f ns, %.3f heap allocations per "
        "start\n",
        perStart, allocs.perStart);
    // Prints the raw loop time of the first pair only; the second ratio is still taken against
    // rawForRuntime.
    std::printf(
        "raise with 8 handlers: %.2f ns (Add<&T::M>), %.2f ns (Add(obj, &T::M)); raw loop over 8 "
        "std::function "
        "callbacks: %.2f ns; %.2fx and %.2fx\n",
        raise, raiseRuntime, raw, ratio(raise, raw), ratio(raiseRuntime, rawForRuntime));
    std::printf(
        "heap allocations per steady frame, 1,000 behaviours + 1,000 routines + 100 repeating calls: %.3f\n",
        allocs.perFrame);

    bench::Goal("update_ns_per_behaviour_10k", perBehaviour, "<= 10", " ns");
    // A ratio of 1.0 means a routine resumes in the same time as a queued std::function; below
    // that it is faster.
    bench::Goal("routine_resume_vs_function_timer_queue", ratio(perResume, perTimer), "<= 1.0", "x");
    bench::Goal("routine_start_heap_allocations", allocs.perStart, "0");
    bench::Goal("event_raise_8_vs_raw_loop", ratio(raise, raw), "<= 1.5", "x");
    bench::Goal("steady_frame_heap_allocations_1k_routines_1k_behaviours", allocs.perFrame, "0");
    bench::PrintGoals();
    return 0;
}
