#pragma once
// Tiny worlds for the physics tests: a runtime per test, a clean layer table,
// object builders and a probe that records every contact hook.
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "support/EngineTest.h"

namespace engine::test {

// Records "Enter:<other>", "Exit:<other>" in order, and counts stays.
class ContactProbe : public Behaviour {
public:
    std::vector<std::string> log;
    int triggerStays = 0;
    int collisionStays = 0;
    Collision lastCollision;
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        log.push_back("Enter:" + other.gameObject()->name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { log.push_back("Exit:" + other.gameObject()->name()); }
    void OnTriggerStay(Collider&) override { ++triggerStays; }
    void OnCollisionStay(Collision& c) override {
        ++collisionStays;
        lastCollision = c;
    }
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LayerMask::ResetTable();
    }
    void TearDown() override {
        EngineTest::TearDown();
        LayerMask::ResetTable();
    }

    GameObject* Make(const std::string& name, const Vec3& pos, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        return go;
    }
    SphereCollider* Sphere(const std::string& name, const Vec3& pos, float r, int layer = 0) {
        return Make(name, pos, layer)->AddComponent<SphereCollider>(r);
    }
    BoxCollider* Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0) {
        return Make(name, pos, layer)->AddComponent<BoxCollider>(size);
    }
    // Steps exactly n fixed steps (one per frame of the fixed dt).
    void FixedSteps(int n) {
        for (int i = 0; i < n; ++i) runtime().Step(runtime().Settings().fixedDeltaTime);
    }
    PhysicsWorld& World() { return runtime().GetOrAddSystem<PhysicsWorld>(); }
    float FixedDt() const { return runtime_->Settings().fixedDeltaTime; }
};

// Moves its object a fixed amount every fixed step, as a physics-update tween would.
class FixedMover : public Behaviour {
public:
    Vec3 perStep{0.f};
    void FixedUpdate() override { transform()->SetPosition(transform()->position() + perStep); }
};

}  // namespace engine::test
