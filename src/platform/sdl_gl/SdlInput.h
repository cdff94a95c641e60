#pragma once
// SDL backend of the input system: the window hands every SDL_Event to
// HandleEvent, which turns it into InputSystem events in screen pixels
// (bottom-left origin). It also owns the open game controllers and plays rumble
// on the most recently connected one.
#include <SDL.h>

#include <vector>

#include "platform/input/InputSystem.h"

namespace engine {

class SdlInput {
public:
    // openControllers initialises SDL's game-controller subsystem (off for pure event-translation tests).
    explicit SdlInput(InputSystem& input, bool openControllers = true);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Returns whether the event was an input event.
    bool HandleEvent(const SDL_Event& event);

    bool HasController() const { return active_ != nullptr; }
    // Motor strengths in 0..1. False when no controller is open or it cannot rumble.
    bool Rumble(float lowFrequency, float highFrequency, int milliseconds);
    void StopRumble();

    static Key MapScancode(SDL_Scancode code);

private:
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID instance);

    InputSystem& input_;
    bool controllersInitialised_ = false;
    std::vector<SDL_GameController*> controllers_;
    SDL_GameController* active_ = nullptr;
};

}  // namespace engine
