#pragma once
// The executable's command line.
#include <string>

namespace om {

struct AppOptions {
    // Longest run the command line accepts: far beyond any real session (about 500 years of frames).
    static constexpr long long kMaxFrames = 1'000'000'000'000LL;
    static constexpr double kMaxSeconds = static_cast<double>(kMaxFrames) / 60.0;

    bool headless = false;
    bool help = false;
    long long frames = -1;  // stop after this many frames (-1: run until quit)
    double seconds = -1.0;  // or after this much game time
    unsigned long long seed = 1;
    std::string dataDir;
    std::string screenshot;  // PNG written from the last frame
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string scene;                      // open this scene instead of the splash (development)
    std::string input;                      // headless input driver ("scripted"); empty: no input
    bool check = false;                     // check the progress invariants after a headless run
    bool debugOverlay = false;              // the debug overlay shown from the start
    std::string bot;                        // headless: the bot profile that plays ("greedy", "casual")
    std::string record;                     // headless: write the run's input here
    std::string replay;                     // headless: play the input of this record
    long long startUtcTicks = 0;            // headless clock start (0: the real time once)
    double botSession = 0.0;                // casual bot: this session's play seconds (0: its own choice)
    double bandMin = -1.0, bandMax = -1.0;  // bot: planet 2 must be reached within these play minutes

    // Prints the reason to stderr and returns false on a bad command line.
    static bool Parse(int argc, char** argv, AppOptions& out);
    static void PrintHelp();
    // The scenes --scene accepts, comma-separated.
    static std::string SceneNames();
    // An interactive run (no --headless, no --screenshot) needs a display to show its window on.
    bool NeedsDisplay() const { return !headless && screenshot.empty(); }
    // Whether this environment has a display a window can appear on (DISPLAY or WAYLAND_DISPLAY,
    // and no offscreen or dummy video driver forced).
    static bool HasDisplay();
    // Frames to run: --frames, else --seconds at dt, else -1 (until quit);
    // a screenshot run without either renders 60 frames.
    long long FrameBudget(float dt) const;
};

}  // namespace om
