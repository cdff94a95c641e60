#pragma once
// Quitting on a survivor level clears the last-exit time in memory: the base
// level then grants no offline gain for a time the player spent in space.
#include "platform/scene/Behaviour.h"

class SurvivorManager : public engine::Behaviour {
public:
    void OnApplicationQuit() override;
};
