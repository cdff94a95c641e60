#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/scene/Runtime.h"

namespace om {
namespace {

struct Options {
    bool headless = false;
    bool help = false;
    long long frames = -1;
    double seconds = -1.0;
    unsigned long long seed = 1;
    std::string dataDir;
};

void PrintHelp() {
    std::printf(
        "Usage: orbit-miners [options]\n"
        "  --help             show this help\n"
        "  --headless         run without a window (fixed 1/60 s frames)\n"
        "  --frames N         stop after N frames\n"
        "  --seconds S        stop after S seconds of game time\n"
        "  --seed N           seed of the random source (default 1)\n"
        "  --data-dir DIR     where the save file and log live\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames" || a == "--seconds" || a == "--seed" || a == "--data-dir") {
            const char* v = next();
            if (!v) {
                std::fprintf(stderr, "orbit-miners: %s needs a value\n", argv[i]);
                return false;
            }
            char* end = nullptr;
            if (a == "--frames") o.frames = std::strtoll(v, &end, 10);
            if (a == "--seconds") o.seconds = std::strtod(v, &end);
            if (a == "--seed") o.seed = std::strtoull(v, &end, 10);
            if (a == "--data-dir") {
                o.dataDir = v;
                continue;
            }
            if (!end || *end != '\0') {
                std::fprintf(stderr, "orbit-miners: bad value for %s: %s\n", argv[i - 1], v);
                return false;
            }
        } else {
            std::fprintf(stderr, "orbit-miners: unknown option %s (see --help)\n", argv[i]);
            return false;
        }
    }
    return true;
}

}  // namespace

int RunApp(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    if (o.help) {
        PrintHelp();
        return 0;
    }
    engine::RuntimeSettings settings;
    settings.seed = o.seed;
    engine::Runtime runtime(settings);
    const float dt = 1.f / 60.f;
    long long frames = o.frames;
    if (frames < 0 && o.seconds >= 0) frames = static_cast<long long>(o.seconds / dt + 0.5);
    if (frames < 0) frames = o.headless ? 600 : 600;
    for (long long i = 0; i < frames && !runtime.IsQuitting(); ++i) runtime.Step(dt);
    runtime.Quit();
    engine::Log::Info("orbit-miners: ran {} frames", runtime.TimeData().frameCount);
    return 0;
}

}  // namespace om
