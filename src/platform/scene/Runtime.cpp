/*
 * Advances game time and calls components and systems in a set order each frame, then frees what
 * was destroyed. Step drives it: pending scenes activate, queued Start calls run, then the fixed,
 * update and late phases, and last the destroy queues are flushed. EnableComponent and
 * DisableComponent are the gate through which activation, the enabled flag and build scopes put
 * components into the phase lists or take them out. Hooks may change this state while it is being
 * walked, so loops re-read sizes, queues are swapped out before they are processed, and removed
 * phase entries stay as holes until no walk is running.
 */
#include "platform/scene/Runtime.h"

#include <algorithm>
#include <chrono>

#include "platform/log/Assert.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameProfiler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {
namespace {

// A snapshot of an object's children, taken because hooks may reparent them
// while the tree is walked; small families stay off the heap, so lending a
// pooled object out and taking it back allocates nothing.
class ChildSnapshot {
public:
    // Up to 16 children fit in the inline array; with 17 the whole list goes to the heap vector
    // and the array stays unused.
    explicit ChildSnapshot(const std::vector<Transform*>& children) : size_(children.size()) {
        if (size_ <= kInline) {
            std::copy(children.begin(), children.end(), inline_);
        } else {
            heap_ = children;
        }
    }
    // The storage is chosen from the size on each call, so no pointer into the object itself is
    // kept.
    Transform* const* begin() const { return size_ <= kInline ? inline_ : heap_.data(); }
    Transform* const* end() const { return begin() + size_; }

private:
    static constexpr size_t kInline = 16;
    size_t size_;
    Transform* inline_[kInline];
    std::vector<Transform*> heap_;
};
Runtime* g_current = nullptr;
}  // namespace

Runtime* Runtime::Current() {
    return g_current;
}

// Becomes current before the scene manager is built, so whatever that runs already finds this
// runtime through Current(). The former one is remembered for the destructor.
Runtime::Runtime(RuntimeSettings settings) : settings_(settings), random_(settings.seed) {
    time_.fixedDeltaTime = settings.fixedDeltaTime;
    previous_ = g_current;
    g_current = this;
    scenes_ = std::make_unique<SceneManager>(*this);
}

// Makes itself current for the teardown, so hooks that ask for Current() reach the runtime they
// belong to. Objects go first, while the systems still exist to be told, and each system gets
// OnShutdown before the first one is deleted.
Runtime::~Runtime() {
    Runtime* saved = g_current;
    g_current = this;
    scenes_->DestroyAll();
    FlushDestroyed();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnShutdown();
    // Systems go last-added first, so later systems may rely on earlier ones.
    while (!systems_.empty()) systems_.pop_back();
    scenes_.reset();
    // If another runtime was current when teardown began, it stays current; only a runtime that
    // was itself current hands back to its predecessor.
    g_current = saved == this ? previous_ : saved;
}

void Runtime::InsertSystem(std::type_index type, std::unique_ptr<System> s) {
    s->runtime_ = this;
    int order = s->Order();
    // Inserts before the first system with a greater order, so equal orders keep the order they
    // were added in: adding 0 to 0, 10 gives 0, 0, 10 with the new one second.
    auto it = std::find_if(systems_.begin(), systems_.end(),
                           [&](const SystemEntry& e) { return e.system->Order() > order; });
    systems_.insert(it, SystemEntry{type, std::move(s)});
}

// ---------------------------------------------------------------- frame

