/*
 * Checks scene loading, weak handles and object searches. Scenes are registered as builder
 * functions; a load request is queued and applied at the start of the next frame, so the tests
 * step a frame before they look at the result. Objects from Make carry a Tracker that logs its
 * object's name when disabled and destroyed, which shows what a load removed. Destruction is also
 * put off, to the end of the frame, so handles and searches are checked on both sides of that
 * point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Wait.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class Tracker : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnDisable() override {
        // The name is read when the hook runs, so the owning object must still be intact in
        // OnDisable and in OnDestroy below.
        if (log) log->push_back(gameObject()->name() + ".OnDisable");
    }
    void OnDestroy() override {
        if (log) log->push_back(gameObject()->name() + ".OnDestroy");
    }
};
// Has no behaviour of its own; it gives the searches a type that few objects carry.
class Marker : public Behaviour {};

class Scenes : public test::EngineTest {
protected:
    GameObject* Make(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<Tracker>()->log = &log;
        return go;
    }
    SceneManager& scenes() { return runtime().Scenes(); }
    std::vector<std::string> log;
};

TEST_F(Scenes, LoadReplacesAllScenesAndKeepsOnlyObjectsMarkedToSurvive) {
    scenes().Register("A", [&](Scene&) { Make("inA"); });
    scenes().Register("B", [&](Scene&) { Make("inB"); });
    std::vector<std::pair<std::string, LoadSceneMode>> loaded;
    scenes().AddSceneLoadedListener([&](Scene& s, LoadSceneMode m) { loaded.emplace_back(s.name(), m); });
    GameObject* keep = Make("keep");
    // Marking the root is enough: the child made below it is kept as well.
    DontDestroyOnLoad(keep);
    GameObject* keptChild = Make("keptChild", keep->transform());

    ASSERT_TRUE(scenes().LoadScene("A"));
    EXPECT_EQ(scenes().ActiveSceneName(), "Untitled") << "loads apply at the start of the next frame";
    StepFrames(1);
    EXPECT_EQ(scenes().ActiveSceneName(), "A");
    log.clear();
    ASSERT_TRUE(scenes().LoadScene("B"));
    StepFrames(1);
    EXPECT_EQ(scenes().ActiveSceneName(), "B");
    // "keep" and its child have trackers too, so their absence here shows that they were neither
    // disabled nor destroyed by the load.
    EXPECT_EQ(log, (std::vector<std::string>{"inA.OnDisable", "inA.OnDestroy"}));
    EXPECT_EQ(scenes().FindByName("keep"), keep);
    EXPECT_EQ(scenes().FindByName("inA"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, LoadSceneMode>>{{"A", LoadSceneMode::Single},
                                                                          {"B", LoadSceneMode::Single}}));

    // A child taken off a kept object stays in the kept scene.
    keptChild->transform()->SetParent(nullptr);
    ASSERT_TRUE(scenes().LoadScene("A"));
    StepFrames(1);
    EXPECT_EQ(scenes().FindByName("keptChild"), keptChild);
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveSceneAndUnknownNamesChangeNothing) {
    scenes().Register("Base", [&](Scene&) { Make("base"); });
    scenes().Register("Extra", [&](Scene&) { Make("extra"); });
    scenes().LoadScene("Base");
    StepFrames(1);
    scenes().LoadScene("Extra", LoadSceneMode::Additive);
    StepFrames(1);
    // An additive load adds its objects but leaves the active scene as it was, whereas a single
    // load replaces both.
    EXPECT_EQ(scenes().ActiveSceneName(), "Base");
    EXPECT_NE(scenes().FindByName("base"), nullptr);
    EXPECT_NE(scenes().FindByName("extra"), nullptr);

    EXPECT_FALSE(scenes().LoadScene("Nowhere"));
    auto op = scenes().LoadSceneAsync("Nowhere");
    StepFrames(2);
    // Even for an unknown name there is an operation to look at, but it is not done after two
    // frames. A caller that waits on isDone alone gets no sign of the failure here.
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(scenes().ActiveSceneName(), "Base");
    // One error from each of the two refused requests, the plain and the async one.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
}

TEST_F(Scenes, AsyncLoadCompletesWhileACallerPollsEachFrame) {
    scenes().Register("Level", [&](Scene&) { Make("levelObject"); });
    std::vector<std::string> seen;
    [](SceneManager& sm, std::vector<std::string>& s) -> Task {
        auto op = sm.LoadSceneAsync("Level");
        while (!op->isDone) {
            s.push_back("waiting");
            co_await NextFrame();
        }
        s.push_back(sm.FindByName("levelObject") ? "loaded" : "missing");
    }(scenes(), seen)
                                                             .Forget();
    StepFrames(3);
    // One "waiting" is expected: the load is pending at the first test, then applied at the start
    // of the next frame, before the routine resumes and tests again.
    EXPECT_EQ(seen, (std::vector<std::string>{"waiting", "loaded"}));
}

TEST_F(Scenes, WeakHandlesReadNullAfterDestructionOrRecycling) {
    GameObject* go = Make("target");
    auto* extra = go->AddComponent<Marker>();
    Ref<GameObject> obj(go);
    Ref<Marker> comp(extra);
    // A handle to a derived type converts to one of its base and goes null together with it.
    Ref<Behaviour> asBase = comp;
    Destroy(extra);
    EXPECT_TRUE(comp) << "deferred to the end of the frame";
    StepFrames(1);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(obj);
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr);

    go->BumpGeneration();  // what a pool does when it lends the object out again
    // The object is alive and at the same address. The old handle reads null because the
    // generation it remembers no longer matches; a handle made now takes the new one.
    EXPECT_FALSE(obj);
    Ref<GameObject> fresh(go);
    EXPECT_TRUE(fresh);
    Destroy(go);
    StepFrames(1);
    EXPECT_FALSE(fresh);
    EXPECT_EQ(fresh.Get(), nullptr);
}

TEST_F(Scenes, FindByTagAndComponentsWithAndWithoutInactiveObjects) {
    GameObject* root = Make("root");
    GameObject* hidden = Make("hidden", root->transform());
    GameObject* deep = Make("deep", hidden->transform());
    deep->AddComponent<Marker>();
    deep->SetTag("Player");
    // deep's own flag stays on, but it sits below hidden and so counts as inactive in the searches
    // that follow.
    hidden->SetActive(false);

    EXPECT_EQ(scenes().FindWithTag("Player"), nullptr) << "inactive objects are not found by tag";
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), deep->GetComponent<Marker>());
    // The search includes the object it starts from: root alone is active, giving 1, and with
    // inactive objects it is root, hidden and deep, giving 3.
    EXPECT_EQ(root->GetComponentsInChildren<Tracker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Tracker>(true).size(), 3u);
    // The upward search also begins at the object itself, so deep's own tracker is found before
    // those of its parents.
    EXPECT_EQ(deep->GetComponentInParent<Tracker>(), deep->GetComponent<Tracker>());

    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(true), deep->GetComponent<Marker>());
    std::vector<Tracker*> trackers;
    GameObject::FindObjectsOfType<Tracker>(trackers);
    EXPECT_EQ(trackers.size(), 1u);
    trackers.clear();
    GameObject::FindObjectsOfType<Tracker>(trackers, true);
    EXPECT_EQ(trackers.size(), 3u);

    hidden->SetActive(true);
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), deep->GetComponent<Marker>());
    EXPECT_EQ(scenes().FindWithTag("Player"), deep);
    std::vector<GameObject*> all;
    root->SetTag("Player");
    scenes().FindAllWithTag("Player", all);
    EXPECT_EQ(all, (std::vector<GameObject*>{root, deep}));
    Destroy(deep);
    // Searches drop the object as soon as Destroy is called, while a weak handle still reads it
    // until the end of the frame.
    EXPECT_EQ(scenes().FindWithTag("Player"), root) << "an object being destroyed is not found";
}

}  // namespace
}  // namespace engine
