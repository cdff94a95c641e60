/*
 * Stores the game record as JSON beside a backup and restores it at start-up. LoadData tries the
 * main file, then the backup, and sets unusable files aside under dated names before it writes
 * anything. Both reads go through ReadRecord and ReadFromText, which change the record only once
 * the text has parsed to an object. When neither file helps, the record still holds the values it
 * came with, and these are saved as the new game.
 */
#include "core/SaveManager.h"

#include <sys/stat.h>

#include <cerrno>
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
        // Stopping at the dot drops the fraction and all that follows it, which is why the Z is
        // added after the loop.
        if (c == '.') break;
        if (c != '-' && c != ':') stamp.push_back(c);
    }
    stamp.push_back('Z');
    return stamp;
}

// "<path><suffix><stamp>", numbered when that name is taken.
fs::path DatedName(const fs::path& path, const char* suffix) {
    const std::string base = path.string() + suffix + UtcStamp();
    fs::path target = base;
    std::error_code ec;
    // Two files set aside within one second would share a name, so "-2", "-3" and so on up to
    // "-999" are tried. symlink_status does not follow links, so a link whose target is gone still
    // counts as a taken name.
    for (int i = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found && i < 1000; ++i)
        target = base + "-" + std::to_string(i);
    return target;
}

// Renames whatever sits at `path` out of the way so no later save replaces it.
void MoveAside(const fs::path& path, const std::string& what) {
    const fs::path target = DatedName(path, ".corrupt-");
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec)
        engine::Log::Error("Save file {} {} and could not be moved aside: {}", path.string(), what,
                           ec.message());
    else
        engine::Log::Error("Save file {} {}; kept as {}", path.string(), what, target.string());
}

// Missing means there is no file to preserve, while Unreadable means something is there and must
// be moved aside. Repaired is a successful load in which some values could not be used.
enum class ReadResult { Missing, Loaded, Repaired, Unreadable };

// Parses the whole file first, so an unreadable one leaves the record untouched.
// `what` says why it is unusable, as the end of "Save file X ...".
ReadResult ReadRecord(const fs::path& path, GameData& gameData, std::string& what) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Only these two errors say that no file exists. Any other, such as a denied permission,
        // may hide a real save and must not pass for a new game.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        what = std::string("could not be read (") + std::generic_category().message(errno) + ")";
        return ReadResult::Unreadable;
    }
    if (S_ISDIR(st.st_mode)) {
        what = "is a directory, not a file";
        return ReadResult::Unreadable;
    }
    // Checked before opening, since opening a named pipe for reading can block until a writer
    // appears.
    if (!S_ISREG(st.st_mode)) {
        what = "is not a regular file";
        return ReadResult::Unreadable;
    }
    std::string text, error;
    if (!engine::Storage::ReadText(path, text, error)) {
        what = "could not be read (" + error + ")";
        return ReadResult::Unreadable;
    }
    std::string why;
    int repaired = 0;
    if (!SaveManager::ReadFromText(text, gameData, path.filename().string(), why, &repaired)) {
        what = "is corrupt (" + why + ")";
        return ReadResult::Unreadable;
    }
    return repaired > 0 ? ReadResult::Repaired : ReadResult::Loaded;
}

// The file as it was, kept before any save replaces the values the load could not use.
void KeepBeforeRepair(const fs::path& path) {
    // Copied rather than renamed, because the file stays in use as the current save.
    const fs::path target = DatedName(path, ".before-repair-");
    std::string error;
    if (engine::Storage::CopyFile(path, target, error))
        engine::Log::Warn(
            "Save: some values in {} could not be used and were left as they were; the file as it "
            "was is kept as {}",
            path.string(), target.string());
    else
        engine::Log::Error(
            "Save: some values in {} could not be used, and a copy of it could not be kept: {}",
            path.string(), error);
}

}  // namespace

bool SaveManager::ReadFromText(std::string_view text, GameData& gameData, std::string_view source,
                               std::string& why, int* repaired) {
    // Checked before parsing, so an oversized text costs no parse; a text of exactly kMaxSaveBytes
    // still passes.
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
    // Every failing return lies above this line, so false means the record is untouched. From here
    // on, unusable values are only counted in `repaired`.
    gameData.FromJson(node, source, repaired);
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
    std::string error, warning;
    if (!engine::Storage::ReplaceKeepingBackup(main, text, BackupPath(), error, warning)) {
        engine::Log::Error(
            "Save: could not write {} ({}); the previous save is kept and the progress since "
            "then stays in memory until the next save",
            main.string(), error);
        // Listeners hear of failures as well as successes, so they must look at the flag.
        OnSaved.Raise(false);
        return false;
    }
    if (!warning.empty()) engine::Log::Warn("Save: {} written, but {}", main.string(), warning);
    OnSaved.Raise(true);
    return true;
}

namespace {
// Only compared, never dereferenced, so it does not keep the record alive.
const GameData* g_loaded = nullptr;
}

bool SaveManager::HasLoaded(const GameData& gameData) {
    return g_loaded == &gameData;
}

void SaveManager::LoadData(GameData& gameData) {
    // Set before the first return, so a new game counts as loaded too, and OnSaved listeners
    // called from the saves below already see HasLoaded as true.
    g_loaded = &gameData;
    const fs::path main = SavePath();
    const fs::path backup = BackupPath();
    std::string what;
    const ReadResult first = ReadRecord(main, gameData, what);
    if (first == ReadResult::Loaded) return;
    // No save happens here: the main file keeps its old content until the next SaveData, and the
    // copy preserves it beyond that.
    if (first == ReadResult::Repaired) {
        KeepBeforeRepair(main);
        return;
    }
    if (first == ReadResult::Missing) {
        // Saves never leave the main file missing: it was deleted, so this is a new game.
        // An older backup is the player's, though: it is kept, never replaced.
        std::error_code ec;
        if (fs::symlink_status(backup, ec).type() != fs::file_type::not_found) {
            const fs::path target = DatedName(backup, "-");
            // Has to come before SaveData below, which writes with BackupPath as its backup.
            fs::rename(backup, target, ec);
            if (ec) {
                // Written without rotating backups, so this start does not replace it.
                engine::Log::Error(
                    "Save: {} is missing, so a new game starts; the backup {} could not be kept "
                    "aside ({})",
                    main.string(), backup.string(), ec.message());
                engine::Storage::WriteText(main, gameData.ToJson());
                return;
            }
            engine::Log::Warn("Save: {} is missing, so a new game starts; the older backup is kept as {}",
                              main.string(), target.string());
        }
        SaveData(gameData);
        return;
    }

    // Logged and moved before the second read, which reuses `what` for the backup's own reason.
    MoveAside(main, what);
    switch (ReadRecord(backup, gameData, what)) {
        case ReadResult::Repaired:
            // The copy is made first because the SaveData call below may replace the backup.
            KeepBeforeRepair(backup);
            [[fallthrough]];
        case ReadResult::Loaded:
            engine::Log::Warn("Save: restored the progress from {}", backup.string());
            // Puts the restored progress back into the main file, so the next start does not
            // depend on the backup.
            SaveData(gameData);
            return;
        case ReadResult::Unreadable:
            MoveAside(backup, what);
            break;
        case ReadResult::Missing:
            break;
    }
    engine::Log::Warn("Save: no readable copy left; starting a new game");
    SaveData(gameData);
}