namespace {
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

template <typename F>
void Runtime::EachSystem(F&& hook) {
    if (!profiler_) {
        // The size is read again on each turn because a hook may add a system and reallocate the
        // list.
        for (size_t i = 0; i < systems_.size(); ++i) hook(*systems_[i].system);
        return;
    }
    FrameProfiler& p = *profiler_;
    // Systems join lazily; the lists only grow when one did.
    if (p.systems.size() != systems_.size()) {
        // Earlier totals are looked up by system pointer, not by index, since a new system can
        // land in the middle of the order. The old lists are replaced only after the last lookup.
        std::vector<std::int64_t> ns(systems_.size(), 0);
        std::vector<const System*> named(systems_.size(), nullptr);
        for (size_t i = 0; i < systems_.size(); ++i) {
            named[i] = systems_[i].system.get();
            ns[i] = p.TimeOf(named[i]);
        }
        p.systemNs = std::move(ns);
        p.systems = std::move(named);
    }
    for (size_t i = 0; i < systems_.size(); ++i) {
        const std::int64_t t0 = NowNs();
        hook(*systems_[i].system);
        // A system added by a hook during this walk has no time slot yet; the lists catch up on
        // the next call.
        if (i < p.systemNs.size()) p.systemNs[i] += NowNs() - t0;
    }
}

void Runtime::Step(float dt) {
    // Reads the clock only while a profiler is attached.
    FrameProfiler* prof = profiler_;
    const std::int64_t start = prof ? NowNs() : 0;
    std::int64_t t = 0;
    auto begin = [&] {
        if (prof) t = NowNs();
    };
    auto end = [&](std::int64_t& into) {
        if (prof) into += NowNs() - t;
    };

    if (dt < 0.f) dt = 0.f;
    time_.unscaledDeltaTime = dt;
    // The cap comes before the scale, and only game time is capped: with dt 0.5, a maximum of 0.1
    // and a scale of 2, deltaTime is 0.2 while unscaledDeltaTime stays 0.5.
    time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    ++time_.frameCount;

    EachSystem([](System& s) { s.OnFrameStart(); });
    EachSystem([dt](System& s) { s.OnBeginFrame(dt); });
    begin();
    // Activation precedes RunStarts so that components of a newly activated scene get Start before
    // this frame's first phase.
    scenes_->ActivatePending();
    RunStarts();
    if (prof) end(prof->componentNs);

    time_.fixedAccumulator += time_.deltaTime;
    const double fixedDt = time_.fixedDeltaTime;
    // Runs as many whole steps as have accumulated and carries the rest over: 0.05 with a step of
    // 0.02 gives two steps and leaves 0.01. The small tolerance keeps rounding from delaying a
    // step that is due. A step of zero or less runs none, which also prevents an endless loop.
    while (fixedDt > 0.0 && time_.fixedAccumulator + 1e-9 >= fixedDt) {
        time_.fixedAccumulator -= fixedDt;
        time_.inFixedStep = true;
        time_.fixedTime += fixedDt;
        begin();
        // FixedUpdate hooks run before the systems' OnFixedStep, so systems work on what the
        // components set in the same step.
        RunPhase(kFixed);
        if (prof) end(prof->componentNs);
        const float fdt = time_.fixedDeltaTime;
        EachSystem([fdt](System& s) { s.OnFixedStep(fdt); });
        time_.inFixedStep = false;
    }

    begin();
    RunPhase(kUpdate);
    if (prof) end(prof->componentNs);
    // Copied once, so later systems get the same delta even if a hook changes the clock during the
    // frame.
    const float gameDt = time_.deltaTime;
    EachSystem([gameDt, dt](System& s) { s.OnUpdate(gameDt, dt); });
    begin();
    RunPhase(kLate);
    if (prof) end(prof->componentNs);
    EachSystem([gameDt](System& s) { s.OnLateUpdate(gameDt); });
    EachSystem([](System& s) { s.OnRender(); });
    EachSystem([](System& s) { s.OnEndOfFrame(); });
    begin();
    // Flushing last keeps objects destroyed during the frame in memory for the remaining hooks and
    // systems, which may still hold pointers to them.
    FlushDestroyed();
    if (prof) {
        end(prof->destroyNs);
        prof->frameNs += NowNs() - start;
    }
}

void Runtime::Quit() {
    if (!quitHooksRan_) {
        quitHooksRan_ = true;
        // References are collected before the first hook runs, because a hook may destroy
        // components or change the lists being walked.
        std::vector<Ref<Component>> all;
        scenes_->ForEachObject([&](GameObject& go) {
            for (auto& c : go.components_) all.emplace_back(c.get());
            return true;
        });
        for (auto& r : all)
            if (Component* c = r.Get(); c && c->awoken_ && !c->destroying_) c->OnApplicationQuit();
    }
    // Set after the hooks, so they still run with the flag unset on the first call. Later calls
    // skip the hooks.
    quitting_ = true;
}

void Runtime::RunStarts() {
    // Start may enable further components; they are appended to this queue and started in the same
    // pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        // Any life: a pooled object recycled before its first frame still starts.
        Component* c = startQueue_[i].GetAnyLife();
        if (!c) continue;
        // Cleared even when Start is skipped below, so a component disabled while queued can be
        // queued again by its next EnableComponent.
        c->startQueued_ = false;
        if (c->started_ || c->destroying_ || !c->enabledCalled_) continue;
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

void Runtime::RunPhase(Phase p) {
    PhaseList& list = phases_[p];
    // Holes left by disabled components are closed here, once per walk, so a
    // scene unload of n components costs O(n), not O(n^2).
    Compact(p);
    // A count rather than a flag, since walks may nest. While it is above zero Compact does
    // nothing, so indexes stay put under the loop.
    ++list.iterating;
    for (size_t i = 0; i < list.items.size(); ++i) {
        // Components are scattered over the heap; fetch a few ahead.
        if (i + 8 < list.items.size()) __builtin_prefetch(list.items[i + 8]);
        Component* c = list.items[i];
        // Null is a hole left by Unregister. A component enabled after this frame's RunStarts is
        // already listed but is passed over until it has started.
        if (!c || !c->started_ || c->destroying_) continue;
        switch (p) {
            case kUpdate:
                c->Update();
                break;
            case kFixed:
                c->FixedUpdate();
                break;
            case kLate:
                c->LateUpdate();
                break;
        }
    }
    --list.iterating;
    Compact(p);
}

void Runtime::Register(Component& c) {
    // Indexed by phase number, like phases_ and slots_, so the order here must match the Phase
    // values.
    static constexpr std::uint8_t kBits[3] = {Component::kHookUpdate, Component::kHookFixedUpdate,
                                              Component::kHookLateUpdate};
    for (int p = 0; p < 3; ++p) {
        if (!(c.hooks_ & kBits[p]) || c.slots_[p] >= 0) continue;
        c.slots_[p] = static_cast<int>(phases_[p].items.size());
        phases_[p].items.push_back(&c);
    }
}

void Runtime::Unregister(Component& c) {
    for (int p = 0; p < 3; ++p) {
        if (c.slots_[p] < 0) continue;
        // Nulls the entry instead of erasing it, so the indexes stored in other components stay
        // right and a running walk skips nobody. A second call finds slot -1 and does nothing.
        phases_[p].items[static_cast<size_t>(c.slots_[p])] = nullptr;
        phases_[p].holes = true;
        c.slots_[p] = -1;
    }
}

void Runtime::Compact(Phase p) {
    PhaseList& list = phases_[p];
    if (list.iterating > 0 || !list.holes) return;
    // Keeps the relative order and rewrites each stored index: A, null, B, null, C becomes A, B, C
    // with slots 0, 1, 2.
    size_t w = 0;
    for (size_t r = 0; r < list.items.size(); ++r) {
        if (Component* c = list.items[r]) {
            c->slots_[p] = static_cast<int>(w);
            list.items[w++] = c;
        }
    }
    list.items.resize(w);
    list.holes = false;
}

// ---------------------------------------------------------------- lifecycle

void Runtime::EnableComponent(Component& c) {
    if (c.heldBack_ || c.destroying_) return;
    // Awake runs once, and also for a component whose enabled flag is off, as long as its object
    // is activated.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Tested after Awake because that hook may have disabled, enabled or destroyed the component,
    // or deactivated its object.
    if (!c.enabled_ || c.enabledCalled_ || !c.gameObject_->activeInHierarchy_ || c.destroying_) return;
    // The flag and the registration come before OnEnable, so a component that disables itself in
    // that hook is fully undone by DisableComponent.
    c.enabledCalled_ = true;
    Register(c);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
    c.OnEnable();
}

void Runtime::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    // Cleared before the hook, so OnDisable cannot bring about a second disable of the same
    // component.
    c.enabledCalled_ = false;
    Unregister(c);
    c.OnDisable();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnComponentDisabled(c);
}

void Runtime::OnComponentAttached(Component& c) {
    if (buildDepth_ > 0) {
        // During a build the component gets no Awake or OnEnable; EndBuild releases it once the
        // outermost build closes.
        c.heldBack_ = true;
        heldBack_.emplace_back(&c);
        return;
    }
    if (c.gameObject_->activeInHierarchy_) EnableComponent(c);
}

void Runtime::ActivateTree(GameObject& go) {
    go.activeInHierarchy_ = true;
    for (size_t i = 0; i < go.components_.size(); ++i) {
        if (!go.activeInHierarchy_) return;  // a hook deactivated it again
        EnableComponent(*go.components_[i]);
    }
    const ChildSnapshot kids(go.transform_->children());
    for (Transform* t : kids) {
        if (!go.activeInHierarchy_) return;
        GameObject* child = t->gameObject();
        // Earlier hooks may have moved this child away, switched it off or already activated it,
        // so the snapshot entry is checked again.
        if (t->parent() == go.transform_ && child->activeSelf_ && !child->activeInHierarchy_)
            ActivateTree(*child);
    }
}

void Runtime::DeactivateTree(GameObject& go) {
    // Lowered before the hooks, so an OnDisable that tries to enable a component here is refused.
    go.activeInHierarchy_ = false;
    for (size_t i = 0; i < go.components_.size(); ++i) DisableComponent(*go.components_[i]);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnObjectDeactivated(go);
    const ChildSnapshot kids(go.transform_->children());
    for (Transform* t : kids) {
        GameObject* child = t->gameObject();
        if (t->parent() == go.transform_ && child->activeInHierarchy_) DeactivateTree(*child);
    }
}

void Runtime::SetComponentEnabled(Component& c, bool value) {
    // Recorded even when it cannot take effect yet; ActivateTree or EndBuild applies it later
    // through EnableComponent.
    c.enabled_ = value;
    if (!c.gameObject_ || !c.gameObject_->activeInHierarchy_ || c.heldBack_) return;
    if (value)
        EnableComponent(c);
    else
        DisableComponent(c);
}

void Runtime::BeginBuild() {
    ++buildDepth_;
}

void Runtime::EndBuild() {
    ENGINE_ASSERT(buildDepth_ > 0, "EndBuild without BeginBuild");
    // Only the outermost call goes on: from depth 2 the first EndBuild returns at 1 and the second
    // releases the components.
    if (buildDepth_ <= 0 || --buildDepth_ > 0) return;
    std::vector<Ref<Component>> held;
    held.swap(heldBack_);
    // All flags are cleared before the first Awake, so a hook that enables another component of
    // the same build is not refused.
    for (auto& r : held)
        if (Component* c = r.GetAnyLife()) c->heldBack_ = false;
    for (auto& r : held) {
        // Resolved again because an earlier hook in this loop may have freed the component.
        Component* c = r.GetAnyLife();
        if (c && c->gameObject_->activeInHierarchy_) EnableComponent(*c);
    }
}

BuildScope::BuildScope() {
    if (Runtime* rt = Runtime::Current()) rt->BeginBuild();
}
BuildScope::~BuildScope() {
    if (Runtime* rt = Runtime::Current()) rt->EndBuild();
}

// ---------------------------------------------------------------- objects

GameObject* Runtime::NewObject(std::string name) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // Remembering its place lets FreeObject remove the object without a search.
    go->storeIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (Scene* s = scenes_->SceneForNewObjects()) {
        go->scene_ = s;
        s->roots_.push_back(go);
    }
    return go;
}

