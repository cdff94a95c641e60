#pragma once
// Marks the award icon's object (the rocket-piece icon of the HUD).
#include "platform/scene/Behaviour.h"

class AwardController : public engine::Behaviour {};
