#pragma once
// Authoring scenes only: a control switches straight to a named scene (no
// fade, no save).
#include <string>

#include "platform/scene/Behaviour.h"

class ArtSceneController : public engine::Behaviour {
public:
    void Load(const std::string& sceneName);
};
