#include "core/ConfigAssets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/storage/Assets.h"

bool ConfigAssets::Load(std::string_view name, JsonNode& out) {
    const std::filesystem::path path = engine::Assets::Path("config/" + std::string(name) + ".json");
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
