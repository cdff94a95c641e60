// scripts/setup on a machine that lacks packages, run with stand-ins for the
// package tools so nothing is installed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

struct Result {
    // Stays -1 if the script could not be started or did not exit normally.
    int code = -1;
    std::string out;
};

// Runs scripts/setup MODE as a non-root user whose PATH holds only `bin`.
Result RunSetup(const std::filesystem::path& bin, const std::string& mode) {
    const std::string script = std::string(OM_SOURCE_DIR) + "/scripts/setup";
    // Bash is given by its full path because the new PATH holds no shell. `env` itself is still
    // found through the normal PATH of the shell that popen starts.
    const std::string cmd = "env PATH=" + bin.string() + " /bin/bash " + script + " " + mode + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void Tool(const std::filesystem::path& bin, const std::string& name, const std::string& body) {
    const auto path = bin / name;
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before it is made executable and run.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST(SetupScript, WithoutRootOrSudoItPrintsTheCommandToRunAndPlayNeedsNoTestTools) {
    engine::test::TempDir dir("om-setup");
    const auto bin = dir.path();
    // Answers 1000 whatever the arguments, so the script sees an ordinary user even when the tests
    // run as root. No sudo is put into the directory.
    Tool(bin, "id", "echo 1000");
    Tool(bin, "dpkg-query", "exit 1");  // nothing is installed
    std::filesystem::create_symlink("/bin/grep", bin / "grep");
    // Leaves a trace in the output if it is called, which the check for "apt-get ran" looks for.
    Tool(bin, "apt-get", "echo apt-get ran; exit 0");

    const Result play = RunSetup(bin, "play");
    EXPECT_EQ(play.code, 1) << play.out;
    EXPECT_NE(play.out.find("apt-get install -y --no-install-recommends build-essential"), std::string::npos)
        << play.out;
    EXPECT_NE(play.out.find("libsdl2-dev"), std::string::npos);
    // Someone who only wants to play should not be asked to install the tools for testing and
    // formatting.
    for (const char* testOnly :
         {"libgtest-dev", "libclang-rt-14-dev", "clang-format", "libbenchmark-dev", "xvfb"})
        EXPECT_EQ(play.out.find(testOnly), std::string::npos) << testOnly << " installed for play";
    EXPECT_EQ(play.out.find("apt-get ran"), std::string::npos);

    const Result test = RunSetup(bin, "test");
    EXPECT_EQ(test.code, 1);
    for (const char* tool : {"libgtest-dev", "libclang-rt-14-dev", "libsdl2-dev"})
        EXPECT_NE(test.out.find(tool), std::string::npos) << tool;

    // An unknown mode gives 2, apart from the 1 for missing packages.
    EXPECT_EQ(RunSetup(bin, "bogus").code, 2);
}

}  // namespace
