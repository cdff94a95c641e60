#pragma once
// Marks an alien's attack volume; it has no behaviour of its own.
#include "platform/scene/Component.h"

class EnemyAttackTrigger : public engine::Component {};
