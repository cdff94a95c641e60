#pragma once
// The game's application icon, drawn in code: a small mined planet with its
// ring and a glowing crystal, on a rounded night-sky tile. The same pixels
// become the window icon and, at build time, the hicolor PNGs of the desktop
// entry.
#include <cstdint>
#include <vector>

namespace om {

// size x size RGBA pixels, row by row from the top; anti-aliased.
std::vector<std::uint8_t> DrawAppIcon(int size);

}  // namespace om
