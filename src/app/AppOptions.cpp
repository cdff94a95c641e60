/*
 * Turns the command line into an AppOptions record and answers questions about it. Parse walks the
 * arguments once, storing each value as it is checked, and then rejects options that exclude each
 * other. RunApp calls it first and, on success, uses HasDisplay to decide whether a window is
 * possible and FrameBudget to learn how long to run. Problems in the arguments are reported on
 * stderr and by a false result, not by exceptions.
 */
#include "app/AppOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/CoreScenes.h"
#include "core/EnumName.h"
#include "core/GameEnums.h"

namespace om {

// The text is a printf format whose single %s takes the scene list, so a literal percent sign
// added here must be doubled. Options are listed by hand and have to be kept in step with Parse.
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
        "  --scene NAME        open this scene instead of the splash; the save is loaded as at a normal "
        "start\n"
        "                      scenes: %s\n"
        "  --input NAME        headless runs: play with this input driver (scripted)\n"
        "  --check             headless runs: check the progress invariants at the end (exit 3 if broken)\n"
        "  --debug-overlay     show the debug overlay from the start (F3 toggles it)\n"
        "  --bot NAME          headless runs: a bot plays (greedy, casual); progress goes to\n"
        "                      bot_progress.jsonl in the data directory\n"
        "  --bot-session S     casual bot: play S seconds, then quit (a later run continues the log)\n"
        "  --bot-band MIN:MAX  bot: exit 4 unless planet 2 is reached after MIN to MAX minutes of play\n"
        "  --record FILE       headless runs: write the run's seed, clock start and input to FILE\n"
        "  --replay FILE       headless runs: play back a record (its seed and clock start)\n"
        "  --start-utc TICKS   headless runs: the clock starts at this UTC instant (100 ns ticks)\n",
        SceneNames().c_str());
}

// The splash scene followed by every level name from the enum, so a new level appears in the help
// by itself. Parse does not check --scene against this list.
std::string AppOptions::SceneNames() {
    std::string names(CoreScenes::kSplashScene);
    for (const auto& level : EnumValues<LevelNames>()) names.append(", ").append(level.name);
    return names;
}

namespace {
// Whole decimal numbers only: no sign, no spaces, nothing after, nothing out of range.
bool ParseCount(const char* v, unsigned long long max, unsigned long long& out) {
    // strtoull would skip leading spaces and accept a sign, turning "-1" into the largest value;
    // requiring a digit first rules that out, along with an empty string.
    if (*v < '0' || *v > '9') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it, so an older ERANGE would otherwise
    // reject a good number.
    errno = 0;
    const unsigned long long n = std::strtoull(v, &end, 10);
    // "12x" fails because end stops at the x. Overflow needs the ERANGE test: it returns the
    // largest value, which the comparison with max lets through when max is ~0ull, as for --seed.
    // out is written only on success.
    if (errno == ERANGE || !end || *end != '\0' || n > max) return false;
    out = n;
    return true;
}
}  // namespace

