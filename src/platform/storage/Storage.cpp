#include "platform/storage/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/log/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::mutex g_mutex;
fs::path g_override;

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::string ErrnoText(int e) {
    return std::generic_category().message(e);
}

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
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void Storage::SetDataDirOverride(const fs::path& dir) {
    std::lock_guard lock(g_mutex);
    g_override = dir;
}

fs::path Storage::DataDir() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_override.empty()) return g_override;
    }
    if (const char* d = Env("ORBIT_MINERS_DATA_DIR")) return d;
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

bool Storage::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Storage::ReadText(const fs::path& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Error("storage: cannot read {}: {}", path.string(), ErrnoText(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Log::Error("storage: cannot read {}: not a regular file", path.string());
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxReadBytes) {
        ::close(fd);
        Log::Error("storage: {} is {} bytes, more than the {} this game reads; ignored", path.string(),
                   static_cast<std::uint64_t>(st.st_size), kMaxReadBytes);
        return false;
    }
    std::string text;
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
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
            Log::Error("storage: cannot read {}: {}", path.string(), ErrnoText(e));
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

bool Storage::WriteText(const fs::path& path, std::string_view text) {
    const fs::path dir = path.parent_path();
    std::error_code ec;
    if (!dir.empty() && !fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            Log::Error("storage: cannot write {}: cannot create its folder: {}", path.string(), ec.message());
            return false;
        }
    }
    fs::path temp = path;
    temp += ".tmp";
    auto fail = [&](const char* step, int e) {
        ::unlink(temp.c_str());
        Log::Error("storage: cannot write {} ({}): {}; the previous file is unchanged", path.string(), step,
                   ErrnoText(e));
        return false;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open", errno);
    if (!WriteAll(fd, text)) {
        int e = errno;
        ::close(fd);
        return fail("write", e);
    }
    if (::fsync(fd) != 0) {
        int e = errno;
        ::close(fd);
        return fail("flush", e);
    }
    if (::close(fd) != 0) return fail("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    SyncDirectory(dir);
    return true;
}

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
