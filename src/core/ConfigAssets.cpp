/*
 * Reads a named text from the config assets and parses it into a JSON tree. Failure is reported
 * through the return value, so out is to be used only after true.
 */
#include "core/ConfigAssets.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Config.h"

bool ConfigAssets::Load(std::string_view name, JsonNode& out) {
    std::string text;
    if (!engine::Assets::ReadText("config", name, text)) return false;  // logged; built-in values serve
    std::string error;
    if (!JsonNode::Parse(text, out, error)) {
        engine::Log::Error("Configuration asset {} is not valid JSON ({}); using built-in values",
                           engine::Config::PathOf(name).string(), error);
        return false;
    }
    return true;
}

// A file holding [1, 2] parses without error but is no record, so LoadRecord reports it here,
// after Load has succeeded.
void ConfigAssets::LogNotAnObject(std::string_view name) {
    engine::Log::Error("Configuration asset \"{}\" does not hold a JSON object; using built-in values", name);
}