// Fills o as it goes, so after a false result it may hold some of the options and should not be
// used. A repeated option overwrites the earlier one. --help does not stop the walk, so a bad
// argument after it still fails.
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
        if (a == "--debug-overlay") {
            o.debugOverlay = true;
            continue;
        }
        // Each name here needs a branch in the chain below. One without a branch would be accepted
        // and its value dropped, as ok starts out true; a branch missing from this list is never
        // reached.
        const bool takesValue = a == "--frames" || a == "--seconds" || a == "--seed" || a == "--data-dir" ||
                                a == "--screenshot" || a == "--size" || a == "--scene" || a == "--input" ||
                                a == "--bot" || a == "--record" || a == "--replay" || a == "--start-utc" ||
                                a == "--bot-session" || a == "--bot-band";
        if (!takesValue) {
            std::fprintf(stderr, "orbit-miners: unknown option %s (see --help)\n", argv[i]);
            return false;
        }
        // Checked before stepping on, so the last argument is not read past. The next argument is
        // taken as the value even if it starts with dashes.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "orbit-miners: %s needs a value\n", argv[i]);
            return false;
        }
        // From here i stands on the value while a still holds the option's name, which is why the
        // error message below uses argv[i - 1].
        const char* v = argv[++i];
        char* end = nullptr;
        bool ok = true;
        if (a == "--data-dir") {
            o.dataDir = v;
        } else if (a == "--input") {
            o.input = v;
            // Only names listed here get through; a new input driver has to be added to this test.
            ok = o.input == "scripted";
        } else if (a == "--bot") {
            o.bot = v;
            ok = o.bot == "greedy" || o.bot == "casual";
        } else if (a == "--record") {
            o.record = v;
            ok = !o.record.empty();
        } else if (a == "--replay") {
            o.replay = v;
            ok = !o.replay.empty();
        } else if (a == "--start-utc") {
            unsigned long long n = 0;
            // The limit is below the largest long long, so the cast on the next line cannot
            // overflow.
            ok = ParseCount(v, 3'155'378'975'999'999'999ull, n);
            o.startUtcTicks = static_cast<long long>(n);
        } else if (a == "--bot-session") {
            errno = 0;
            o.botSession = std::strtod(v, &end);
            // end != v refuses text without a number, *end refuses anything after it, and the
            // finite test refuses "inf", "nan" and values too large for a double.
            ok = end != v && *end == '\0' && std::isfinite(o.botSession) && o.botSession > 0.0;
        } else if (a == "--bot-band") {
            errno = 0;
            // For "20:45" the first call stops at the colon with 20 and the second reads 45 from
            // just after it. Equal bounds are allowed, a reversed pair is not, and both numbers
            // must be present.
            o.bandMin = std::strtod(v, &end);
            ok = end != v && *end == ':';
            if (ok) {
                const char* rest = end + 1;
                o.bandMax = std::strtod(rest, &end);
                ok = end != rest && *end == '\0' && std::isfinite(o.bandMin) && std::isfinite(o.bandMax) &&
                     o.bandMin >= 0.0 && o.bandMax >= o.bandMin;
            }
        } else if (a == "--scene") {
            o.scene = v;
            ok = !o.scene.empty();
        } else if (a == "--screenshot") {
            o.screenshot = v;
            ok = !o.screenshot.empty();
        } else if (a == "--frames") {
            unsigned long long n = 0;
            // Zero is accepted and means no frames at all, unlike leaving the option out.
            ok = ParseCount(v, static_cast<unsigned long long>(kMaxFrames), n);
            o.frames = static_cast<long long>(n);
        } else if (a == "--seconds") {
            errno = 0;
            o.seconds = std::strtod(v, &end);
            // "inf", "nan" and values past the frame limit would run a default instead of what was asked.
            ok = end != v && *end == '\0' && errno != ERANGE && std::isfinite(o.seconds) &&
                 o.seconds >= 0.0 && o.seconds <= kMaxSeconds;
        } else if (a == "--seed") {
            unsigned long long n = 0;
            ok = ParseCount(v, ~0ull, n);
            o.seed = n;
        } else if (a == "--size") {
            // For "540x960", end stops at the x and the second call reads on from there. A missing
            // number reads as 0 and fails the lower bound; a huge one saturates and fails the
            // upper, so accepted sizes fit an int.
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
    // Tested after the loop, so the order of the options on the command line does not matter.
    if (!o.replay.empty() && (!o.bot.empty() || !o.input.empty() || !o.record.empty())) {
        std::fprintf(stderr, "orbit-miners: --replay plays a record alone (no --bot, --input or --record)\n");
        return false;
    }
    if (!o.bot.empty() && !o.input.empty()) {
        std::fprintf(stderr, "orbit-miners: choose --bot or --input, not both\n");
        return false;
    }
    return true;
}

bool AppOptions::HasDisplay() {
    // A variable that is set but empty counts as unset.
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // A driver that draws to no screen settles the answer, even when DISPLAY is set. Any other
    // driver name falls through to the platform test.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) {
        const std::string_view d(driver);
        if (d == "offscreen" || d == "dummy") return false;
    }
#if defined(__linux__) || defined(__FreeBSD__)
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    (void)set;
    // Other platforms have no such variables to ask, so a display is assumed.
    return true;
#endif
}

// An explicit frame count wins over seconds, and a negative value in either means it was not
// given. -1 as the result means no limit; RunApp replaces it with 600 for headless runs.
long long AppOptions::FrameBudget(float dt) const {
    if (frames >= 0) return frames;
    if (seconds >= 0.0) {
        // Adding 0.5 rounds to the nearest frame. As a float, 1/60 is slightly too large, so one
        // second comes to 59.999997 frames and would be cut to 59 without it.
        const double n = seconds / static_cast<double>(dt) + 0.5;
        // Compared as doubles before the cast, since converting a value too large for long long is
        // undefined.
        return n >= static_cast<double>(kMaxFrames) ? kMaxFrames : static_cast<long long>(n);
    }
    return screenshot.empty() ? -1 : 60;
}

}  // namespace om
