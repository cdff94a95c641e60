/*
 * Locates the game's data folder, and reads and replaces files so that an interrupted save leaves
 * the old content or the new, not a mix. WriteAtomic() does the work: the text goes to a temporary
 * file beside the target, is synced and closed, the old file may be kept as a backup, and a rename
 * puts the new one in place. Failures travel up as text in error or warning, which the public
 * functions log or pass on. Fault() is asked at the steps on the way so a test can make one fail.
 * The mutex covers the data folder override alone.
 */
#include "platform/storage/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::mutex g_mutex;
fs::path g_override;

// A variable that is set but empty counts as unset, so DataDir() moves on to its next choice.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::string ErrnoText(int e) {
    return std::generic_category().message(e);
}

// write() may take fewer bytes than offered, so p and left advance by what was taken: if 4 of 10
// bytes go out, the next call offers 6. On false, errno holds the reason and must be read before
// another call changes it.
bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; best effort (some file systems refuse).
void SyncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent path, which stands for the current directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Null means no injected faults; g_faultUser goes back to the hook as it was given.
Storage::FaultHook g_faultHook = nullptr;
void* g_faultUser = nullptr;

// 0, or the errno a test wants this step to fail with.
int Fault(Storage::Step step) {
    return g_faultHook ? g_faultHook(step, g_faultUser) : 0;
}

// Holds references, so it must not outlive the caller's string and path. Fail() returns false in
// every case, which lets a caller report and return in one statement.
struct Steps {
    std::string& error;
    const fs::path& path;
    bool Fail(Storage::Step step, int e) {
        error = std::string(Storage::StepName(step)) + ": " + ErrnoText(e);
        return false;
    }
};

// text -> <path>.tmp, flushed and synced; false with `error` set (the temp removed).
bool WriteTemp(const fs::path& temp, std::string_view text, std::string& error) {
    Steps st{error, temp};
    // The error number comes in by value, so the unlink cannot overwrite it through errno.
    auto fail = [&](Storage::Step step, int e) {
        ::unlink(temp.c_str());
        return st.Fail(step, e);
    };
    if (int e = Fault(Storage::Step::OpenTemp)) return fail(Storage::Step::OpenTemp, e);
    // O_TRUNC empties a temporary file left behind by an earlier interrupted write.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(Storage::Step::OpenTemp, errno);
    // Two halves, so a crash test can stop the writer with a torn temporary file.
    const std::size_t half = text.size() / 2;
    // Five bytes go out as 2 and then 3; an empty text writes nothing and gives an empty file.
    bool ok = WriteAll(fd, text.substr(0, half));
    // The hook is asked between the halves, and only if the first one succeeded; otherwise errno
    // is still that of the failed write.
    int e = ok ? Fault(Storage::Step::WriteTemp) : errno;
    if (ok && e == 0) ok = WriteAll(fd, text.substr(half));
    if (!ok || e != 0) {
        // e is still 0 here when the second half failed, so errno belongs to that write and is
        // saved before close() can change it.
        if (e == 0) e = errno;
        ::close(fd);
        return fail(Storage::Step::WriteTemp, e);
    }
    e = Fault(Storage::Step::SyncTemp);
    // The data has to be on disk before the rename; otherwise a crash could leave the final name
    // on a file with missing content.
    if (e != 0 || ::fsync(fd) != 0) {
        if (e == 0) e = errno;
        ::close(fd);
        return fail(Storage::Step::SyncTemp, e);
    }
    e = Fault(Storage::Step::CloseTemp);
    if (e != 0) {
        ::close(fd);
        return fail(Storage::Step::CloseTemp, e);
    }
    // A failed close() is not retried: on Linux the descriptor is already released, and its number
    // may be in use again.
    if (::close(fd) != 0) return fail(Storage::Step::CloseTemp, errno);
    return true;
}

bool EnsureFolder(const fs::path& path, std::string& error) {
    const fs::path dir = path.parent_path();
    std::error_code ec;
    // An error from is_directory() counts as "not there"; create_directories() then reports the
    // real cause.
    if (dir.empty() || fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create its folder: " + ec.message();
        return false;
    }
    return true;
}

