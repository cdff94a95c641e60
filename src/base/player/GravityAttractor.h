#pragma once
// On the planet: pulls free bodies towards its centre and stands them upright.
#include "platform/scene/Behaviour.h"

namespace engine {
class Rigidbody;
}

class GravityAttractor : public engine::Behaviour {
public:
    // Negative, so the force points at the attractor.
    float gravity = -9.8f;

    void Attract(engine::Rigidbody* body);
};
