#include "platform/storage/Config.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Storage.h"

namespace engine {

bool Config::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::size_t segStart = 0;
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

std::filesystem::path Config::PathOf(std::string_view name) {
    return Assets::Dir() / "config" / (std::string(name) + ".json");
}

bool Config::TryLoad(std::string_view name, nlohmann::json& out) {
    if (!IsValidName(name)) {
        Log::Error("config: \"{}\" is not a configuration asset name", name);
        return false;
    }
    const auto path = PathOf(name);
    if (!Storage::Exists(path)) {
        Log::Error("config: asset \"{}\" is missing: no file {}", name, path.string());
        return false;
    }
    std::string text;
    if (!Storage::ReadText(path, text)) return false;  // Storage logged why
    // The parser reports where it stopped; its exception stays inside this function.
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Log::Error("config: {} is not valid JSON: {}", path.string(), e.what());
        return false;
    }
    return true;
}

nlohmann::json Config::Load(std::string_view name) {
    nlohmann::json j;
    if (!TryLoad(name, j)) return nlohmann::json();
    return j;
}

}  // namespace engine
