#pragma once
// Game-core fixture: the engine fixture (fresh runtime, temporary data
// directory, recording sinks) plus the shipped configuration loaded anew and
// the core scenes registered.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/CoreScenes.h"
#include "support/ConfiguredTest.h"

class CoreTest : public engine::test::ConfiguredTest {
protected:
    void SetUp() override {
        ConfiguredTest::SetUp();
        dataPath = dataDir.path();
        CoreScenes::Register(runtime().Scenes());
    }

    static void WriteText(const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    const std::string& ActiveScene() { return runtime().Scenes().ActiveSceneName(); }

    // The fixture's temporary data directory (Storage::DataDir()).
    std::filesystem::path dataPath;
};
