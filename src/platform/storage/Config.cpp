/*
 * Loads JSON documents from the config folder of the assets. TryLoad() takes the text from Assets,
 * which also checks the name, and parses it; Load() wraps that for callers who accept null as
 * failure.
 */
#include "platform/storage/Config.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/storage/Assets.h"

namespace engine {

bool Config::IsValidName(std::string_view name) {
    return Assets::IsValidName(name);
}

std::filesystem::path Config::PathOf(std::string_view name) {
    // Has to match the path Assets::ReadText() opens for the folder "config", since TryLoad()
    // names this one in its parse error.
    return Assets::Dir() / "config" / (std::string(name) + ".json");
}

bool Config::TryLoad(std::string_view name, nlohmann::json& out) {
    std::string text;
    if (!Assets::ReadText("config", name, text)) return false;  // Assets logged why
    const auto path = PathOf(name);
    // The parser reports where it stopped; its exception stays inside this function.
    try {
        // parse() throws before the assignment happens, so out keeps its old value on bad input.
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Log::Error("config: {} is not valid JSON: {}", path.string(), e.what());
        return false;
    }
    return true;
}

// A file holding just null gives the same result as a failure; TryLoad() tells the two apart.
nlohmann::json Config::Load(std::string_view name) {
    nlohmann::json j;
    if (!TryLoad(name, j)) return nlohmann::json();
    return j;
}

}  // namespace engine
