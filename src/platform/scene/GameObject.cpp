/*
 * Keeps the bookkeeping of the scene graph: component ownership, each scene's root list and the
 * active flags. Code here updates that local state and hands activation, recycling notices and
 * destruction to the current Runtime. After a reparenting, OnParentChanged first settles the root
 * list, then the active state. With no Runtime, Create returns null and Destroy does nothing,
 * while SetEnabled and SetActive still store their flag.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/log/Assert.h"
#include "platform/log/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"

namespace engine {

SceneManager* detail::CurrentScenes() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->Scenes() : nullptr;
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    if (Runtime* rt = Runtime::Current()) {
        rt->SetComponentEnabled(*this, value);
    } else {
        enabled_ = value;
    }
}

// The Transform is wired by hand because Attach copies transform_, which is still null here. It
// becomes the first entry of components_, and OnComponentAttached is not called for it.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    transform_->gameObject_ = this;
    transform_->transform_ = transform_;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Runtime* rt = Runtime::Current();
    ENGINE_ASSERT(rt != nullptr, "GameObject::Create needs a running Runtime");
    if (!rt) return nullptr;
    GameObject* go = rt->NewObject(std::move(name));
    if (parent)
        go->transform_->SetParent(parent, false);  // activates with the parent
    else
        rt->ActivateTree(*go);
    return go;
}

Scene* GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->scene_;
}

int GameObject::RootIndex() const {
    Scene* s = scene_;
    if (!s) return 0;
    auto it = std::find(s->roots_.begin(), s->roots_.end(), this);
    return static_cast<int>(it - s->roots_.begin());
}

void GameObject::SetLayer(int l) {
    if (layer_ == l) return;
    layer_ = l;
    for (const auto& c : components_) c->OnLayerChanged();
}

// The walk goes on below an object whose layer already matches, since a child's layer can differ
// from its parent's.
void GameObject::SetLayerRecursively(int l) {
    SetLayer(l);
    for (Transform* c : transform_->children()) c->gameObject()->SetLayerRecursively(l);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // Under an inactive parent only activeSelf_ changes; OnParentChanged reads it if the object
    // later moves to an active parent.
    bool parentActive = transform_->parent() ? transform_->parent()->gameObject()->activeInHierarchy_ : true;
    Runtime* rt = Runtime::Current();
    if (value && parentActive) {
        if (rt) rt->ActivateTree(*this);
    } else if (!value && parentActive) {
        if (rt) rt->DeactivateTree(*this);
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.gameObject_ = this;
    ref.transform_ = transform_;
    // A component added to an object already being destroyed is marked too, so GetComponent and
    // SendMessage skip it.
    if (destroying_) ref.destroying_ = true;
    components_.push_back(std::move(c));
    // Told last, so the runtime sees a component that is owned and has its back pointers. ref
    // stays valid because moving a unique_ptr does not move the component.
    if (Runtime* rt = Runtime::Current()) rt->OnComponentAttached(ref);
}

// Expects the new parent link to be in place; the old scene is passed in because scene() would
// already climb the new chain.
void GameObject::OnParentChanged(bool wasActive, Scene* previousScene) {
    // Roots live in their scene's list; children do not. An object taken out
    // of a hierarchy stays in that hierarchy's scene (so a child of a kept
    // object is still kept).
    Transform* p = transform_->parent();
    if (p) {
        if (scene_) {
            auto& r = scene_->roots_;
            r.erase(std::remove(r.begin(), r.end(), this), r.end());
            scene_ = nullptr;
        }
    } else if (!scene_) {
        Runtime* rt = Runtime::Current();
        Scene* s = previousScene ? previousScene : rt ? rt->Scenes().SceneForNewObjects() : nullptr;
        if (s) {
            scene_ = s;
            s->roots_.push_back(this);
        }
    }
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    bool nowActive = parentActive && activeSelf_;
    Runtime* rt = Runtime::Current();
    if (!rt) {
        activeInHierarchy_ = nowActive;
        return;
    }
    // Calls the runtime only on a change: an active object moved under an inactive parent has
    // wasActive true and nowActive false, so its tree is deactivated.
    if (nowActive && !wasActive)
        rt->ActivateTree(*this);
    else if (!nowActive && wasActive)
        rt->DeactivateTree(*this);
}

bool GameObject::SendMessage(std::string_view method) {
    bool any = false;
    // Indexed, with the size read anew each turn, because a handler may add components and so
    // reallocate the vector; those added are visited too.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c)) any |= b->HandleMessage(method);
    }
    return any;
}

namespace {
void CollectSubtree(GameObject& go, std::vector<Object*>& out) {
    out.push_back(&go);
    for (const auto& c : go.components()) out.push_back(c.get());
    for (Transform* child : go.transform()->children()) CollectSubtree(*child->gameObject(), out);
}
}  // namespace

void GameObject::Recycle() {
    ENGINE_ASSERT(!activeInHierarchy_, "GameObject::Recycle expects an inactive object");
    // Reused per call: recycling in steady state allocates nothing.
    static thread_local std::vector<Object*> subtree;
    subtree.clear();
    CollectSubtree(*this, subtree);
    // Systems first (tweens die here), while their work still matches the targets.
    if (Runtime* rt = Runtime::Current()) rt->NotifyRecycled(subtree);
    // Every generation moves before any OnRecycled runs, because RenewWithin copies the target's
    // current value: a handle renewed at 3 would read null again once its target went to 4.
    for (Object* o : subtree) o->BumpGeneration();
    for (Object* o : subtree)
        if (auto* c = dynamic_cast<Component*>(o)) c->OnRecycled(*this);
    subtree.clear();
}

void Destroy(GameObject* object) {
    if (!object) return;
    if (Runtime* rt = Runtime::Current()) rt->RequestDestroy(*object);
}

void Destroy(Component* component) {
    if (!component) return;
    // The object and its components hold transform_ as a raw pointer, so removing the Transform
    // alone would leave them dangling.
    if (dynamic_cast<Transform*>(component)) {
        ENGINE_ASSERT(false, "a Transform cannot be destroyed; destroy its GameObject");
        return;
    }
    if (Runtime* rt = Runtime::Current()) rt->RequestDestroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    rt->Scenes().KeepAcrossLoads(*object);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: empty prefab");
        return nullptr;
    }
    GameObject* root = nullptr;
    {
        BuildScope scope;
        root = prefab();
        if (root && parent) root->transform()->SetParent(parent, false);
    }
    return root;
}

GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: empty prefab");
        return nullptr;
    }
    GameObject* root = nullptr;
    {
        BuildScope scope;
        root = prefab();
        if (root) {
            if (parent) root->transform()->SetParent(parent, false);
            // Set after the parent link and inside the scope, so hooks held back during the build
            // find the root placed.
            root->transform()->SetPositionAndRotation(position, rotation);
        }
    }
    return root;
}

}  // namespace engine
