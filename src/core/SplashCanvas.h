#pragma once
// The splash scene's start-up. It runs the start-up initialisers (frame rate,
// post-processing, shadows, haptics) once; after GameSettings.splashDuration
// seconds it loads the save file (or writes a new one from the shipped
// defaults), resets the level loop counter and opens the level the player
// reached last.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Task.h"

class SplashCanvas : public engine::Behaviour {
public:
    void Start() override;

private:
    engine::Task Run();
};
