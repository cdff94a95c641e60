#pragma once
// What a kill pays, shown on the HUD: star icons drop at the victim's screen
// position, scatter, fly to the star counter and add 1 to MeteorParts each on
// arrival (0.9 s); an award icon flies to the rocket-part counter and adds 1
// to AwardPartCount (2 s). Icons are pooled (pool ids GEM and ROCKET_PIECE).
#include "core/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/math/RandomSource.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class CollectibleController : public MonoSingleton<CollectibleController> {
public:
    float range = 100.f;
    engine::Ref<engine::RectTransform> meteorIcon;  // tagged "MeteorIcon"
    engine::Ref<engine::RectTransform> awardIcon;   // tagged "AwardIcon"
    engine::Camera* cam = nullptr;

    void Start() override;

    void GetStarCollectible(int amount, engine::Transform* enemyTransform);
    void GetAwardCollectible(engine::Transform* rocketPieceTransform);
    void DropStarSequence(engine::RectTransform* collectible);
    void DropAwardSequence(engine::RectTransform* award);
    engine::Vec2 RandomPos();
    void GoPool(int objectPoolID, engine::GameObject* collectible);

private:
    engine::RectTransform* Place(int poolId, engine::Transform* worldTransform);
    engine::Vec2 AnchoredAt(engine::RectTransform* target, engine::RectTransform* icon);
    engine::Camera* MainCamera();

    // The scatter is looks only: its own stream keeps the game's draws the same
    // however many icons fly.
    engine::RandomSource scatter_{0x5CA77E5u};
};
