#pragma once
// Named configuration assets: assets/config/<name>.json (see Assets.h), read
// whole and parsed on each call; callers keep what they need. A missing,
// unreadable or malformed asset, or a name that is not a plain asset name,
// logs one error line naming the file and the problem.
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Config {
public:
    // True and the parsed document in `out`; false leaves `out` untouched.
    static bool TryLoad(std::string_view name, nlohmann::json& out);
    // The parsed document, or null (json()) on failure.
    static nlohmann::json Load(std::string_view name);
    static std::filesystem::path PathOf(std::string_view name);
    // Letters, digits, '_', '-', '.', and '/' between folder names; no "..".
    static bool IsValidName(std::string_view name);
};

}  // namespace engine
