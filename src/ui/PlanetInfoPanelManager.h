#pragma once
// The planet's name card, faded in while the rocket lands on a new planet.
#include <string>

#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Text;
}

class PlanetInfoPanelManager : public MonoSingleton<PlanetInfoPanelManager> {
public:
    engine::Ref<engine::Text> targetText;
    engine::Ref<engine::GameObject> planetInfoObject;
    float letterPause = 0.2f;
    std::string message;

    void SetTextActive(bool isActive);
};
