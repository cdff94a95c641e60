#pragma once
// The boss's arena: the player flying in starts the fight once, walls the area
// off behind them and tells the level the boss sequence has begun.
#include <vector>

#include "core/GameEnums.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace engine {
class BoxCollider;
class Collider;
class Transform;
}  // namespace engine

class BossStateMachine;

class BossAreaTrigger : public engine::Behaviour {
public:
    engine::Ref<BossStateMachine> bossSM;
    BossType bossType = BossType::Boss_Fire;
    // Walls the area off; disabled until the fight.
    engine::Ref<engine::BoxCollider> closeCollider;
    std::vector<engine::Ref<engine::Transform>> closeAreaObjects;
    // Each piece's closed position and Euler rotation.
    std::vector<engine::Vec3> objectsPositions;
    std::vector<engine::Vec3> objectsRotations;
    bool setCloseAreaObjects = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // True once the player has entered and the area closed.
    bool IsClosed() const { return closed_; }

private:
    void CloseArea();

    engine::Ref<engine::Collider> _collider;
    bool closed_ = false;
};
