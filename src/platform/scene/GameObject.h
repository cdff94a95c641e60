#pragma once
// A named node of the scene graph: transform, components, tag, layer, active flag.
// Objects are owned by the runtime; hold them across frames through Ref<GameObject>.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace engine {

class Scene;
class Runtime;

namespace detail {
template <typename T>
constexpr std::uint8_t HookMask() {
    std::uint8_t m = 0;
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
            m |= Component::kHookUpdate;
    } else {
        m |= Component::kHookUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            m |= Component::kHookFixedUpdate;
    } else {
        m |= Component::kHookFixedUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            m |= Component::kHookLateUpdate;
    } else {
        m |= Component::kHookLateUpdate;
    }
    return m;
}
}  // namespace detail

class GameObject final : public Object {
public:
    // Creates an active object in the scene being built, else the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l);
    // Sets the layer of this object and its whole subtree.
    void SetLayerRecursively(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    Scene* scene() const;
    // True from the Destroy request until the object is gone at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        raw->hooks_ = detail::HookMask<T>();
        Attach(std::move(owned));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Depth-first, this object first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (Transform* c : transform_->children())
            c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Over every loaded scene in hierarchy order: the first component of type T
    // on an object active in the hierarchy (or on any object), skipping
    // objects being destroyed.
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <typename T>
    static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);

    // Calls the message handler of that name on every behaviour of this object.
    // Returns whether any handler ran.
    bool SendMessage(std::string_view method);

    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    // For pools, when an object comes back: every handle taken so far to this
    // object, its components and its whole subtree reads null from now on, and
    // every tween aimed at any of them dies without callbacks, so nothing of its
    // last life reaches the next. Then each component of the subtree gets
    // OnRecycled to re-take its handles into the subtree. Call it on an
    // inactive object (its routines have stopped with the deactivation).
    void Recycle();

private:
    friend class Transform;
    friend class Runtime;
    friend class SceneManager;
    friend class Component;
    GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged(bool wasActiveInHierarchy, Scene* previousScene);
    int RootIndex() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children read their root's
    std::vector<std::unique_ptr<Component>> components_;
    size_t storeIndex_ = 0;
};

namespace detail {
// The current runtime's scenes, or null (GameObject.cpp).
SceneManager* CurrentScenes();
}  // namespace detail

template <typename T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    if (SceneManager* sm = detail::CurrentScenes())
        sm->ForEachObject([&](GameObject& g) {
            if (g.destroying_ || (!includeInactive && !g.activeInHierarchy_)) return true;
            found = g.GetComponent<T>();
            return found == nullptr;
        });
    return found;
}

template <typename T>
void GameObject::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    if (SceneManager* sm = detail::CurrentScenes())
        sm->ForEachObject([&](GameObject& g) {
            if (!g.destroying_ && (includeInactive || g.activeInHierarchy_)) g.GetComponents<T>(out);
            return true;
        });
}

// After a Recycle of `root`: re-takes `ref` in its object's new life if that
// object lies in root's subtree; handles to anything else are left alone.
template <typename T>
void RenewWithin(Ref<T>& ref, const GameObject& root) {
    T* p = ref.GetAnyLife();
    if (!p) return;
    const Transform* t = p->transform();
    const Transform* r = root.transform();
    while (t && t != r) t = t->parent();
    if (t) ref.Renew();
}

// Deferred to the end of the frame; the object stops receiving per-frame hooks at once.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps the object's root alive across scene loads that replace all scenes.
void DontDestroyOnLoad(GameObject* object);

// A template that builds an object tree and returns its root.
using Prefab = std::function<GameObject*()>;
// Builds the prefab with lifecycle hooks held back until the whole tree exists
// (so Awake sees the authored fields), then places it.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
