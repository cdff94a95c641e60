/*
 * Creates a uniquely named directory and deletes its tree on destruction; if creation fails, the
 * path stays empty and nothing is deleted.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine::test {

TempDir::TempDir(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace engine::test
