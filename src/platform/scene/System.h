#pragma once
// A runtime subsystem (tweens, physics, cameras, rendering...). The runtime
// calls these hooks at their place in the frame; within a phase, systems run
// in ascending Order(). Systems are added lazily with Runtime::GetOrAddSystem
// by the first component that needs one. The orders in use:
//   input -100, routines 0, tweens 10, physics 100, navigation 110,
//   animation 150, camera brains 200, UI 300, rendering 1000.
namespace engine {

class Component;
class GameObject;

class System {
public:
    virtual ~System() = default;
    virtual int Order() const { return 0; }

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

    // A component ran OnDisable (object-bound work stops here).
    virtual void OnComponentDisabled(Component&) {}
    // An object is about to be freed (end of frame or scene replacement).
    virtual void OnObjectDestroyed(GameObject&) {}
};

}  // namespace engine
