#pragma once
// Where the shipped assets are, first that applies:
//   1. $ORBIT_MINERS_ASSETS (must be a directory; otherwise one warning and on)
//   2. "assets" next to the executable (the build links it there)
//   3. <prefix>/share/orbit-miners/assets for <prefix>/bin/<executable> (installed)
//   4. the source tree's assets folder (tests and runs from the build tree)
// Fonts the game ships sit beside it, in Dir().parent_path() / "fonts".
#include <filesystem>
#include <string_view>

namespace engine {

class Assets {
public:
    static std::filesystem::path Dir();
    // Dir() / relative.
    static std::filesystem::path Path(std::string_view relative);
};

}  // namespace engine