// Declared ahead because KeepBackup() needs it; the body is in the second anonymous namespace
// below.
bool ReadWhole(const fs::path& path, std::string& out, std::string& error);

// The old <path> as <backup>: a hard link (or a copy) to "<backup>.tmp", renamed over <backup>.
bool KeepBackup(const fs::path& path, const fs::path& backup, std::string& warning) {
    struct stat st {};
    // On a first save there is no old file, and a backup that already exists stays as it is.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;  // nothing to keep
    fs::path temp = backup;
    temp += ".tmp";
    ::unlink(temp.c_str());
    auto fail = [&](Storage::Step step, int e) {
        ::unlink(temp.c_str());
        warning = std::string("no backup kept (") + Storage::StepName(step) + ": " + ErrnoText(e) + ")";
        return false;
    };
    int e = Fault(Storage::Step::LinkBackup);
    // link() refuses a name that exists, so the link is made under the temporary name and the
    // rename then replaces the previous backup.
    if (e == 0 && ::link(path.c_str(), temp.c_str()) != 0) e = errno;
    if (e != 0) {
        // These errors mean that a link cannot be made here, while a copy still may work. Others,
        // such as ENOSPC, go to fail() below.
        if (e == EXDEV || e == EPERM || e == ENOTSUP || e == EMLINK || e == ENOSYS) {
            // File systems without hard links: a synced copy instead.
            std::string text, error;
            if (!ReadWhole(path, text, error)) {
                warning = "no backup kept (" + error + ")";
                return false;
            }
            if (!WriteTemp(temp, text, error)) {
                warning = "no backup kept (" + error + ")";
                return false;
            }
            // Clearing e sends the copy through the same rename as a link.
            e = 0;
        }
    }
    if (e != 0) return fail(Storage::Step::LinkBackup, e);
    e = Fault(Storage::Step::ReplaceBackup);
    if (e == 0 && ::rename(temp.c_str(), backup.c_str()) != 0) e = errno;
    if (e != 0) return fail(Storage::Step::ReplaceBackup, e);
    return true;
}

// The order matters: the new text is complete on disk before the old file is touched, and the
// backup is taken while path still names the old content.
bool WriteAtomic(const fs::path& path, std::string_view text, const fs::path* backup, std::string& error,
                 std::string& warning) {
    if (!EnsureFolder(path, error)) return false;
    fs::path temp = path;
    temp += ".tmp";
    if (!WriteTemp(temp, text, error)) return false;
    // The result is ignored: without a backup the save goes on, and warning carries the reason to
    // the caller.
    if (backup) KeepBackup(path, *backup, warning);
    int e = Fault(Storage::Step::ReplaceMain);
    // rename() swaps the name and leaves the old file's bytes alone. A backup that is a hard link
    // to that file therefore keeps the old content; writing into path directly would change both.
    if (e == 0 && ::rename(temp.c_str(), path.c_str()) != 0) e = errno;
    if (e != 0) {
        ::unlink(temp.c_str());
        // Built piece by piece: GCC 12 at -O2 misreads the chained temporaries as out of bounds.
        error = Storage::StepName(Storage::Step::ReplaceMain);
        error += ": ";
        error += ErrnoText(e);
        return false;
    }
    // The new file is in place by now, so neither a fault nor a failed folder sync turns the save
    // into an error.
    if (Fault(Storage::Step::SyncFolder) == 0) SyncDirectory(path.parent_path());
    // The return value is unused; this gives the hook a last call after the save is finished.
    Fault(Storage::Step::Done);
    return true;
}

}  // namespace

const char* Storage::StepName(Step step) {
    // Indexed by the numeric value of Step, so the texts must follow the order of the enumerators.
    static constexpr const char* kNames[kStepCount] = {"open to read",
                                                       "open the temporary file",
                                                       "write",
                                                       "flush",
                                                       "close",
                                                       "keep the backup",
                                                       "replace the backup",
                                                       "replace the file",
                                                       "sync the folder",
                                                       "done"};
    const auto i = static_cast<int>(step);
    return i >= 0 && i < kStepCount ? kNames[i] : "?";
}

void Storage::SetFaultHook(FaultHook hook, void* user) {
    g_faultHook = hook;
    g_faultUser = user;
}

