#pragma once
// A runtime subsystem (tweens, physics, cameras, rendering...). The runtime
// calls these hooks at their place in the frame; within a phase, systems run
// in ascending Order(). Systems are added lazily with Runtime::GetOrAddSystem
// by the first component that needs one. The orders in use:
//   input -100, routines 0, tweens 10, physics 100, navigation 110,
//   animation 150, camera brains 200, UI 300, rendering 1000.
#include <span>

namespace engine {

class Component;
class Object;
class GameObject;
class Runtime;

class System {
public:
    virtual ~System() = default;
    virtual int Order() const { return 0; }

    // The very first thing of a frame, before any OnBeginFrame and after the
    // clock moved: bookkeeping only, no game code.
    virtual void OnFrameStart() {}
    // Start of frame: input edges.
    virtual void OnBeginFrame(float /*unscaledDt*/) {}
    // Each fixed step, after FixedUpdate hooks.
    virtual void OnFixedStep(float /*fixedDt*/) {}
    // After Update hooks.
    virtual void OnUpdate(float /*dt*/, float /*unscaledDt*/) {}
    // After LateUpdate hooks (camera brains).
    virtual void OnLateUpdate(float /*dt*/) {}
    virtual void OnRender() {}
    // After end-of-frame routines, before deferred destruction.
    virtual void OnEndOfFrame() {}

    // A component ran OnDisable (itself disabled, or its object deactivated).
    virtual void OnComponentDisabled(Component&) {}
    // An object left the active hierarchy, after the OnDisable hooks of its
    // components (also those disabled earlier get this one). Object-bound work stops here.
    virtual void OnObjectDeactivated(GameObject&) {}
    // A single component is about to be freed (Destroy(component)); its OnDestroy ran.
    virtual void OnComponentDestroyed(Component&) {}
    // An object is about to be freed (end of frame or scene replacement); the
    // OnDestroy hooks of its components ran, the components still exist.
    virtual void OnObjectDestroyed(GameObject&) {}
    // A pool recycled an object (GameObject::Recycle): these are it, its
    // components and its subtree, before their handles are invalidated. Work
    // aimed at them must not reach their next life.
    virtual void OnObjectsRecycled(std::span<Object* const>) {}
    // The runtime is going away: every object is gone and no system has been
    // deleted yet. Drop work here that could reach other systems when freed.
    virtual void OnShutdown() {}

    // The runtime that owns this system (valid from AddSystem on, not in the constructor).
    Runtime& runtime() const { return *runtime_; }

private:
    friend class Runtime;
    Runtime* runtime_ = nullptr;
};

}  // namespace engine
