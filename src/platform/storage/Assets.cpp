#include "platform/storage/Assets.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/log/Log.h"

namespace engine {
namespace fs = std::filesystem;

fs::path Assets::Dir() {
    std::error_code ec;
    if (const char* env = std::getenv("ORBIT_MINERS_ASSETS"); env && *env) {
        if (fs::is_directory(env, ec)) return env;
        static std::string warnedFor;
        if (warnedFor != env) {
            warnedFor = env;
            Log::Warn("assets: ORBIT_MINERS_ASSETS={} is not a directory; using the built-in assets", env);
        }
    }
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside;
        // Installed: <prefix>/bin/orbit-miners reads <prefix>/share/orbit-miners/assets.
        fs::path installed = exe.parent_path().parent_path() / "share" / "orbit-miners" / "assets";
        if (fs::is_directory(installed, ec)) return installed;
    }
    return fs::path(OM_SOURCE_DIR) / "assets";
}

fs::path Assets::Path(std::string_view relative) {
    return Dir() / fs::path(relative);
}

}  // namespace engine
