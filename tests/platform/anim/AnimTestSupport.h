/*
 * Builds the small hierarchy that the animation tests pose and read back, and records which events
 * reached it. MakeModel creates new objects on each call, parses the JSON and attaches an
 * Animator, leaving the fixture's pointers on the newest model, so a test with several models must
 * copy the pointers it still needs before calling again. EventProbe belongs on the same object as
 * the Animator, because its handlers look the Animator up there to stamp each event.
 */
#pragma once
// A tiny skeleton (Model > Leg, Model > Arm > Hand) with an Animator, and a
// behaviour that records the animation events it receives.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "support/EngineTest.h"

namespace engine::test {

struct Received {
    std::string name;
    float normalizedTime;  // of layer 0's current state when the event arrived
};

class EventProbe : public Behaviour {
public:
    // Awake registers one handler per name given here; events with other names are not recorded.
    explicit EventProbe(std::vector<std::string> names) : names_(std::move(names)) {}
    void Awake() override {
        for (const auto& n : names_)
            AddMessageHandler(n, [this, n] {
                auto* a = gameObject()->GetComponent<Animator>();
                got.push_back({n, a->GetCurrentAnimatorStateInfo(0).normalizedTime});
            });
    }
    int Count(std::string_view n) const {
        int c = 0;
        for (const auto& r : got) c += r.name == n;
        return c;
    }
    std::vector<Received> got;

private:
    std::vector<std::string> names_;
};

class AnimTest : public EngineTest {
protected:
    Animator* MakeModel(std::string_view controllerJson) {
        model = GameObject::Create("Model");
        leg = GameObject::Create("Leg", model->transform())->transform();
        arm = GameObject::Create("Arm", model->transform())->transform();
        hand = GameObject::Create("Hand", arm)->transform();
        arm->SetLocalPosition({0.f, 1.f, 0.f});
        hand->SetLocalPosition({0.f, 0.f, 1.f});
        // Parse can return null for unusable text. The Animator is added all the same, so callers
        // can still step it.
        controller = AnimatorController::Parse(controllerJson, "test");
        return model->AddComponent<Animator>(controller);
    }

    GameObject* model = nullptr;
    Transform* leg = nullptr;
    Transform* arm = nullptr;
    Transform* hand = nullptr;
    std::shared_ptr<const AnimatorController> controller;
};

}  // namespace engine::test