// Marks the whole subtree at once, which stops its phase hooks, but queues only the root. Memory
// is released later by FlushDestroyed.
void Runtime::RequestDestroy(GameObject& go) {
    if (go.destroying_) return;
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroying_ = true;
        for (auto& c : g->components_) c->destroying_ = true;
        for (Transform* t : g->transform_->children()) stack.push_back(t->gameObject());
    }
    destroyQueue_.emplace_back(&go);
}

void Runtime::RequestDestroy(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    componentDestroyQueue_.emplace_back(&c);
}

void Runtime::DestroyComponentNow(Component& c) {
    GameObject* go = c.gameObject_;
    if (c.enabledCalled_) DisableComponent(c);
    Unregister(c);
    if (c.awoken_) {
        // Cleared first so OnDestroy runs once, and only for components that had their Awake.
        c.awoken_ = false;
        c.OnDestroy();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnComponentDestroyed(c);
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    // Erasing the owning pointer deletes the component, so c must not be used after this.
    if (it != list.end()) list.erase(it);
}

void Runtime::DestroyNow(GameObject& root) {
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        g->destroying_ = true;
        auto& kids = g->transform_->children();
        // Pushed in reverse so the first child is popped first: a root with children A and B is
        // visited as root, A, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    // Hooks below may free objects, so the tree is held by references that can be tested, not by
    // raw pointers.
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    // Disables the whole active tree before the first OnDestroy, so no object is torn down while
    // another in the tree is still enabled.
    if (root.activeInHierarchy_) DeactivateTree(root);
    for (auto& r : refs) {
        GameObject* g = r.Get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            c.destroying_ = true;
            if (c.enabledCalled_) DisableComponent(c);
            if (c.awoken_) {
                c.awoken_ = false;
                c.OnDestroy();
            }
        }
    }
    // Systems are told after the OnDestroy hooks but before anything is freed, so they can still
    // read the object while dropping their own records.
    for (auto& r : refs)
        if (GameObject* g = r.Get())
            for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnObjectDestroyed(*g);
    GameObject* rootPtr = refs.front().Get();
    if (!rootPtr) return;
    if (rootPtr->transform_->parent()) {
        rootPtr->transform_->DetachFromParent();
    } else if (rootPtr->scene_) {
        auto& r = rootPtr->scene_->roots_;
        r.erase(std::remove(r.begin(), r.end(), rootPtr), r.end());
    }
    // Re-collect: hooks may have re-parented objects out of (or into) the tree.
    tree.clear();
    stack.assign(1, rootPtr);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        for (Transform* t : g->transform_->children()) stack.push_back(t->gameObject());
    }
    // Parents were collected before their children, so walking backwards frees children first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) FreeObject(**it);
}

