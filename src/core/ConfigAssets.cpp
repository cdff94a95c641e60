#include "core/ConfigAssets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log/Log.h"

namespace {
namespace fs = std::filesystem;

// ORBIT_MINERS_ASSETS, else the assets next to the executable, else the source tree.
fs::path AssetsDir() {
    if (const char* env = std::getenv("ORBIT_MINERS_ASSETS"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside / "config", ec)) return beside;
    }
    return fs::path(OM_SOURCE_DIR) / "assets";
}
}  // namespace

bool ConfigAssets::Load(std::string_view name, JsonNode& out) {
    const fs::path path = AssetsDir() / "config" / (std::string(name) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("Configuration asset \"{}\" is missing ({}); using built-in values", name,
                           path.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!JsonNode::Parse(text.str(), out, error)) {
        engine::Log::Error("Configuration asset {} is not valid JSON ({}); using built-in values",
                           path.string(), error);
        return false;
    }
    return true;
}

void ConfigAssets::LogNotAnObject(std::string_view name) {
    engine::Log::Error("Configuration asset \"{}\" does not hold a JSON object; using built-in values", name);
}
