#pragma once
// What a UI element hears about one pointer (the mouse or one finger).
#include "platform/input/InputTypes.h"

namespace engine {

class UiBehaviour;

struct PointerEvent {
    int pointerId = kMousePointer;
    Vec2 position{0.f};       // screen pixels, bottom-left origin
    Vec2 delta{0.f};          // since the previous event of this pointer
    Vec2 pressPosition{0.f};  // where the press landed
    float scroll = 0.f;       // wheel lines, +up (scroll events only)
};

}  // namespace engine