void Runtime::FreeObject(GameObject& go) {
    for (auto& c : go.components_) Unregister(*c);
    size_t idx = go.storeIndex_;
    ENGINE_ASSERT(idx < objects_.size() && objects_[idx].get() == &go, "object store out of sync");
    if (idx >= objects_.size() || objects_[idx].get() != &go) return;
    std::unique_ptr<GameObject> dying = std::move(objects_[idx]);
    if (idx + 1 != objects_.size()) {
        // The last object fills the gap and takes over its index: with five objects, freeing index
        // 1 moves the one at 4 to 1. The order of the store is therefore not stable.
        objects_[idx] = std::move(objects_.back());
        objects_[idx]->storeIndex_ = idx;
    }
    objects_.pop_back();
    // Components die before the object so their destructors still see it.
    while (dying->components_.size() > 1) dying->components_.pop_back();
}

void Runtime::NotifyRecycled(std::span<Object* const> objects) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnObjectsRecycled(objects);
}

void Runtime::FlushDestroyed() {
    // OnDestroy hooks may queue more work, which the next pass picks up. The limit of 16 passes
    // stops hooks that keep queueing from hanging the frame; what is left waits for the next
    // flush.
    for (int pass = 0; pass < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++pass) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (auto& r : comps)
            if (Component* c = r.GetAnyLife()) DestroyComponentNow(*c);
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& r : objs)
            if (GameObject* g = r.GetAnyLife()) DestroyNow(*g);
    }
}

}  // namespace engine
