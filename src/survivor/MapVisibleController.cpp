#include "survivor/MapVisibleController.h"

#include "core/EventManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Wait.h"
#include "survivor/PlayerStateMachine.h"

void MapVisibleController::Awake() {
    if (!player)
        if (auto* p = engine::GameObject::FindObjectOfType<PlayerStateMachine>())
            player.Reset(p->transform());
}

void MapVisibleController::OnEnable() {
    EventManager::startGame.Add(this, &MapVisibleController::StartGame);
}

void MapVisibleController::OnDisable() {
    EventManager::startGame.Remove(this, &MapVisibleController::StartGame);
    running_ = false;  // the routine ends with the object
}

void MapVisibleController::StartGame() {
    if (running_) return;
    running_ = true;
    StartRoutine(CheckDistance());
}

void MapVisibleController::ApplyVisibility() {
    const engine::Transform* p = player.Get();
    // Without a player in play there is nothing to be near: leave the spawners as they are.
    if (!p || !p->gameObject()->activeInHierarchy()) return;
    const engine::Vec3 at = p->position();
    for (auto& ref : spawners) {
        engine::GameObject* s = ref.Get();
        if (!s) continue;
        const bool near = glm::distance(s->transform()->position(), at) <= activationDistance;
        if (near != s->activeSelf()) s->SetActive(near);
    }
}

engine::Task MapVisibleController::CheckDistance() {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    while (true) {
        ApplyVisibility();
        if (!co_await engine::Seconds(0.5)) break;
    }
}
