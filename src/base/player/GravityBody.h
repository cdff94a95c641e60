#pragma once
// A free body that falls onto the planet and stands upright on it.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace engine {
class Rigidbody;
}
class GravityAttractor;

class GravityBody : public engine::Behaviour {
public:
    engine::Ref<GravityAttractor> planet;
    engine::Ref<engine::Rigidbody> rigidbody;

    void Awake() override;
    void FixedUpdate() override;
};
