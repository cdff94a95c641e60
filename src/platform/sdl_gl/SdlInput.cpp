/*
 * Translates SDL events into InputSystem pushes. HandleEvent is the entry point: it converts
 * positions, keys, buttons and axes with the helpers above it, and passes device arrivals and
 * removals to OpenController and CloseController. Those two keep the list of open pads and the
 * active one, whose events alone are forwarded and which alone rumbles. Mouse, touch and keyboard
 * translation work without the controller subsystem.
 */
#include "platform/sdl_gl/SdlInput.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/display/Screen.h"

namespace engine {

namespace {

// Mouse events come in window points with y growing downward. Scaling by the DPI factor gives
// pixels, then y is flipped against the screen height: at scale 2 and height 1920, point (100, 50)
// becomes (200, 1820).
Vec2 FromWindowPoint(int x, int y) {
    const float s = Screen::dpiScale();
    return {static_cast<float>(x) * s, static_cast<float>(Screen::height()) - static_cast<float>(y) * s};
}

// Finger positions are fractions of the window, so they need no DPI factor. On a 1080x1920 screen
// (0.5, 0.25) becomes (540, 1440).
Vec2 FromNormalised(float x, float y) {
    return {x * static_cast<float>(Screen::width()), (1.f - y) * static_cast<float>(Screen::height())};
}

// SDL finger ids are 64-bit and may be large; the UI only needs them distinct among live touches.
int FingerId(SDL_FingerID id) {
    // Keeping the low 30 bits gives a non-negative number that fits an int: 0x40000005 becomes 5.
    // Down, move and up events must all go through here so that one touch keeps one id.
    return static_cast<int>(static_cast<std::uint64_t>(id) & 0x3fffffff);
}

float AxisValue(Sint16 v) {
    // The negative end reaches -32768, and -32768 / 32767 is slightly below -1, hence the clamp.
    return std::clamp(static_cast<float>(v) / 32767.f, -1.f, 1.f);
}

// SDL's stick Y grows downward, so both Y axes ask the caller to negate the value; triggers and X
// axes pass unchanged. On false, out is left unset and must not be read.
bool MapAxis(Uint8 sdlAxis, GamepadAxis& out, bool& flip) {
    flip = false;
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = GamepadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = GamepadAxis::LeftY;
            flip = true;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = GamepadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = GamepadAxis::RightY;
            flip = true;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            out = GamepadAxis::LeftTrigger;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            out = GamepadAxis::RightTrigger;
            return true;
        default:
            return false;
    }
}

// Face buttons are named by position instead of by letter, so A becomes South and Y becomes North.
// Buttons outside the list, such as the guide button, return false and leave out unset.
bool MapButton(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = GamepadButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = GamepadButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = GamepadButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = GamepadButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = GamepadButton::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = GamepadButton::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = GamepadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = GamepadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = GamepadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = GamepadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = GamepadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlInput::SdlInput(InputSystem& input, bool openControllers) : input_(input) {
    // Without the subsystem controllersInitialised_ stays false, which turns OpenController into a
    // no-op and keeps the destructor from quitting something this object never started.
    if (!openControllers) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warn("input: game controllers unavailable ({})", SDL_GetError());
        return;
    }
    controllersInitialised_ = true;
    // Pads already plugged in also arrive as CONTROLLERDEVICEADDED events on the first poll.
}

SdlInput::~SdlInput() {
    // Handles have to be closed while the controller subsystem is still running, so it is quit
    // last.
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    active_ = nullptr;
    if (controllersInitialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Maps physical key positions, not the characters of the keyboard layout. The three range checks
// rely on the letters, digits 1 to 9 and F1 to F12 being consecutive in both enums: SDL_SCANCODE_C
// lies 2 past A and gives Key::A + 2. Unlisted keys give Key::None.
Key SdlInput::MapScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        // SDL places 0 after 9 in its scancode order, so it falls outside the 1 to 9 range above.
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

// True means the event was of an input kind, even if nothing was pushed: emulated mouse events,
// key repeats, unmapped buttons and events from inactive pads are swallowed here.
bool SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // Touch screens also send emulated mouse events; the touch events already carry them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            input_.PushMouseMove(FromWindowPoint(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            MouseButton b;
            switch (e.button.button) {
                case SDL_BUTTON_LEFT:
                    b = MouseButton::Left;
                    break;
                case SDL_BUTTON_RIGHT:
                    b = MouseButton::Right;
                    break;
                case SDL_BUTTON_MIDDLE:
                    b = MouseButton::Middle;
                    break;
                default:
                    // Extra mouse buttons have no counterpart here; returning also keeps b from
                    // being used unset.
                    return true;
            }
            input_.PushMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, FromWindowPoint(e.button.x, e.button.y));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float y = e.wheel.preciseY;
            // A flipped wheel reports values of opposite sign, so negating them restores the usual
            // direction: -1.5 becomes 1.5.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            input_.PushMouseWheel(y);
            return true;
        }
        case SDL_FINGERDOWN:
            input_.PushTouchDown(FingerId(e.tfinger.fingerId), FromNormalised(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            input_.PushTouchMove(FingerId(e.tfinger.fingerId), FromNormalised(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            input_.PushTouchUp(FingerId(e.tfinger.fingerId), FromNormalised(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated key-down events; dropping them leaves one press and one
            // release per hold.
            if (e.key.repeat) return true;
            const Key k = MapScancode(e.key.keysym.scancode);
            if (k != Key::None) input_.PushKey(k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The event carries a joystick instance id, so the active pad's id is looked up for
            // the comparison. Other open pads stay silent until they become active.
            if (!active_ || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(active_)) != e.caxis.which)
                return true;
            GamepadAxis axis;
            bool flip;
            if (!MapAxis(e.caxis.axis, axis, flip)) return true;
            const float v = AxisValue(e.caxis.value);
            // A stick pushed fully up reads -32768, is clamped to -1 and is pushed as +1.
            input_.PushGamepadAxis(axis, flip ? -v : v);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!active_ || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(active_)) != e.cbutton.which)
                return true;
            GamepadButton b;
            if (MapButton(e.cbutton.button, b))
                input_.PushGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // The same field means different things in these two events: a device index on
            // arrival, an instance id on removal. The two methods are therefore not
            // interchangeable in what they accept.
            OpenController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            return true;
        case SDL_WINDOWEVENT:
            // Focus loss is reported to the input system but still returns false, because it is a
            // window event and not an input event.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.PushFocusLost();
            return false;
        default:
            return false;
    }
}

void SdlInput::OpenController(int deviceIndex) {
    if (!controllersInitialised_) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warn("input: could not open game controller {} ({})", deviceIndex, SDL_GetError());
        return;
    }
    // The same pad can be announced twice (at start-up and on the first poll).
    if (std::find(controllers_.begin(), controllers_.end(), c) == controllers_.end())
        controllers_.push_back(c);
    // The newest pad takes over as the source of events and the target of rumble, even if another
    // one is still connected.
    active_ = c;
    input_.PushGamepadConnected(true);
    Log::Info("input: game controller \"{}\" connected",
              SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
}

// Looks the pad up by instance id among the open handles; an id that is not in the list is
// ignored. Removing a pad that is not active pushes nothing to the input system.
void SdlInput::CloseController(SDL_JoystickID instance) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(), [&](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instance;
    });
    if (it == controllers_.end()) return;
    SDL_GameController* gone = *it;
    // Erased before the fallback is chosen below, so that back() cannot return the handle being
    // closed.
    controllers_.erase(it);
    SDL_GameControllerClose(gone);
    if (active_ == gone) {
        // Releases whatever the removed pad held before a remaining one takes over.
        input_.PushGamepadConnected(false);
        // The last remaining entry is the pad added most recently: with A, B and C open and C
        // active, removing C hands over to B.
        active_ = controllers_.empty() ? nullptr : controllers_.back();
        if (active_) input_.PushGamepadConnected(true);
    }
}

bool SdlInput::Rumble(float lowFrequency, float highFrequency, int milliseconds) {
    // A zero or negative duration is refused before SDL is called and leaves a running rumble as
    // it is; StopRumble is the way to end one.
    if (!active_ || milliseconds <= 0) return false;
    // Clamps to 0..1 and rounds to SDL's 16-bit range: 0.5 gives 32768, and 1 gives 65535.5, which
    // truncates to 65535.
    auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.f, 1.f) * 65535.f + 0.5f); };
    return SDL_GameControllerRumble(active_, motor(lowFrequency), motor(highFrequency),
                                    static_cast<Uint32>(milliseconds)) == 0;
}

void SdlInput::StopRumble() {
    // A new rumble call replaces the one in progress, so zero strength stops the motors.
    if (active_) SDL_GameControllerRumble(active_, 0, 0, 0);
}

}  // namespace engine
