#pragma once
// Where the shipped assets are, first that applies:
//   1. $ORBIT_MINERS_ASSETS (must be a directory; otherwise one warning and on)
//   2. "assets" next to the executable (the build links it there)
//   3. <prefix>/share/orbit-miners/assets for <prefix>/bin/<executable> (installed)
//   4. the source tree's assets folder (tests and runs from the build tree)
// Fonts the game ships sit beside it, in Dir().parent_path() / "fonts".
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Assets {
public:
    static std::filesystem::path Dir();
    // Dir() / relative.
    static std::filesystem::path Path(std::string_view relative);

    // The one way the runtime and the game read a shipped asset: the text of
    // Dir() / folder / (name + ".json"). False, with one log line naming the
    // asset and the problem, for a name that is not an asset name, a missing
    // or unreadable file, or one larger than kMaxAssetBytes; `out` is then
    // untouched.
    static bool ReadText(std::string_view folder, std::string_view name, std::string& out);
    // Letters, digits, '_', '-', '.', and '/' between folder names; no "..".
    static bool IsValidName(std::string_view name);

    // The biggest shipped asset is a few tens of kilobytes; anything near this is not ours.
    static constexpr std::size_t kMaxAssetBytes = 4u << 20;
};

}  // namespace engine
