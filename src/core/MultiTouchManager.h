#pragma once
// Test money: three fingers on the screen add 1000 once per touch; lifting a
// finger lets the next three-finger touch count again.
#include "platform/scene/Behaviour.h"

class MultiTouchManager : public engine::Behaviour {
public:
    bool isTriggered = false;
    bool once = false;

    void Update() override;
    // For a control or event that a scene may bind: one more rocket-part award.
    void OnThreeFingersTouch();
};
