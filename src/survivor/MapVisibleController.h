#pragma once
// Keeps only the spawners near the player running: far ones off, near ones
// on, checked twice a second once the run has started.
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Task.h"

class MapVisibleController : public engine::Behaviour {
public:
    float activationDistance = 20.f;
    std::vector<engine::Ref<engine::GameObject>> spawners;
    engine::Ref<engine::Transform> player;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void StartGame();
    engine::Task CheckDistance();

    // One pass over the spawners.
    void ApplyVisibility();

private:
    bool running_ = false;
};
