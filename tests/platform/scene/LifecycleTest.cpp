#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

std::vector<std::string>* g_log = nullptr;

// Records every hook call as "<name>.<hook>".
class Probe : public Behaviour {
public:
    explicit Probe(std::string name = "probe") : id(std::move(name)) {}
    std::string id;
    std::function<void()> onUpdate;
    void Rec(const char* hook) {
        if (g_log) g_log->push_back(id + "." + hook);
    }
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void FixedUpdate() override { Rec("FixedUpdate"); }
    void Update() override {
        Rec("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
    void OnApplicationQuit() override { Rec("OnApplicationQuit"); }
};

class Lifecycle : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        EngineTest::TearDown();
        g_log = nullptr;
    }
    Probe* Make(const std::string& id, Transform* parent = nullptr) {
        auto* go = GameObject::Create(id, parent);
        return go->AddComponent<Probe>(id);
    }
    std::vector<std::string> log;
};

TEST_F(Lifecycle, FirstFramesRunHooksInDocumentedOrder) {
    Make("a");
    StepFrames(1);  // 1/60 s: no fixed step yet
    StepFrames(1);  // accumulator passes 1/50 s: one fixed step
    std::vector<std::string> want = {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                     "a.FixedUpdate", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(log, want);
}

TEST_F(Lifecycle, DeactivationDisablesAndReactivationDoesNotRepeatAwakeOrStart) {
    Probe* p = Make("a");
    StepFrames(1);
    log.clear();
    p->gameObject()->SetActive(false);
    StepFrames(1);
    p->gameObject()->SetActive(true);
    StepFrames(1);
    std::vector<std::string> want = {"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"};
    // Fixed steps may interleave; drop them for this check.
    std::erase(log, "a.FixedUpdate");
    EXPECT_EQ(log, want);
}

TEST_F(Lifecycle, ObjectActivatedDuringUpdateStartsNextFrame) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    b->gameObject()->SetActive(false);
    a->onUpdate = [&] { b->gameObject()->SetActive(true); };
    StepFrames(1);
    a->onUpdate = nullptr;
    std::erase(log, "a.FixedUpdate");
    std::vector<std::string> frame1 = {"a.Awake", "a.OnEnable", "b.Awake", "a.Start", "a.Update",
                                       "b.Awake"};
    // b was created active then deactivated: Awake ran once, at creation.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.Awake"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.Start"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.Update"), 0);
    log.clear();
    StepFrames(1);
    EXPECT_EQ(log.front(), "b.Start");
    (void)frame1;
}

TEST_F(Lifecycle, DestroyedDuringUpdateGetsNoMoreHooksAndDiesAtEndOfFrame) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    Ref<GameObject> bRef(b->gameObject());
    StepFrames(1);
    log.clear();
    a->onUpdate = [&] { Destroy(b->gameObject()); };
    StepFrames(1);
    std::erase(log, "a.FixedUpdate");
    std::erase(log, "b.FixedUpdate");
    std::vector<std::string> want = {"a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"};
    EXPECT_EQ(log, want);
    EXPECT_FALSE(bRef);
}

TEST_F(Lifecycle, ChildrenFollowParentActivation) {
    Probe* parent = Make("p");
    Probe* child = Make("c", parent->transform());
    StepFrames(1);
    log.clear();
    parent->gameObject()->SetActive(false);
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    std::vector<std::string> want = {"p.OnDisable", "c.OnDisable"};
    EXPECT_EQ(log, want);
}

TEST_F(Lifecycle, PrefabHooksWaitForTheWholeTree) {
    std::vector<std::string> seen;
    GameObject* root = Instantiate([&] {
        auto* r = GameObject::Create("root");
        r->AddComponent<Probe>("root");
        EXPECT_TRUE(log.empty());
        auto* c = GameObject::Create("child", r->transform());
        c->AddComponent<Probe>("child");
        return r;
    });
    ASSERT_NE(root, nullptr);
    std::vector<std::string> want = {"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"};
    EXPECT_EQ(log, want);
}

TEST_F(Lifecycle, SceneReplacementDestroysOldObjectsButKeepsSurvivors) {
    runtime().Scenes().Register("A", [&](Scene&) { Make("inA"); });
    runtime().Scenes().Register("B", [&](Scene&) { Make("inB"); });
    Probe* keep = Make("keep");
    DontDestroyOnLoad(keep->gameObject());
    runtime().Scenes().LoadScene("A");
    StepFrames(1);
    EXPECT_EQ(runtime().Scenes().ActiveSceneName(), "A");
    log.clear();
    runtime().Scenes().LoadScene("B");
    StepFrames(1);
    EXPECT_EQ(runtime().Scenes().ActiveSceneName(), "B");
    EXPECT_NE(std::find(log.begin(), log.end(), "inA.OnDestroy"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "keep.OnDestroy"), log.end());
    EXPECT_NE(runtime().Scenes().FindByName("keep"), nullptr);
    EXPECT_EQ(runtime().Scenes().FindByName("inA"), nullptr);
}

TEST_F(Lifecycle, QuitRunsApplicationQuitOnce) {
    Make("a");
    StepFrames(1);
    log.clear();
    runtime().Quit();
    runtime().Quit();
    EXPECT_EQ(log, std::vector<std::string>{"a.OnApplicationQuit"});
}

}  // namespace
}  // namespace engine
