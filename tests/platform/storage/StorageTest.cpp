/*
 * Checks where saved data goes and how text files are read and written there. The folder is chosen
 * from an override, then environment variables, then a relative fallback. The file tests show that
 * a write passes through a neighbouring ".tmp" file, so the old content survives until the new
 * content is complete. To prove it, a forked child is given a small file size limit and its write
 * is broken off, once by a signal and once by an error.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/Storage.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Sets or clears environment variables for one scope.
class EnvScope {
public:
    void Set(const char* name, const char* value) {
        // The old value is copied before the change, because the pointer from getenv may not
        // outlive a setenv.
        saved_.push_back(
            {name, std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        // Undone backwards, so that when a name was set twice the value saved first, the original
        // one, is put back last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(StorageDataDir, FollowsTheDocumentedPrecedence) {
    struct Case {
        const char* name;
        const char* override_;
        const char* env;
        const char* xdg;
        const char* home;
        const char* want;
    };
    // A null pointer means the variable is unset and "" that it is set but empty; both must lead
    // to the same choice.
    const Case cases[] = {
        {"--data-dir wins", "/cli", "/env", "/xdg", "/home/u", "/cli"},
        {"then the variable", nullptr, "/env", "/xdg", "/home/u", "/env"},
        {"then XDG_DATA_HOME", nullptr, nullptr, "/xdg", "/home/u", "/xdg/orbit-miners"},
        {"a relative XDG_DATA_HOME is ignored", nullptr, nullptr, "rel", "/home/u",
         "/home/u/.local/share/orbit-miners"},
        {"then HOME", nullptr, nullptr, nullptr, "/home/u", "/home/u/.local/share/orbit-miners"},
        {"empty values count as unset", nullptr, "", "", "/home/u", "/home/u/.local/share/orbit-miners"},
        {"no home at all", nullptr, nullptr, nullptr, nullptr, "orbit-miners-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvScope env;
        env.Set("ORBIT_MINERS_DATA_DIR", c.env);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        // An empty path stands for no override.
        Storage::SetDataDirOverride(c.override_ ? fs::path(c.override_) : fs::path());
        EXPECT_EQ(Storage::DataDir(), fs::path(c.want));
        // EnvScope restores only environment variables, so the override has to be cleared by hand.
        Storage::SetDataDirOverride({});
    }
}

class StorageFiles : public test::EngineTest {};

TEST_F(StorageFiles, WriteReadExistsAndReplace) {
    const fs::path file = Storage::PathInDataDir("sub/Save.txt");  // folders are created
    EXPECT_FALSE(Storage::Exists(file));
    ASSERT_TRUE(Storage::WriteText(file, "{\"a\":1}"));
    EXPECT_TRUE(Storage::Exists(file));
    std::string text;
    ASSERT_TRUE(Storage::ReadText(file, text));
    EXPECT_EQ(text, "{\"a\":1}");
    ASSERT_TRUE(Storage::WriteText(file, "2"));
    ASSERT_TRUE(Storage::ReadText(file, text));
    EXPECT_EQ(text, "2");
    // After a successful write the temporary file must be gone.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    // An empty text is a valid file, and reading it must clear the "2" left in the string.
    ASSERT_TRUE(Storage::WriteText(file, ""));
    ASSERT_TRUE(Storage::ReadText(file, text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(StorageFiles, UnreadableAndUnwritablePathsLogOneLineAndFail) {
    std::string text = "unchanged";
    EXPECT_FALSE(Storage::ReadText(Storage::PathInDataDir("missing.txt"), text));
    EXPECT_FALSE(Storage::ReadText(dataDir.path(), text));  // a directory
    ASSERT_TRUE(Storage::WriteText(Storage::PathInDataDir("file"), "x"));
    EXPECT_FALSE(Storage::WriteText(Storage::PathInDataDir("file/below"), "y"));  // parent is a file
    EXPECT_EQ(text, "unchanged");
    // One line for each failed call, in call order: the missing file, the directory, then the
    // blocked write.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("missing.txt"), std::string::npos);
    EXPECT_NE(errors[2].find("file/below"), std::string::npos);
}

TEST_F(StorageFiles, OversizedFileIsRefused) {
    const fs::path big = Storage::PathInDataDir("big.txt");
    ASSERT_TRUE(Storage::WriteText(big, "x"));
    // One byte over the limit, the smallest size that must be refused.
    fs::resize_file(big, Storage::kMaxReadBytes + 1);  // sparse: costs no disk
    std::string text;
    EXPECT_FALSE(Storage::ReadText(big, text));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("big.txt"), std::string::npos);
}

// The child process may write only 64 KiB: the kernel stops the write part way.
// (Death tests fork, so the child writes into this test's data directory.)
void WriteUnderSizeLimit(const fs::path& file, bool ignoreSignal) {
    // The parent process matches its expected message against the child's stderr, so the log has
    // to go there.
    Log::SetEchoToStderr(true);
    // SIGXFSZ dumps core by default; a limit of 0 keeps the killed child from leaving a core file.
    rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    // With the signal ignored, a write past the limit returns an error instead of killing the
    // process, which exercises the failure path of WriteText.
    if (ignoreSignal) signal(SIGXFSZ, SIG_IGN);
    rlimit size{64 << 10, 64 << 10};
    setrlimit(RLIMIT_FSIZE, &size);
    // 1 MiB is 16 times the 64 KiB limit, so the write cannot finish.
    bool ok = Storage::WriteText(file, std::string(1 << 20, 'n'));
    // Leaves without running destructors or exit handlers, so the forked child does not carry out
    // the parent's cleanup. Code 3 means that WriteText reported failure.
    std::_Exit(ok ? 0 : 3);
}

TEST_F(StorageFiles, WriteKilledPartWayLeavesThePreviousFileIntact) {
    const fs::path file = Storage::PathInDataDir("GameData.txt");
    ASSERT_TRUE(Storage::WriteText(file, "previous save"));
    // The signal ends the child inside the write, so no code of its own can tidy up. The empty
    // pattern accepts any output.
    EXPECT_EXIT(WriteUnderSizeLimit(file, false), ::testing::KilledBySignal(SIGXFSZ), "");
    std::string text;
    ASSERT_TRUE(Storage::ReadText(file, text));
    EXPECT_EQ(text, "previous save");
    // The torn temp file is only a leftover: the next write replaces it and succeeds.
    EXPECT_GT(fs::file_size(file.string() + ".tmp"), 0u);
    ASSERT_TRUE(Storage::WriteText(file, "next save"));
    ASSERT_TRUE(Storage::ReadText(file, text));
    EXPECT_EQ(text, "next save");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(StorageFiles, WriteThatFailsPartWayReportsFailureAndLeavesThePreviousFile) {
    const fs::path file = Storage::PathInDataDir("GameData.txt");
    ASSERT_TRUE(Storage::WriteText(file, "previous save"));
    EXPECT_EXIT(WriteUnderSizeLimit(file, true), ::testing::ExitedWithCode(3), "previous file is unchanged");
    std::string text;
    ASSERT_TRUE(Storage::ReadText(file, text));
    EXPECT_EQ(text, "previous save");
    // Unlike the killed child, this one lived on after the error and removed its temporary file.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

}  // namespace
}  // namespace engine
