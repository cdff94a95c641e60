/*
 * Checks coroutine routines: the frame and phase in which each wait resumes, what ends a routine
 * early, and the delayed calls made with Invoke. A routine is either bound to a behaviour by
 * StartRoutine, and then ends when its object is deactivated or destroyed, or set free by Forget,
 * and then runs until it finishes, its token is cancelled or the runtime goes. The host's hooks
 * and many of the routines write to one shared log, so their relative order can be read from it.
 * Frames are stepped by hand at 60 per second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/System.h"
#include "platform/scene/CancellationTokenSource.h"
#include "platform/scene/RoutineSystem.h"
#include "platform/scene/Time.h"
#include "platform/scene/Wait.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// Appends to a log when it goes out of scope: shows a frame was really freed.
struct Guard {
    // Not owned; the vector must outlive the coroutine frame that holds the guard.
    std::vector<std::string>* log;
    std::string text;
    // Also runs when a suspended coroutine is destroyed without being resumed, which is how the
    // tests see that a stopped routine gave up its locals.
    ~Guard() { log->push_back(text); }
};

class Host : public Behaviour {
public:
    // Must be set right after AddComponent: the hooks below write through it without a check as
    // soon as a frame is stepped.
    std::vector<std::string>* log = nullptr;
    int calls = 0;
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    void Tick() { ++calls; }
    void Other() { log->push_back("Other"); }
};

class Routines : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
        host->log = &log;
    }
    // Frames of the routine system's frame counter, for "resumed in frame n" checks.
    std::string At(const char* what) { return std::string(what) + "@" + std::to_string(Time::frameCount()); }

    Host* host = nullptr;
    std::vector<std::string> log;
};

TEST_F(Routines, TimeAndFrameWaitsEndOnTheExpectedFrame) {
    struct Case {
        const char* name;
        // A factory and not a ready wait, so that the wait is made inside the routine, after the
        // case's own runtime and time scale are in place.
        std::function<Wait()> wait;
        float timeScale;
        std::uint64_t frame;  // frame in which the routine resumes (started before frame 1)
    };
    const Case cases[] = {
        {"1 s at 60 Hz", [] { return Seconds(1.0); }, 1.f, 60},
        {"zero seconds is the next frame", [] { return Seconds(0.0); }, 1.f, 1},
        {"negative seconds is the next frame", [] { return Seconds(-3.0); }, 1.f, 1},
        {"250 ms", [] { return Milliseconds(250); }, 1.f, 15},
        {"scaled time runs at half speed", [] { return Seconds(1.0); }, 0.5f, 120},
        {"unscaled time ignores the scale", [] { return UnscaledSeconds(1.0); }, 0.f, 60},
        {"unscaled milliseconds", [] { return UnscaledMilliseconds(500); }, 0.25f, 30},
        {"next frame with a token", [] { return NextFrame(CancellationToken{}); }, 1.f, 1},
        {"three frames", [] { return Frames(3); }, 1.f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime starts the frame count again, so the expected frame can be read as a plain
        // count. The fixture's host went with the old runtime and is not used here.
        runtime_ = std::make_unique<Runtime>();
        Time::SetTimeScale(c.timeScale);
        // Zero means not resumed yet, which works because the first stepped frame is number 1.
        std::uint64_t resumedAt = 0;
        bool result = false;
        // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in
        // the coroutine frame, while captures would stay in the lambda object, which is gone at
        // the end of this statement. The references point to locals that outlive the wait.
        [](std::function<Wait()> w, std::uint64_t& at, bool& r) -> Task {
            r = co_await w();
            at = Time::frameCount();
        }(c.wait, resumedAt, result)
                                                                       .Forget();
        // The limit of 200 lies above the longest case, 120 frames for one second at half speed,
        // so a wait that never ends fails the check below instead of hanging the test.
        for (int i = 0; i < 200 && resumedAt == 0; ++i) StepFrames(1);
        EXPECT_EQ(resumedAt, c.frame);
        EXPECT_TRUE(result);
    }
}

TEST_F(Routines, FramesZeroAndAHoldingPredicateDoNotSuspend) {
    int stage = 0;
    [](int& s) -> Task {
        co_await Frames(0);
        s = 1;
        co_await Until([] { return true; });
        s = 2;
    }(stage)
                      .Forget();
    // No frame has been stepped, so both waits must have let the routine run straight through.
    EXPECT_EQ(stage, 2);
}

TEST_F(Routines, UntilResumesInTheFirstFrameThePredicateHolds) {
    bool open = false;
    std::uint64_t at = 0;
    [](bool& o, std::uint64_t& a) -> Task {
        co_await Until([&o] { return o; });
        a = Time::frameCount();
    }(open, at)
                                         .Forget();
    StepFrames(5);
    EXPECT_EQ(at, 0u);
    open = true;
    StepFrames(1);
    // The predicate fails in frames 1 to 5 and holds when it is tested in frame 6.
    EXPECT_EQ(at, 6u);
}

TEST_F(Routines, EachWaitResumesInItsPhaseOfTheFrame) {
    StepFrames(1);  // host started
    log.clear();
    auto probe = [](std::vector<std::string>& l) -> Task {
        co_await NextFixedStep();
        l.push_back("fixed wait");
        // Begun in the fixed phase of frame 2, so it does not end with that frame's Update. It
        // resumes in frame 3, between Update and LateUpdate, and the EndOfFrame wait that follows
        // still ends in frame 3.
        co_await NextFrame();
        l.push_back("frame wait");
        co_await EndOfFrame();
        l.push_back("end of frame");
    };
    probe(log).Forget();
    StepFrames(2);  // frames 1, 2 and 3 end at 1/60, 2/60, 3/60 s: fixed steps in frames 2 and 3
    std::vector<std::string> want = {"FixedUpdate", "fixed wait", "Update",     "LateUpdate",  // frame 2
                                     "FixedUpdate", "Update",     "frame wait", "LateUpdate",
                                     "end of frame"};  // frame 3
    EXPECT_EQ(log, want);
}

// Starts a routine from the input phase, before the routines' own frame work.
class EarlyStarter : public System {
public:
    int Order() const override { return -100; }
    std::function<void()> action;
    void OnBeginFrame(float) override {
        // The exchange empties the member before the call, so the action runs in one frame only,
        // and it would survive setting a new action from inside.
        if (action) std::exchange(action, nullptr)();
    }
};

TEST_F(Routines, YieldBegunAnywhereInAFrameResumesInTheNextFrame) {
    auto& early = runtime().AddSystem<EarlyStarter>();
    std::vector<std::uint64_t> resumed;
    auto yieldOnce = [](std::vector<std::uint64_t>& r) -> Task {
        co_await NextFrame();
        r.push_back(Time::frameCount());
    };
    StepFrames(1);
    early.action = [&] { yieldOnce(resumed).Forget(); };  // begins in frame 2, before the routines' tick
    host->StartRoutine(yieldOnce(resumed));               // begins between frames 1 and 2
    StepFrames(3);
    // The host's routine was begun before frame 2 and resumes in it. The other begins during frame
    // 2, ahead of the routines' tick, and must not be picked up by that same tick, so it resumes
    // in frame 3.
    EXPECT_EQ(resumed, (std::vector<std::uint64_t>{2, 3}));
}

TEST_F(Routines, CancelledWaitYieldsFalseAndTheRoutineDecidesWhatFollows) {
    CancellationTokenSource cts;
    std::vector<std::string> steps;
    [](CancellationToken ct, std::vector<std::string>& s) -> Task {
        // Cancelling does not unwind the routine. The wait returns false and the body goes on, so
        // it can tidy up before it returns.
        if (!co_await Seconds(10.0, ct)) {
            s.push_back("clean-up");
            co_return;
        }
        s.push_back("finished");
    }(cts.Token(), steps)
                                                                 .Forget();
    StepFrames(3);
    EXPECT_TRUE(steps.empty());
    cts.Cancel();
    StepFrames(1);
    EXPECT_EQ(steps, std::vector<std::string>{"clean-up"});
}

TEST_F(Routines, EveryKindOfWaitReportsCancellation) {
    const std::function<Wait(CancellationToken)> waits[] = {
        [](CancellationToken t) { return Seconds(5, t); },
        [](CancellationToken t) { return UnscaledSeconds(5, t); },
        [](CancellationToken t) { return Frames(100, t); },
        [](CancellationToken t) { return NextFixedStep(t); },
        [](CancellationToken t) { return EndOfFrame(t); },
    };
    Time::SetTimeScale(0.f);  // no fixed steps: a cancelled fixed wait must still end
    for (const auto& w : waits) {
        CancellationTokenSource cts;
        // Starts at -1 to tell a routine that never resumed from one that resumed with false (0)
        // or true (1).
        int result = -1;
        [](std::function<Wait(CancellationToken)> make, CancellationToken t,
           int& r) -> Task { r = co_await make(t) ? 1 : 0; }(w, cts.Token(), result).Forget();
        cts.Cancel();
        StepFrames(1);
        EXPECT_EQ(result, 0);
    }
    // Until is checked on its own, with a predicate that never holds, so that cancelling is the
    // one way for the wait to end.
    CancellationTokenSource cts;
    int result = -1;
    [](CancellationToken t,
       int& r) -> Task { r = co_await Until([] { return false; }, t) ? 1 : 0; }(cts.Token(), result).Forget();
    cts.Cancel();
    StepFrames(1);
    EXPECT_EQ(result, 0);
}

TEST_F(Routines, AlreadyCancelledTokenYieldsFalseWithoutSuspending) {
    CancellationTokenSource cts;
    cts.Cancel();
    bool result = true;
    bool done = false;
    [](CancellationToken t, bool& r, bool& d) -> Task {
        r = co_await NextFrame(t);
        d = true;
    }(cts.Token(), result, done)
                                                     .Forget();
    // Checked without stepping a frame: the wait gave its answer at once. The result starts as
    // true, so false must have come from the wait.
    EXPECT_TRUE(done);
    EXPECT_FALSE(result);
}

TEST_F(Routines, BoundRoutineEndsWhenItsObjectIsDeactivatedButNotWhenOnlyDisabled) {
    int ticks = 0;
    auto counter = [](int& t, std::vector<std::string>& l) -> Task {
        Guard g{&l, "freed"};
        while (co_await NextFrame()) ++t;
    };
    Routine r = host->StartRoutine(counter(ticks, log));
    StepFrames(2);
    EXPECT_EQ(ticks, 2);
    // Disabling the component leaves its routines running; the count still goes from 2 to 3.
    host->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(r.IsRunning());
    log.clear();
    // The coroutine frame is freed inside SetActive, so the guard's line is in the log before the
    // call returns.
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(log, std::vector<std::string>{"freed"});
    // Reactivating does not bring the routine back: ticks stays at 3 and a new StartRoutine would
    // be needed.
    host->gameObject()->SetActive(true);
    StepFrames(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(Routines, BoundRoutineEndsWithItsParentsDeactivationAndWithDestruction) {
    auto* child = GameObject::Create("child", host->transform())->AddComponent<Host>();
    child->log = &log;
    auto forever = [](std::vector<std::string>& l, const char* name) -> Task {
        Guard g{&l, name};
        while (true) co_await NextFrame();
    };
    child->StartRoutine(forever(log, "child routine"));
    host->StartRoutine(forever(log, "host routine"));
    StepFrames(1);
    log.clear();
    host->gameObject()->SetActive(false);
    // Routines end in the same order as objects are disabled, the parent's before the child's.
    EXPECT_EQ(log, (std::vector<std::string>{"host routine", "child routine"}));

    host->gameObject()->SetActive(true);
    log.clear();
    Routine r = child->StartRoutine(forever(log, "destroyed with the object"));
    Destroy(child->gameObject());
    EXPECT_TRUE(r.IsRunning());  // destruction is deferred to the end of the frame
    StepFrames(1);
    EXPECT_FALSE(r.IsRunning());
    // Searched for and not compared whole, because the stepped frame also logs the hosts' own
    // hooks.
    EXPECT_NE(std::find(log.begin(), log.end(), "destroyed with the object"), log.end());
}

TEST_F(Routines, DestroyingOnlyTheComponentStopsItsRoutines) {
    // A second component on the same object. The object stays active, so neither its deactivation
    // nor its destruction can be what stops the routine.
    auto* extra = host->gameObject()->AddComponent<Host>();
    extra->log = &log;
    extra->SetEnabled(false);  // no OnDisable will come: destruction alone must stop it
    Routine r = extra->StartRoutine([]() -> Task {
        while (true) co_await NextFrame();
    }());
    ASSERT_TRUE(r.IsRunning());
    Destroy(extra);
    StepFrames(1);
    EXPECT_FALSE(r.IsRunning());
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    host->gameObject()->SetActive(false);
    bool ran = false;
    Routine r = host->StartRoutine([](bool& b) -> Task {
        b = true;
        co_return;
    }(ran));
    // The coroutine was called to make the argument, yet its body did not run: a task waits until
    // it is started, and the refused start never does so.
    EXPECT_FALSE(ran);
    EXPECT_FALSE(r.IsRunning());
    ASSERT_EQ(warnings.size(), 1u);
    // The warning names the object, so the refused start can be traced.
    EXPECT_NE(warnings[0].find("host"), std::string::npos);
}

TEST_F(Routines, FreeRoutineOutlivesObjectsAndSceneLoads) {
    runtime().Scenes().Register("Next", [](Scene&) {});
    int ticks = 0;
    CancellationTokenSource cts;
    [](CancellationToken ct, int& t) -> Task {
        while (co_await NextFrame(ct)) ++t;
    }(cts.Token(), ticks)
                                            .Forget();
    Destroy(host->gameObject());
    runtime().Scenes().LoadScene("Next");
    // The host's destruction and the scene change both fall within these frames, and the routine
    // still ticks in all three.
    StepFrames(3);
    EXPECT_EQ(ticks, 3);
    cts.Cancel();
    StepFrames(2);
    EXPECT_EQ(ticks, 3);
    // The loop ended when its wait returned false, and the system keeps no entry for the finished
    // routine.
    EXPECT_EQ(runtime().GetSystem<RoutineSystem>()->RunningCount(), 0u);
}

Task Child(std::vector<std::string>& l, int frames) {
    Guard g{&l, "child freed"};
    l.push_back("child starts");
    co_await Frames(frames);
    l.push_back("child ends");
}

TEST_F(Routines, NestedTaskRunsInsideItsCallerAndIsStoppedWithIt) {
    auto parent = [](std::vector<std::string>& l) -> Task {
        Guard g{&l, "parent freed"};
        l.push_back("parent starts");
        // Awaiting a task runs it as part of this routine. The child starts at once, and when it
        // ends in frame 2 the parent goes on in that same frame, without losing one.
        co_await Child(l, 2);
        l.push_back("parent resumes@" + std::to_string(Time::frameCount()));
        co_await Child(l, 100);
        l.push_back("never");
    };
    Routine r = host->StartRoutine(parent(log));
    StepFrames(3);
    std::vector<std::string> want = {"parent starts", "child starts",     "child ends",
                                     "child freed",   "parent resumes@2", "child starts"};
    // Takes out the host's hook lines, leaving those of the two coroutines.
    std::erase_if(
        log, [](const std::string& s) { return s == "Update" || s == "LateUpdate" || s == "FixedUpdate"; });
    EXPECT_EQ(log, want);
    log.clear();
    host->StopRoutine(r);
    // Stopping the outer routine frees the waiting inner one first, so the child never outlives
    // locals of its parent that it may refer to.
    EXPECT_EQ(log, (std::vector<std::string>{"child freed", "parent freed"}));
    EXPECT_FALSE(r.IsRunning());
}

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectRunsNoFurtherThanItsNextWait) {
    auto self = [](Host& h, std::vector<std::string>& l) -> Task {
        co_await NextFrame();
        // The routine is running at this moment, so its frame cannot be freed yet. The current
        // step goes on to the next wait, and there the routine ends.
        h.gameObject()->SetActive(false);
        l.push_back("still in the same step");
        co_await NextFrame();
        l.push_back("never");
    };
    Routine r = host->StartRoutine(self(*host, log));
    StepFrames(3);
    EXPECT_NE(std::find(log.begin(), log.end(), "still in the same step"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "never"), log.end());
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(runtime().GetSystem<RoutineSystem>()->RunningCount(), 0u);
}

TEST_F(Routines, StopAllRoutinesFromInsideOneOfThem) {
    int other = 0;
    host->StartRoutine([](int& o) -> Task {
        while (co_await NextFrame()) ++o;
    }(other));
    host->StartRoutine([](Host& h) -> Task {
        co_await NextFrame();
        h.StopAllRoutines();
        co_await NextFrame();
        ADD_FAILURE() << "a stopped routine resumed";
    }(*host));
    StepFrames(4);
    // Allows 0 or 1: the counting routine may or may not have had its turn in frame 1 before the
    // other stopped them all. Later frames must add nothing.
    EXPECT_LE(other, 1);
    EXPECT_EQ(runtime().GetSystem<RoutineSystem>()->RunningCount(), 0u);
}

TEST_F(Routines, DelayedAndRepeatingCalls) {
    host->Invoke(&Host::Other, 0.5f);
    host->InvokeRepeating(&Host::Tick, 0.f, 0.25f);
    EXPECT_TRUE(host->IsInvoking(&Host::Other));
    EXPECT_TRUE(host->IsInvoking());
    StepSeconds(1.0);  // 60 frames
    EXPECT_EQ(std::count(log.begin(), log.end(), "Other"), 1);
    // A single delayed call is forgotten once it has run.
    EXPECT_FALSE(host->IsInvoking(&Host::Other));
    EXPECT_EQ(host->calls, 5);  // at 0, 0.25, 0.5, 0.75, 1.0
    host->CancelInvoke(&Host::Tick);
    host->CancelInvoke(&Host::Tick);  // cancelling what is not there does nothing
    StepSeconds(1.0);
    EXPECT_EQ(host->calls, 5);
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(Routines, RepeatingCallFasterThanTheFrameRunsOncePerFrame) {
    // The period of 0.01 s is shorter than a frame of about 0.0167 s. By the clock about 16 calls
    // would fit into ten frames, but a call runs at most once in a frame.
    host->InvokeRepeating(&Host::Tick, 0.f, 0.01f);
    StepFrames(10);
    EXPECT_EQ(host->calls, 10);
}

// A hitch runs a repeating call once, late; the next comes a period after it,
// not in a burst of the missed ones.
TEST_F(Routines, RepeatingCallAfterALongFrameHasNoBacklog) {
    host->InvokeRepeating(&Host::Tick, 0.f, 0.1f);
    StepSeconds(1.0);
    // Read from the host, so the checks below count from here and not from an exact total after
    // one second.
    const int before = host->calls;
    runtime().Step(1.0);  // game time advances by the longest frame allowed
    EXPECT_EQ(host->calls, before + 1);
    StepFrames(5);  // 0.083 s
    EXPECT_EQ(host->calls, before + 1);
    // Seven frames after the late call make about 0.117 s, which is past the period of 0.1 s, so
    // one more call is due.
    StepFrames(2);
    EXPECT_EQ(host->calls, before + 2);
    StepSeconds(1.0);
    // Two calls since the hitch plus about ten in one second. The margin of one covers a call that
    // falls on the edge of a frame.
    EXPECT_NEAR(host->calls, before + 12, 1);
}

TEST_F(Routines, DelayedCallsSurviveDeactivationAndEndWithTheTarget) {
    // A period of zero means one call a frame. Unlike a bound routine, the calls go on while the
    // object is inactive, so two frames before and two after give 4.
    host->InvokeRepeating(&Host::Tick, 0.f, 0.f);
    StepFrames(2);
    host->gameObject()->SetActive(false);
    StepFrames(2);
    EXPECT_EQ(host->calls, 4);
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking());

    auto* other = GameObject::Create("other")->AddComponent<Host>();
    other->log = &log;
    other->InvokeRepeating(&Host::Tick, 0.f, 0.f);
    StepFrames(1);
    Destroy(other->gameObject());
    StepFrames(3);  // would be a use after free if the call outlived its target
    EXPECT_EQ(runtime().GetSystem<RoutineSystem>()->IsInvoking(*host), false);
}

TEST_F(Routines, CancellingAllCallsOfTheTargetFromInsideACall) {
    struct SelfCancel : Behaviour {
        int n = 0;
        void Fire() {
            ++n;
            // Runs while the system is working through the calls that are due. The repeating and
            // the single call fall in the same frame, so whichever fires first must also stop the
            // other, which leaves n at 1.
            CancelInvoke();
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<SelfCancel>();
    s->InvokeRepeating(&SelfCancel::Fire, 0.f, 0.f);
    s->Invoke(&SelfCancel::Fire, 0.f);
    StepFrames(3);
    EXPECT_EQ(s->n, 1);
}

TEST_F(Routines, RuntimeShutdownFreesEveryRoutine) {
    std::vector<std::string> l;
    [](std::vector<std::string>& v) -> Task {
        Guard g{&v, "free freed"};
        co_await Seconds(100.0);
    }(l)
                                           .Forget();
    host->StartRoutine([](std::vector<std::string>& v) -> Task {
        Guard g{&v, "bound freed"};
        co_await Seconds(100.0);
    }(l));
    // Both routines are waiting 100 s ahead and no frame is stepped, so the two guard lines can
    // come only from the runtime freeing their frames.
    runtime_.reset();
    EXPECT_EQ(l.size(), 2u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Goes round four kinds of wait until one reports cancellation, so it ends cleanly wherever the
// token catches it.
Task Patrol(CancellationToken ct) {
    [[maybe_unused]] int step = 0;  // keeps g++ 12.2 from miscompiling the conditions below (Task.h)
    for (;;) {
        if (!co_await Seconds(0.1, ct)) co_return;
        if (!co_await Frames(2, ct)) co_return;
        if (!co_await EndOfFrame(ct)) co_return;
        if (!co_await NextFixedStep(ct)) co_return;
    }
}

// The shape g++ 12.2 miscompiles (no local in the block of a co_await condition).
Task MiscompiledShape(int& n) {
    if (!co_await NextFrame()) co_return;
    ++n;
}

TEST_F(Routines, MiscompiledRoutineIsRefusedInsteadOfCrashing) {
    int n = 0;
    Task t = MiscompiledShape(n);
    // Whether the fault exists depends on the compiler, so the task is examined before it is
    // started and the test is skipped where the layout is right.
    if (!t.Miscompiled()) GTEST_SKIP() << "this compiler lays the frame out correctly";
    expectAsserts = true;
    Routine r = host->StartRoutine(std::move(t));
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(asserts.size(), 1u);
    StepFrames(2);
    // The count of zero shows that the body was refused as a whole, not stopped part of the way
    // through.
    EXPECT_EQ(n, 0);
}

TEST_F(Routines, ManyRoutinesOfEveryKindRunAndEndTogether) {
    CancellationTokenSource cts;
    for (int i = 0; i < 300; ++i) {
        auto* b = GameObject::Create("busy")->AddComponent<Host>();
        b->log = &log;
        // Half the routines are bound to their object and half are free, and all share one token,
        // so a single Cancel has to reach both kinds.
        if (i % 2 == 0)
            b->StartRoutine(Patrol(cts.Token()));
        else
            Patrol(cts.Token()).Forget();
    }
    // Half a second takes the routines round the four waits about three times, so frames are
    // suspended and resumed over and over before the count.
    StepFrames(30);
    EXPECT_EQ(runtime().GetSystem<RoutineSystem>()->RunningCount(), 300u);
    cts.Cancel();
    StepFrames(2);
    EXPECT_EQ(runtime().GetSystem<RoutineSystem>()->RunningCount(), 0u);
}

}  // namespace
}  // namespace engine
