#include "core/SaveManager.h"

#include <filesystem>
#include <system_error>

#include "core/GameData.h"
#include "core/JsonNode.h"
#include "platform/log/Log.h"
#include "platform/storage/Storage.h"
#include "platform/time/DateTime.h"

namespace {
namespace fs = std::filesystem;

// "20240501T123000Z": the UTC moment in a form fit for a file name.
std::string UtcStamp() {
    std::string stamp;
    for (const char c : engine::DateTime::UtcNow().ToIsoString()) {
        if (c == '.') break;
        if (c != '-' && c != ':') stamp.push_back(c);
    }
    stamp.push_back('Z');
    return stamp;
}

// Renames an unreadable file out of the way so no later save replaces it.
void MoveAside(const fs::path& path, const std::string& why) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    std::error_code ec;
    for (int i = 2; fs::exists(target, ec) && i < 1000; ++i) target = base + "-" + std::to_string(i);
    fs::rename(path, target, ec);
    if (ec)
        engine::Log::Error("Save file {} is unreadable ({}) and could not be moved aside: {}", path.string(),
                           why, ec.message());
    else
        engine::Log::Error("Save file {} is unreadable ({}); kept as {}", path.string(), why,
                           target.string());
}

enum class ReadResult { Missing, Loaded, Unreadable };

// Parses the whole file first, so an unreadable one leaves the record untouched.
ReadResult ReadRecord(const fs::path& path, GameData& gameData, std::string& why) {
    if (!engine::Storage::Exists(path)) return ReadResult::Missing;
    std::string text;
    if (!engine::Storage::ReadText(path, text)) {
        why = "it cannot be read";
        return ReadResult::Unreadable;
    }
    return SaveManager::ReadFromText(text, gameData, path.filename().string(), why) ? ReadResult::Loaded
                                                                                    : ReadResult::Unreadable;
}

}  // namespace

bool SaveManager::ReadFromText(std::string_view text, GameData& gameData, std::string_view source,
                               std::string& why) {
    if (text.size() > kMaxSaveBytes) {
        why = "larger than " + std::to_string(kMaxSaveBytes) + " bytes";
        return false;
    }
    JsonNode node;
    std::string error;
    if (!JsonNode::Parse(text, node, error)) {
        why = "not valid JSON, " + error;
        return false;
    }
    if (!node.IsObject()) {
        why = "its top level is not an object";
        return false;
    }
    gameData.FromJson(node, source);
    return true;
}

std::string SaveManager::SavePath() {
    return engine::Storage::PathInDataDir(kFileName).string();
}
std::string SaveManager::BackupPath() {
    return SavePath() + ".bak";
}

bool SaveManager::SaveData(GameData& gameData) {
    const std::string text = gameData.ToJson();
    const fs::path main = SavePath();
    std::error_code ec;
    if (fs::exists(main, ec)) {
        fs::rename(main, BackupPath(), ec);
        if (ec) engine::Log::Warn("Save: could not keep {} as the backup: {}", main.string(), ec.message());
    }
    if (!engine::Storage::WriteText(main, text)) {
        engine::Log::Warn("Save: progress since the last good save is kept in memory only");
        return false;
    }
    return true;
}

void SaveManager::LoadData(GameData& gameData) {
    const fs::path main = SavePath();
    const fs::path backup = BackupPath();
    std::string why;
    const ReadResult first = ReadRecord(main, gameData, why);
    if (first == ReadResult::Loaded) return;
    if (first == ReadResult::Unreadable) MoveAside(main, why);

    switch (ReadRecord(backup, gameData, why)) {
        case ReadResult::Loaded:
            engine::Log::Warn("Save: restored the progress from {}", backup.string());
            SaveData(gameData);
            return;
        case ReadResult::Unreadable:
            MoveAside(backup, why);
            break;
        case ReadResult::Missing:
            break;
    }
    if (first == ReadResult::Unreadable)
        engine::Log::Warn("Save: no readable copy left; starting a new game");
    SaveData(gameData);
}
