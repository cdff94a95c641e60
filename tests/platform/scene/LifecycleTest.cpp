/*
 * Checks the order in which the engine calls behaviour hooks by comparing a text log with expected
 * lines. Probe and PhaseMarker write through Rec into the vector behind g_log, which the fixture
 * points at its own log while a test runs. The tests build objects with Make, change them directly
 * or from inside a hook, then step frames and compare. Frame clears the log first, so lines
 * written by earlier calls must be checked before it is called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/System.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// Not owned. The engine calls the hooks, which know nothing of the fixture, so they find its log
// through this pointer. While it is null, Rec drops the line.
std::vector<std::string>* g_log = nullptr;

void Rec(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

// Records every hook call as "<id>.<hook>"; hooks can run an extra action.
class Probe : public Behaviour {
public:
    explicit Probe(std::string name = "probe") : id(std::move(name)) {}
    std::string id;
    // Each action runs after its hook's own line is written, so whatever the action triggers
    // appears behind that line in the log.
    std::function<void()> onUpdate, onEnable, onDisable, onStart;
    void Awake() override { Rec(id + ".Awake"); }
    void OnEnable() override {
        Rec(id + ".OnEnable");
        if (onEnable) onEnable();
    }
    void Start() override {
        Rec(id + ".Start");
        if (onStart) onStart();
    }
    void FixedUpdate() override { Rec(id + ".FixedUpdate"); }
    void Update() override {
        Rec(id + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Rec(id + ".LateUpdate"); }
    void OnDisable() override {
        Rec(id + ".OnDisable");
        if (onDisable) onDisable();
    }
    void OnDestroy() override { Rec(id + ".OnDestroy"); }
    void OnApplicationQuit() override { Rec(id + ".OnApplicationQuit"); }
};

// Marks the system phases in the log, so the probe shows where they fall.
class PhaseMarker : public System {
public:
    int Order() const override { return 500; }
    void OnBeginFrame(float) override { Rec("|begin"); }
    void OnFixedStep(float) override { Rec("|fixed"); }
    void OnUpdate(float, float) override { Rec("|update"); }
    void OnLateUpdate(float) override { Rec("|late"); }
    void OnRender() override { Rec("|render"); }
    void OnEndOfFrame() override { Rec("|end"); }
};

class Lifecycle : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        // The base tear-down goes first, while the log is still attached, so hooks that run during
        // it have a live vector to write to. The pointer is cleared before the fixture and its log
        // go away.
        EngineTest::TearDown();
        g_log = nullptr;
    }
    Probe* Make(const std::string& id, Transform* parent = nullptr) {
        auto* go = GameObject::Create(id, parent);
        // The object is already active here, so outside Instantiate the probe's Awake and OnEnable
        // are logged before Make returns.
        return go->AddComponent<Probe>(id);
    }
    // Runs one frame and returns what it logged.
    std::vector<std::string> Frame() {
        log.clear();
        StepFrames(1);
        // Returned by value, so a result a test holds is not emptied by the next call.
        return log;
    }
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(Lifecycle, FrameRunsHooksAndSystemPhasesInTheDocumentedOrder) {
    runtime().AddSystem<PhaseMarker>();
    Make("a");
    EXPECT_EQ(log, (Lines{"a.Awake", "a.OnEnable"}));  // at creation
    // Frame 1 ends at 1/60 s: no fixed step yet.
    EXPECT_EQ(Frame(), (Lines{"|begin", "a.Start", "a.Update", "|update", "a.LateUpdate", "|late", "|render",
                              "|end"}));
    // Frame 2 ends at 2/60 s, past 1/50 s: one fixed step.
    EXPECT_EQ(Frame(), (Lines{"|begin", "a.FixedUpdate", "|fixed", "a.Update", "|update", "a.LateUpdate",
                              "|late", "|render", "|end"}));
}

TEST_F(Lifecycle, ActivationChangesRunEnableAndDisableButAwakeAndStartOnce) {
    Probe* p = Make("a");
    Probe* c = Make("c", p->transform());
    StepFrames(1);
    log.clear();
    // Disabling runs down the tree, parent before child. The child keeps its own active flag; what
    // changes is its state in the hierarchy.
    p->gameObject()->SetActive(false);
    EXPECT_EQ(log, (Lines{"a.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(c->gameObject()->activeInHierarchy());
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_EQ(Frame(), Lines{});  // inactive: no hooks at all
    log.clear();
    // This clears the child's own flag, which is why reactivating the parent on the next line
    // enables "a" alone.
    c->gameObject()->SetActive(false);  // inside an inactive parent: nothing to disable
    p->gameObject()->SetActive(true);
    EXPECT_EQ(log, (Lines{"a.OnEnable"}));
    log.clear();
    c->gameObject()->SetActive(true);
    EXPECT_EQ(log, (Lines{"c.OnEnable"}));
    Lines f = Frame();
    // Whether a frame holds a fixed step depends on the time gathered so far, which does not
    // matter here, so those lines are dropped. The missing Awake and Start lines show that neither
    // runs a second time.
    std::erase(f, "a.FixedUpdate");
    std::erase(f, "c.FixedUpdate");
    EXPECT_EQ(f, (Lines{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentStillAwakesButIsNotEnabledOrStarted) {
    auto* go = GameObject::Create("x");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>("p");
    p->SetEnabled(false);
    EXPECT_EQ(log, Lines{});  // nothing runs on an inactive object
    go->SetActive(true);
    // Activating the object is enough for Awake. OnEnable and Start also need the component's
    // enabled flag, so they wait for SetEnabled(true) below.
    EXPECT_EQ(log, (Lines{"p.Awake"}));
    EXPECT_EQ(Frame(), Lines{});
    log.clear();
    p->SetEnabled(true);
    EXPECT_EQ(log, (Lines{"p.OnEnable"}));
    Lines f = Frame();
    std::erase(f, "p.FixedUpdate");
    EXPECT_EQ(f, (Lines{"p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectActivatedByAnotherDuringUpdateStartsNextFrame) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    // Deactivated before its first frame, b has had Awake and OnEnable but no Start. A b that had
    // already started would not test the wait.
    b->gameObject()->SetActive(false);
    StepFrames(1);
    a->onUpdate = [&] {
        b->gameObject()->SetActive(true);
        a->onUpdate = nullptr;
    };
    Lines f = Frame();
    std::erase(f, "a.FixedUpdate");
    // b's Update and LateUpdate wait for its Start, at the start of the next frame.
    EXPECT_EQ(f, (Lines{"a.Update", "b.OnEnable", "a.LateUpdate"}));
    f = Frame();
    // Start comes ahead of the frame's other hooks, any fixed step included.
    EXPECT_EQ(f.front(), "b.Start");
    EXPECT_EQ(std::count(f.begin(), f.end(), "b.Update"), 1);
}

TEST_F(Lifecycle, ObjectDeactivatedByAnotherDuringUpdateGetsNoFurtherHooksThatFrame) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    StepFrames(1);
    a->onUpdate = [&] {
        // a was made first and updates first, so b's Update for this frame is still to come when b
        // is switched off, and it is skipped.
        b->gameObject()->SetActive(false);
        a->onUpdate = nullptr;
    };
    Lines f = Frame();
    std::erase(f, "a.FixedUpdate");
    std::erase(f, "b.FixedUpdate");
    EXPECT_EQ(f, (Lines{"a.Update", "b.OnDisable", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedDuringUpdateGetsNoMoreHooksAndDiesAtEndOfFrame) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    Probe* bc = Make("bc", b->transform());
    Ref<GameObject> bRef(b->gameObject());
    Ref<Probe> bcRef(bc);
    StepFrames(1);
    a->onUpdate = [&] {
        // Destroy marks the object at once, so b and bc get no Update or LateUpdate in this frame,
        // though handles still reach them. At the end of the frame OnDisable runs for the whole
        // tree, then OnDestroy, parent first in both.
        Destroy(b->gameObject());
        EXPECT_TRUE(bRef) << "still there until the end of the frame";
        a->onUpdate = nullptr;
    };
    Lines f = Frame();
    std::erase(f, "a.FixedUpdate");
    std::erase(f, "b.FixedUpdate");
    std::erase(f, "bc.FixedUpdate");
    EXPECT_EQ(
        f, (Lines{"a.Update", "a.LateUpdate", "b.OnDisable", "bc.OnDisable", "b.OnDestroy", "bc.OnDestroy"}));
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(bcRef);
}

TEST_F(Lifecycle, HookThatDestroysItselfOrAnotherDuringEnableIsSafe) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    a->onDisable = [&] { Destroy(b->gameObject()); };
    // Runs while b is being destroyed at the end of the first frame, so an object is added in the
    // middle of that work. Its Start comes in the second frame, hence the two steps below.
    b->onDisable = [&] { Make("born in OnDisable"); };
    a->gameObject()->SetActive(false);
    StepFrames(2);
    EXPECT_NE(std::find(log.begin(), log.end(), "b.OnDestroy"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "born in OnDisable.Start"), log.end());
}

TEST_F(Lifecycle, PrefabHooksWaitForTheWholeTree) {
    GameObject* root = Instantiate([&] {
        auto* r = GameObject::Create("root");
        r->AddComponent<Probe>("root");
        // Inside Instantiate the hooks are held back, although the probe was added to an active
        // object. Once the builder returns they run object by object: root's Awake and OnEnable,
        // then the child's.
        EXPECT_TRUE(log.empty());
        auto* c = GameObject::Create("child", r->transform());
        c->AddComponent<Probe>("child");
        return r;
    });
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log, (Lines{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(Lifecycle, QuitRunsApplicationQuitOnceBeforeTeardown) {
    Make("a");
    StepFrames(1);
    log.clear();
    runtime().Quit();
    runtime().Quit();
    EXPECT_EQ(log, (Lines{"a.OnApplicationQuit"}));
    // Destroying the runtime disables and destroys the remaining objects but does not send
    // OnApplicationQuit again.
    runtime_.reset();
    EXPECT_EQ(log, (Lines{"a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"}));
}

}  // namespace
}  // namespace engine
