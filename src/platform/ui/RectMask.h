#pragma once
// Clips the element's children (and their hit testing) to its rectangle, as
// seen on screen (the axis-aligned bounds if the element is rotated).
#include "platform/ui/UiBehaviour.h"

namespace engine {

class RectMask final : public UiBehaviour {};

}  // namespace engine
