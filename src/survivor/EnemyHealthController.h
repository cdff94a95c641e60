#pragma once
// Kept on the alien objects; the health bar is driven by EnemyStateMachine.
#include "platform/scene/Component.h"

class EnemyHealthController : public engine::Component {
public:
    void ShowHealthBar(bool isActive) { (void)isActive; }
};
