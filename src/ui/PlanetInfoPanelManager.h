#pragma once
// The planet information text: fades in while the rocket lands on a new
// planet and out after the player has jumped out; WriteText types the message
// with each letter scrambled a few times before it settles.
#include <string>

#include "core/MonoSingleton.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Task.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class PlanetInfoPanelManager : public MonoSingleton<PlanetInfoPanelManager> {
public:
    engine::Ref<engine::Text> targetText;
    engine::Ref<engine::GameObject> planetInfoObject;
    float letterPause = 0.2f;
    std::string message;

    // Shows (fade in over 3 s after 1 s) or hides (fade out over 3 s, then hide) the info.
    void SetTextActive(bool isActive);
    // Starts the typewriter over `message`.
    void WriteText();
    // A random capital letter A..Z.
    static char RandomLetter();

private:
    engine::Task TypeText();
    engine::Routine typing_;
};
