#pragma once
// Scene registry and loading. Loads take effect in the "pending scene
// activation" step at the start of the next frame (see docs/runtime.md).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Runtime;

enum class LoadSceneMode { Single, Additive };

// Returned by LoadSceneAsync; poll isDone each frame.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.f;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void Register(const std::string& name, Builder builder);
    bool IsRegistered(std::string_view name) const;

    // Unknown names log an error and change nothing (returns false).
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);

    Scene& ActiveScene();
    const std::string& ActiveSceneName();
    // The scene holding objects kept across loads.
    Scene& PersistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }

    // Raised after a scene's objects exist and their Awake/OnEnable ran.
    void AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> fn, const void* owner = nullptr);
    void RemoveSceneLoadedListeners(const void* owner);

    // --- queries over every loaded scene, in hierarchy order
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    GameObject* FindByName(std::string_view name) const;
    // Visits every object (active and inactive) depth-first; stop by returning false.
    void ForEachObject(const std::function<bool(GameObject&)>& fn) const;

    // Applies pending loads (called by the runtime at the start of a frame).
    void ActivatePending();
    bool HasPending() const { return !pending_.empty(); }
    // Destroys every scene now (runtime shutdown).
    void DestroyAll();
    // Moves the object's root into the persistent scene.
    void KeepAcrossLoads(GameObject& object);

private:
    friend class GameObject;
    friend class Runtime;
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
    };
    void DoLoad(const Pending& p);
    Scene* SceneForNewObjects();

    Runtime& runtime_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* building_ = nullptr;
    std::vector<Pending> pending_;
    struct Listener {
        std::function<void(Scene&, LoadSceneMode)> fn;
        const void* owner;
    };
    std::vector<Listener> listeners_;
};

}  // namespace engine