// warning can be set even when the result is true: the file was replaced but its backup could not
// be kept.
bool Storage::ReplaceKeepingBackup(const fs::path& path, std::string_view text, const fs::path& backup,
                                   std::string& error, std::string& warning) {
    return WriteAtomic(path, text, &backup, error, warning);
}

// Holds the whole source in memory, so the read limit applies to copies too. Without a backup,
// warning stays empty and can be dropped.
bool Storage::CopyFile(const fs::path& from, const fs::path& to, std::string& error) {
    std::string text, warning;
    if (!ReadWhole(from, text, error)) return false;
    return WriteAtomic(to, text, nullptr, error, warning);
}

bool Storage::ReadText(const fs::path& path, std::string& out, std::string& error) {
    return ReadWhole(path, out, error);
}

void Storage::SetDataDirOverride(const fs::path& dir) {
    std::lock_guard lock(g_mutex);
    g_override = dir;
}

// The first choice that is set wins: the override, ORBIT_MINERS_DATA_DIR, XDG_DATA_HOME, HOME,
// then a folder under the current directory. Nothing is created here; EnsureDataDir() does that.
fs::path Storage::DataDir() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_override.empty()) return g_override;
    }
    if (const char* d = Env("ORBIT_MINERS_DATA_DIR")) return d;
    // The XDG base directory rules call for absolute paths, so a relative value is passed over in
    // favour of HOME.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / "orbit-miners";
    if (const char* home = Env("HOME")) return fs::path(home) / ".local" / "share" / "orbit-miners";
    static std::once_flag warned;
    std::call_once(warned, [] { Log::Warn("storage: no HOME; keeping data in ./orbit-miners-data"); });
    return fs::path("orbit-miners-data");
}

fs::path Storage::PathInDataDir(std::string_view fileName) {
    return DataDir() / fs::path(fileName);
}

fs::path Storage::LogFilePath() {
    return PathInDataDir("orbit-miners.log");
}

bool Storage::EnsureDataDir() {
    const fs::path dir = DataDir();
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        Log::Error("storage: cannot create the data directory {}: {}", dir.string(),
                   ec ? ec.message() : std::string("not a directory"));
        return false;
    }
    return true;
}

// A folder gives false, and so does a path whose status cannot be read.
bool Storage::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Storage::ReadText(const fs::path& path, std::string& out) {
    std::string error;
    if (ReadWhole(path, out, error)) return true;
    Log::Error("storage: cannot read {}: {}", path.string(), error);
    return false;
}

namespace {
// Works in a local string and moves it to out at the end, so out is untouched on failure.
bool ReadWhole(const fs::path& path, std::string& out, std::string& error) {
    constexpr std::size_t kMaxReadBytes = Storage::kMaxReadBytes;
    int fd = -1;
    if (int e = Fault(Storage::Step::ReadOpen)) {
        // Puts the injected error where a failed open() would leave it, so both share the branch
        // below.
        errno = e;
    } else {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        error = ErrnoText(errno);
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the answer is about the very file being read even
    // if a save renames another over it meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxReadBytes) {
        ::close(fd);
        error = fmt::format("{} bytes, more than the {} this game reads",
                            static_cast<std::uint64_t>(st.st_size), kMaxReadBytes);
        return false;
    }
    std::string text;
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // For a 10-byte file the first read fills the buffer, which then grows to 4106; the next read
    // returns 0 and ends the loop, and the resize after it cuts the text back to 10.
    for (;;) {
        if (got == text.size()) {
            // The file may have grown since fstat; read on up to the limit.
            if (text.size() >= kMaxReadBytes) break;
            text.resize(std::min(kMaxReadBytes, text.size() + 4096));
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            error = ErrnoText(e);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    out = std::move(text);
    return true;
}
}  // namespace

bool Storage::WriteText(const fs::path& path, std::string_view text) {
    std::string error, warning;
    if (WriteAtomic(path, text, nullptr, error, warning)) return true;
    Log::Error("storage: cannot write {} ({}); the previous file is unchanged", path.string(), error);
    return false;
}

// fs::remove() reports no error for a file that does not exist, so deleting it twice also returns
// true.
bool Storage::Delete(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        Log::Error("storage: cannot delete {}: {}", path.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
