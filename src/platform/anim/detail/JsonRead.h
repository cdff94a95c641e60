#pragma once
// Exception-free reads of optional JSON fields for the animation assets.
// Each returns false when the field is present but of the wrong kind (the
// caller logs it); a missing field leaves `out` untouched and returns true.
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::animjson {

inline bool ReadBool(const nlohmann::json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

inline bool ReadFloat(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) return false;
    float v = static_cast<float>(it->get<double>());
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

inline bool ReadString(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace engine::animjson
