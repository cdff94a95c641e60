#pragma once
// Components and objects switched off at once when the player leaves the planet.
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

class PlayerCloseComponentController : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Component>> willCloseComponents;
    std::vector<engine::Ref<engine::GameObject>> willCloseObjects;

    void CloseComponents();
};
