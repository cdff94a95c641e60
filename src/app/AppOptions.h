#pragma once
// The executable's command line.
#include <string>

namespace om {

struct AppOptions {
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
    std::string scene;   // open this scene instead of the splash (development)
    std::string input;   // headless input driver ("scripted"); empty: no input
    bool check = false;  // check the progress invariants after a headless run

    // Prints the reason to stderr and returns false on a bad command line.
    static bool Parse(int argc, char** argv, AppOptions& out);
    static void PrintHelp();
    // Frames to run: --frames, else --seconds at dt, else -1 (until quit);
    // a screenshot run without either renders 60 frames.
    long long FrameBudget(float dt) const;
};

}  // namespace om
