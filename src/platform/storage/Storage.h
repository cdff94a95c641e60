#pragma once
// The persistent data directory and whole-file text I/O.
//
// Data directory, first that applies:
//   1. SetDataDirOverride(dir)            (the --data-dir option)
//   2. $ORBIT_MINERS_DATA_DIR
//   3. $XDG_DATA_HOME/orbit-miners        (only an absolute XDG_DATA_HOME counts)
//   4. $HOME/.local/share/orbit-miners
//   5. ./orbit-miners-data                (no home at all; one warning)
// It is created by the first write into it.
//
// WriteText is atomic: the text goes to "<path>.tmp", is flushed to disk and
// then renamed over <path>, so a crash or a full disk mid-write leaves the
// previous file whole. Failures log one line naming the file and return false.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Storage {
public:
    // Empty clears the override.
    static void SetDataDirOverride(const std::filesystem::path& dir);
    static std::filesystem::path DataDir();
    // DataDir() / fileName.
    static std::filesystem::path PathInDataDir(std::string_view fileName);
    // Creates the data directory if needed; false (one log line) when it cannot.
    static bool EnsureDataDir();
    // Where the runtime log lives: DataDir() / "orbit-miners.log".
    static std::filesystem::path LogFilePath();

    static bool Exists(const std::filesystem::path& path);
    // Whole file; false (one log line) when missing, unreadable or larger than kMaxReadBytes.
    static bool ReadText(const std::filesystem::path& path, std::string& out);
    // Atomic replace of the whole file; creates missing parent folders.
    static bool WriteText(const std::filesystem::path& path, std::string_view text);
    static bool Delete(const std::filesystem::path& path);

    // Whole file; on failure false with `error` set ("Permission denied", ...) and nothing logged.
    static bool ReadText(const std::filesystem::path& path, std::string& out, std::string& error);
    // Replaces <path> atomically and keeps its previous content as <backup>,
    // so there is never a moment without a good <path>:
    //   text -> "<path>.tmp", flushed and synced; the old <path> hard-linked
    //   (copied where links are refused) to "<backup>.tmp" and renamed over
    //   <backup>; "<path>.tmp" renamed over <path>; the folder synced.
    // A crash at any step leaves <path> holding the old text or the new one.
    // On failure false with `error` naming the step; nothing is logged, the
    // temporary file is removed and <path> is unchanged. A backup that cannot
    // be made does not stop the save; it is reported in `warning`.
    static bool ReplaceKeepingBackup(const std::filesystem::path& path, std::string_view text,
                                     const std::filesystem::path& backup, std::string& error,
                                     std::string& warning);
    // A copy of a whole file, written atomically; false with `error` set.
    static bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& error);

    // Test seam for crash and failure testing of the writers: called before
    // each step; a non-zero errno makes that step fail as the system would
    // (ENOSPC, EROFS, EACCES). A test may also end the process inside it.
    enum class Step {
        ReadOpen,
        OpenTemp,
        WriteTemp,
        SyncTemp,
        CloseTemp,
        LinkBackup,
        ReplaceBackup,
        ReplaceMain,
        SyncFolder,
        Done
    };
    static constexpr int kStepCount = 10;
    static const char* StepName(Step step);
    using FaultHook = int (*)(Step step, void* user);
    static void SetFaultHook(FaultHook hook, void* user = nullptr);

    // Nothing this game reads legitimately comes near this; a bigger file is not ours.
    static constexpr std::size_t kMaxReadBytes = 64u << 20;
};

}  // namespace engine
