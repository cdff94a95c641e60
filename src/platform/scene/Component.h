#pragma once
// Components and their lifecycle hooks. The full contract is in docs/runtime.md.
//
// Hooks run on the main thread only:
//   Awake      once, when the component first becomes part of an active hierarchy
//   OnEnable   each time it becomes active and enabled
//   Start      once, at the start of the first frame after it was first enabled
//   FixedUpdate / Update / LateUpdate   every fixed step / frame while active, enabled and started
//   OnTriggerEnter/Exit/Stay, OnCollisionStay   after the physics step
//   OnDisable  each time it stops being active and enabled (also before OnDestroy)
//   OnApplicationQuit   when the runtime quits, before objects are torn down
//   OnDestroy  once, when the object or component is really destroyed (end of frame),
//              only if Awake ran
//   OnRecycled when a pool recycles the object (GameObject::Recycle), in the subtree
// Override hooks publicly: AddComponent detects which per-frame hooks a type
// overrides, so components pay nothing for hooks they do not have.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    // Inline: game code asks for it all the time.
    Transform* transform() const { return transform_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Active in the hierarchy and enabled.
    bool IsActiveAndEnabled() const;
    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }
    // True from a Destroy request (of it or its object) until it is gone.
    bool IsDestroying() const { return destroying_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}
    // After GameObject::Recycle of `root` (this component sits in its subtree)
    // invalidated every handle: re-take the handles that point inside that
    // subtree (RenewWithin), since they belong to the object's next life too.
    virtual void OnRecycled(GameObject& root) { (void)root; }
    // After the object's layer changed (for systems that keep it beside their own data).
    virtual void OnLayerChanged() {}

    // Which per-frame hooks the concrete type overrides (set by AddComponent).
    enum HookBits : std::uint8_t { kHookUpdate = 1, kHookFixedUpdate = 2, kHookLateUpdate = 4 };
    std::uint8_t Hooks() const { return hooks_; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineSystem;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's transform, set with gameObject_
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    bool destroying_ = false;
    bool heldBack_ = false;  // created inside a BuildScope that has not ended
    std::uint8_t hooks_ = 0;
    // Slots in the runtime's per-phase lists (-1 when absent).
    int slots_[3] = {-1, -1, -1};
    // Object-bound routines (head of the routine system's list) and pending delayed calls.
    std::int32_t firstRoutine_ = -1;
    std::int32_t invokeCount_ = 0;
};

}  // namespace engine
