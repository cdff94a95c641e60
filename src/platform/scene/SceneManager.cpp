/*
 * Turns load requests into scenes and answers queries over the objects they hold. LoadScene and
 * LoadSceneAsync only check the name and add to pending_; ActivatePending later drains that queue
 * and DoLoad does the work: clear the old scenes for a Single load, run the builder, then mark the
 * operation done and call the listeners. The front of scenes_ is the active scene, while
 * persistent_ is held apart from that list, which is why a Single load leaves its objects alone.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    // There is always an active scene, so objects made before any load have a home.
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder) {
    // Registering a name again replaces its builder.
    builders_[name] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("LoadScene: no scene named \"{}\" is registered", name);
        return false;
    }
    // Requests run in the order they were made. Two Single loads queued in the same frame are both
    // built, and the second destroys what the first made.
    pending_.push_back({name, mode, nullptr});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Error("LoadSceneAsync: no scene named \"{}\" is registered", name);
        // Never completes, like a failed load; the caller keeps polling harmlessly.
        return op;
    }
    pending_.push_back({name, mode, op});
    return op;
}

Scene& SceneManager::ActiveScene() {
    return *scenes_.front();
}
const std::string& SceneManager::ActiveSceneName() {
    return ActiveScene().name();
}

Scene* SceneManager::SceneForNewObjects() {
    // While a builder runs, its scene wins over the active one. Otherwise objects built by an
    // Additive load would land in the front scene.
    return building_ ? building_ : scenes_.front().get();
}

void SceneManager::ActivatePending() {
    if (pending_.empty()) return;
    std::vector<Pending> now;
    // Swapping the queue out lets builders and listeners request loads while this loop runs. Those
    // requests wait for the next call.
    now.swap(pending_);
    for (auto& p : now) {
        if (p.op) p.op->progress = 0.9f;
        DoLoad(p);
    }
}

void SceneManager::DoLoad(const Pending& p) {
    // The builder is looked up when the load happens, so one replaced after the request is the one
    // that runs.
    auto builder = builders_.find(p.name);
    if (builder == builders_.end()) return;
    if (p.mode == LoadSceneMode::Single) {
        for (auto& s : scenes_) {
            // The roots are copied as Refs so the loop does not depend on roots_ staying unchanged
            // during destruction; a root that is already gone gives null and is skipped.
            std::vector<Ref<GameObject>> roots(s->roots_.begin(), s->roots_.end());
            for (auto& r : roots)
                if (GameObject* g = r.Get()) runtime_.DestroyNow(*g);
            s->loaded_ = false;
        }
        scenes_.clear();
    }
    auto scene = std::make_unique<Scene>(p.name);
    Scene* raw = scene.get();
    // Single puts the scene in front, making it active; Additive appends and leaves the active
    // scene as it was. From [Untitled], adding A gives [Untitled, A], then a Single load of B
    // gives [B].
    if (p.mode == LoadSceneMode::Single)
        scenes_.insert(scenes_.begin(), std::move(scene));
    else
        scenes_.push_back(std::move(scene));
    // building_ stays set until EndBuild has returned, so objects created by the hooks it releases
    // also join this scene.
    building_ = raw;
    runtime_.BeginBuild();
    builder->second(*raw);
    runtime_.EndBuild();
    building_ = nullptr;
    if (p.op) {
        p.op->progress = 1.f;
        p.op->isDone = true;
    }
    // Listeners may add or remove listeners, so the loop walks a copy. One removed during the loop
    // still gets this call.
    auto snapshot = listeners_;
    for (auto& l : snapshot) l.fn(*raw, p.mode);
}

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> fn, const void* owner) {
    listeners_.push_back({std::move(fn), owner});
}

// A null owner removes every listener that was added without one.
void SceneManager::RemoveSceneLoadedListeners(const void* owner) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Listener& l) { return l.owner == owner; }),
                     listeners_.end());
}

// Indexes instead of copies: queries run every frame and must not allocate.
// A callback that changes the hierarchy may skip or revisit nodes, never crash.
static bool Visit(GameObject& go, const std::function<bool(GameObject&)>& fn) {
    // A false result passes up through all levels and ends the whole walk, not just this subtree.
    if (!fn(go)) return false;
    const auto& kids = go.transform()->children();
    for (size_t i = 0; i < kids.size(); ++i)
        if (!Visit(*kids[i]->gameObject(), fn)) return false;
    return true;
}

void SceneManager::ForEachObject(const std::function<bool(GameObject&)>& fn) const {
    auto visitScene = [&](const Scene& s) {
        for (size_t i = 0; i < s.roots_.size(); ++i)
            if (!Visit(*s.roots_[i], fn)) return false;
        return true;
    };
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (!visitScene(*scenes_[i])) return;
    // The persistent scene comes last, so the Find queries prefer a match in a loaded scene.
    visitScene(*persistent_);
}

GameObject* SceneManager::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& g) {
        if (g.activeInHierarchy() && !g.IsDestroying() && g.CompareTag(tag)) {
            found = &g;
            return false;
        }
        return true;
    });
    return found;
}

void SceneManager::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    ForEachObject([&](GameObject& g) {
        // Matches are appended; out is not cleared first.
        if (g.activeInHierarchy() && !g.IsDestroying() && g.CompareTag(tag)) out.push_back(&g);
        return true;
    });
}

GameObject* SceneManager::FindByName(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& g) {
        if (g.activeInHierarchy() && !g.IsDestroying() && g.name() == name) {
            found = &g;
            return false;
        }
        return true;
    });
    return found;
}

void SceneManager::KeepAcrossLoads(GameObject& object) {
    // Only roots are listed in a scene, so keeping a child keeps its whole tree.
    GameObject* root = object.transform()->root()->gameObject();
    root->dontDestroyOnLoad_ = true;
    // Returning here prevents a second call from listing the root twice.
    if (root->scene_ == persistent_.get()) return;
    if (root->scene_) {
        auto& r = root->scene_->roots_;
        r.erase(std::remove(r.begin(), r.end(), root), r.end());
    }
    root->scene_ = persistent_.get();
    persistent_->roots_.push_back(root);
}

void SceneManager::DestroyAll() {
    pending_.clear();
    auto destroyScene = [&](Scene& s) {
        std::vector<Ref<GameObject>> roots(s.roots_.begin(), s.roots_.end());
        for (auto& r : roots)
            if (GameObject* g = r.Get()) runtime_.DestroyNow(*g);
    };
    for (auto& s : scenes_) destroyScene(*s);
    destroyScene(*persistent_);
}

}  // namespace engine
