#pragma once
// What the executable does before its first frame: data directory and log
// file, the physics layers, every scene registered, the quality settings of
// the build, and the opening scene requested.
#include <string>

namespace engine {
class Runtime;
}

namespace om {

class GameStartup {
public:
    // dataDir empty keeps the default; scene empty opens the splash.
    static bool Prepare(engine::Runtime& runtime, const std::string& dataDir, const std::string& scene);
    // Loads the save file into the record as the splash does (scenes opened directly).
    static void LoadRecordAsAtStart();
    // Scene registration alone (tests build runtimes of their own).
    static void RegisterScenes(engine::Runtime& runtime);
};

}  // namespace om
