#pragma once
// Configuration assets by name: assets/config/<name>.json, parsed into a
// JsonNode or read into a record. A missing or malformed asset logs one line
// naming the file and the problem, and the caller keeps its built-in values.
#include <string>
#include <string_view>

#include "core/JsonNode.h"
#include "core/RecordJson.h"

class ConfigAssets {
public:
    static bool Load(std::string_view name, JsonNode& out);

    // Overwrites `out` from the asset (absent keys keep the built-in values).
    template <JsonRecord T>
    static bool LoadRecord(std::string_view name, T& out) {
        JsonNode node;
        if (!Load(name, node)) return false;
        JsonReadContext ctx(name);
        if (!ReadJsonRecord(node, out, ctx)) {
            LogNotAnObject(name);
            return false;
        }
        return true;
    }

private:
    static void LogNotAnObject(std::string_view name);
};
