/*
 * Finds the asset folder and reads JSON text from it by name. Dir() tries its candidates anew on
 * each call, so a changed environment variable takes effect at once. ReadText() puts a request
 * through the name check, file type, size and read in that order, and fills the caller's string at
 * the very end.
 */
#include "platform/storage/Assets.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/storage/Storage.h"

namespace engine {
namespace fs = std::filesystem;

fs::path Assets::Dir() {
    std::error_code ec;
    if (const char* env = std::getenv("ORBIT_MINERS_ASSETS"); env && *env) {
        if (fs::is_directory(env, ec)) return env;
        // Remembers the last bad value, so repeated lookups with the same setting warn once.
        static std::string warnedFor;
        if (warnedFor != env) {
            warnedFor = env;
            Log::Warn("assets: ORBIT_MINERS_ASSETS={} is not a directory; using the built-in assets", env);
        }
    }
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, both places relative to the executable are skipped.
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside;
        // Installed: <prefix>/bin/orbit-miners reads <prefix>/share/orbit-miners/assets.
        fs::path installed = exe.parent_path().parent_path() / "share" / "orbit-miners" / "assets";
        if (fs::is_directory(installed, ec)) return installed;
    }
    // A path fixed at build time, returned without checking that it exists.
    return fs::path(OM_SOURCE_DIR) / "assets";
}

fs::path Assets::Path(std::string_view relative) {
    return Dir() / fs::path(relative);
}

bool Assets::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::size_t segStart = 0;
    // Runs one step past the end so the last segment is checked like the others. In "a/../b" the
    // slash at i = 1 closes "a" and the one at i = 4 closes "..", which is refused; "a..b" passes.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            std::string_view seg = name.substr(segStart, i - segStart);
            if (seg.empty() || seg == "." || seg == "..") return false;
            segStart = i + 1;
            continue;
        }
        char c = name[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool Assets::ReadText(std::string_view folder, std::string_view name, std::string& out) {
    if (!IsValidName(name)) {
        Log::Error("assets: \"{}\" is not an asset name (looked for in {}/)", name, folder);
        return false;
    }
    const fs::path path = Dir() / fs::path(folder) / (std::string(name) + ".json");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        Log::Error("assets: \"{}\" is missing: no file {}", name, path.string());
        return false;
    }
    // A size that cannot be read skips this check; the read below then reports its own error, and
    // the length is tested again after it.
    if (const auto size = fs::file_size(path, ec); !ec && size > kMaxAssetBytes) {
        Log::Error("assets: {} is {} bytes, more than the {} an asset may hold", path.string(), size,
                   kMaxAssetBytes);
        return false;
    }
    std::string text, error;
    if (!Storage::ReadText(path, text, error)) {
        Log::Error("assets: cannot read {}: {}", path.string(), error);
        return false;
    }
    if (text.size() > kMaxAssetBytes) {  // grew after the size check
        Log::Error("assets: {} is more than the {} bytes an asset may hold", path.string(), kMaxAssetBytes);
        return false;
    }
    out = std::move(text);
    return true;
}

}  // namespace engine
