#include "core/SaveManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/GameData.h"
#include "core/JsonNode.h"
#include "platform/log/Log.h"
#include "platform/time/DateTime.h"

namespace {
namespace fs = std::filesystem;

fs::path DataDir() {
    if (const char* env = std::getenv("ORBIT_MINERS_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "orbit-miners";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "orbit-miners";
    return fs::path(".") / "orbit-miners";
}

bool WriteAtomic(const fs::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::generic_category().message(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::generic_category().message(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = std::generic_category().message(errno);
        ::unlink(temp.c_str());
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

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
    std::error_code ec;
    if (!fs::exists(path, ec)) return ReadResult::Missing;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        why = ec.message();
        return ReadResult::Unreadable;
    }
    if (size > SaveManager::kMaxSaveBytes) {
        why = "larger than " + std::to_string(SaveManager::kMaxSaveBytes) + " bytes";
        return ReadResult::Unreadable;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        why = "cannot be read";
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
    return (DataDir() / kFileName).string();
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
    std::string error;
    if (!WriteAtomic(main, text, error)) {
        engine::Log::Error("Save: writing {} failed: {}; progress since the last save is only in memory",
                           main.string(), error);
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
