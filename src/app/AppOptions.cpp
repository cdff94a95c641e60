#include "app/AppOptions.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace om {

void AppOptions::PrintHelp() {
    std::printf(
        "Usage: orbit-miners [options]\n"
        "  --help              show this help\n"
        "  --headless          run without a window (fixed 1/60 s frames)\n"
        "  --frames N          stop after N frames\n"
        "  --seconds S         stop after S seconds of game time\n"
        "  --seed N            seed of the random source (default 1)\n"
        "  --data-dir DIR      where the save file and log live\n"
        "  --screenshot FILE   write the last frame as PNG (fixed 1/60 s frames; 60 unless --frames)\n"
        "  --size WxH          window size in points (default 540x960)\n"
        "  --fullscreen        start fullscreen (F11 toggles)\n"
        "  --scene NAME        open this scene instead of the splash (BaseLevel_1, ...)\n"
        "  --input NAME        headless runs: play with this input driver (scripted)\n"
        "  --check             headless runs: check the progress invariants at the end (exit 3 if broken)\n");
}

bool AppOptions::Parse(int argc, char** argv, AppOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (a == "--fullscreen") {
            o.fullscreen = true;
            continue;
        }
        if (a == "--check") {
            o.check = true;
            continue;
        }
        const bool takesValue = a == "--frames" || a == "--seconds" || a == "--seed" || a == "--data-dir" ||
                                a == "--screenshot" || a == "--size" || a == "--scene" || a == "--input";
        if (!takesValue) {
            std::fprintf(stderr, "orbit-miners: unknown option %s (see --help)\n", argv[i]);
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "orbit-miners: %s needs a value\n", argv[i]);
            return false;
        }
        const char* v = argv[++i];
        char* end = nullptr;
        bool ok = true;
        if (a == "--data-dir") {
            o.dataDir = v;
        } else if (a == "--input") {
            o.input = v;
            ok = o.input == "scripted";
        } else if (a == "--scene") {
            o.scene = v;
            ok = !o.scene.empty();
        } else if (a == "--screenshot") {
            o.screenshot = v;
            ok = !o.screenshot.empty();
        } else if (a == "--frames") {
            o.frames = std::strtoll(v, &end, 10);
            ok = end && *end == '\0' && o.frames >= 0;
        } else if (a == "--seconds") {
            o.seconds = std::strtod(v, &end);
            ok = end && *end == '\0' && o.seconds >= 0.0;
        } else if (a == "--seed") {
            o.seed = std::strtoull(v, &end, 10);
            ok = end && *end == '\0';
        } else if (a == "--size") {
            long w = std::strtol(v, &end, 10);
            long h = 0;
            ok = end && (*end == 'x' || *end == 'X');
            if (ok) {
                h = std::strtol(end + 1, &end, 10);
                ok = end && *end == '\0' && w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        }
        if (!ok) {
            std::fprintf(stderr, "orbit-miners: bad value for %s: %s\n", argv[i - 1], v);
            return false;
        }
    }
    return true;
}

long long AppOptions::FrameBudget(float dt) const {
    if (frames >= 0) return frames;
    if (seconds >= 0.0) return static_cast<long long>(seconds / static_cast<double>(dt) + 0.5);
    return screenshot.empty() ? -1 : 60;
}

}  // namespace om
