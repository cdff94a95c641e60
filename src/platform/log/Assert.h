#pragma once
// Engine assertions guard programmer errors. The default handler logs and lets
// the frame go on; the test fixture installs one that fails the running test.
#include <functional>
#include <string_view>

namespace engine {

using AssertHandler =
    std::function<void(std::string_view expr, std::string_view message, const char* file, int line)>;
void SetAssertHandler(AssertHandler handler);
void AssertFailed(std::string_view expr, std::string_view message, const char* file, int line);

}  // namespace engine

#define ENGINE_ASSERT(cond, msg)                                               \
    do {                                                                       \
        if (!(cond)) ::engine::AssertFailed(#cond, (msg), __FILE__, __LINE__); \
    } while (0)
