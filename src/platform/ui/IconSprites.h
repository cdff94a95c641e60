#pragma once
// Icons from the installed icon font (Font Awesome 4.7, Debian package
// fonts-font-awesome), rasterised once into the shape atlas so they batch with
// the shapes. Without the font, icons fall back to a generated shape (logged once).
#include <cstdint>
#include <memory>

#include "platform/ui/Sprite.h"

namespace engine {

enum class Icon {
    Star,
    Bolt,
    Heart,
    Shield,
    Fuel,
    Speed,
    Money,
    Rocket,
    Lock,
    Unlock,
    Check,
    Close,
    Cog,
    ArrowUp,
    Diamond,
    Crosshairs,
    Play,
    Pause,
    Refresh,
    Trophy,
    Bomb,
    Fire,
    Plus,
    User,
    Gift,
    Home,
    HandPointer,
    Count
};

class IconSprites {
public:
    // Rasterised at 96 pixels on first use.
    static std::shared_ptr<const Sprite> Get(Icon icon);
    // The icon's code point in the icon font (for texts set in Font::Icons()).
    static std::uint32_t Codepoint(Icon icon);
    static constexpr int kPixelSize = 96;
};

}  // namespace engine
