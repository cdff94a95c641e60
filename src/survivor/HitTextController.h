#pragma once
// Damage numbers: a pooled text (pool id HIT_TEXT) pops over the hit enemy,
// rises, fades and goes back to its pool after 1 s.
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine

class HitTextController : public MonoSingleton<HitTextController> {
public:
    float upperRange = 50.f;
    engine::Camera* cam = nullptr;

    void SetHitText(float damageValue, engine::Transform* enemyTransform);
    void HitSequence(engine::Transform* hitTextTransform, engine::Text* hitText);
    void GoPool(engine::GameObject* textObject, engine::Text* hitText);
};
