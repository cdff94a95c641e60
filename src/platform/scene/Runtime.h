#pragma once
// The runtime: owns the scenes, the clock and the subsystems, and runs one
// frame per Step(dt) in the order written down in docs/runtime.md:
//   0 bookkeeping (systems' OnFrameStart)
//   1 input edges (systems' OnBeginFrame)
//   2 pending scene activation
//   3 Start of newly enabled components
//   4 0..n fixed steps: FixedUpdate, systems' OnFixedStep (fixed tweens, fixed routines, physics + triggers)
//   5 Update
//   6 systems' OnUpdate (routines and delayed calls due, then per-frame tweens)
//   7 LateUpdate, then systems' OnLateUpdate (camera brains)
//   8 systems' OnRender
//   9 end-of-frame: systems' OnEndOfFrame (end-of-frame routines)
//  10 deferred destruction
// One runtime is current at a time (the newest alive); game code reaches it through Current().
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <span>
#include <vector>

#include "platform/math/RandomSource.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/System.h"
#include "platform/scene/Time.h"

namespace engine {

class Component;
class GameObject;
struct FrameProfiler;

struct RuntimeSettings {
    float fixedDeltaTime = 0.02f;
    std::uint64_t seed = 1;
};

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    void Step(float dt);
    // Runs OnApplicationQuit on every live component (once) and marks the runtime as quitting.
    void Quit();
    bool IsQuitting() const { return quitting_; }

    SceneManager& Scenes() { return *scenes_; }
    TimeState& TimeData() { return time_; }
    // The runtime's random source, seeded from RuntimeSettings::seed.
    RandomSource& Rand() { return random_; }
    const RuntimeSettings& Settings() const { return settings_; }

    // Systems are owned by the runtime and live until it is destroyed.
    template <typename T, typename... A>
    T& AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        InsertSystem(typeid(T), std::move(s));
        return ref;
    }
    template <typename T>
    T* GetSystem() const {
        for (const auto& e : systems_)
            if (e.type == typeid(T)) return static_cast<T*>(e.system.get());
        return nullptr;
    }
    // Returns the system of that type, creating it on first use.
    template <typename T>
    T& GetOrAddSystem() {
        if (T* s = GetSystem<T>()) return *s;
        return AddSystem<T>();
    }

    // Lifecycle hooks held back while a tree is built (prefabs, scene builders).
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return buildDepth_ > 0; }

    // --- used by GameObject and Component
    void OnComponentAttached(Component& c);
    void ActivateTree(GameObject& go);
    void DeactivateTree(GameObject& go);
    void SetComponentEnabled(Component& c, bool value);
    void RequestDestroy(GameObject& go);
    void RequestDestroy(Component& c);
    GameObject* NewObject(std::string name);
    // Destroys the object tree at once (scene replacement, shutdown).
    void DestroyNow(GameObject& go);
    // Tells every system that these objects are being recycled (GameObject::Recycle).
    void NotifyRecycled(std::span<Object* const> objects);
    size_t ObjectCount() const { return objects_.size(); }

    // Times each frame's hooks and systems into `profiler` (null stops timing).
    void SetProfiler(FrameProfiler* profiler) { profiler_ = profiler; }

private:
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<System> system;
    };
    enum Phase { kUpdate = 0, kFixed = 1, kLate = 2 };
    struct PhaseList {
        std::vector<Component*> items;
        int iterating = 0;
        bool holes = false;
    };

    void InsertSystem(std::type_index type, std::unique_ptr<System> s);
    template <typename F>
    void EachSystem(F&& hook);
    void RunStarts();
    void RunPhase(Phase p);
    void Register(Component& c);
    void Unregister(Component& c);
    void Compact(Phase p);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void FlushDestroyed();
    void FreeObject(GameObject& go);
    void DestroyComponentNow(Component& c);

    RuntimeSettings settings_;
    TimeState time_;
    RandomSource random_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<SystemEntry> systems_;
    PhaseList phases_[3];
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<GameObject>> destroyScratch_;
    std::vector<Ref<Component>> componentDestroyScratch_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> heldBack_;
    bool quitting_ = false;
    bool quitHooksRan_ = false;
    Runtime* previous_ = nullptr;
    FrameProfiler* profiler_ = nullptr;
};

// RAII scope holding back lifecycle hooks until the tree it builds is complete.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

// The one accessor for a runtime system that may be absent: the current
// runtime's T (created on first use), or null when no runtime is alive. Every
// caller handles null (does nothing, or logs and goes on), like any data error.
template <typename T>
T* CurrentSystem() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetOrAddSystem<T>() : nullptr;
}

// The same without creating it: null also when the runtime has none yet.
template <typename T>
T* FindCurrentSystem() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<T>() : nullptr;
}

}  // namespace engine
