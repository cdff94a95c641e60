#pragma once
// Game-core fixture: the engine fixture (fresh runtime, temporary data
// directory, recording sinks) plus the shipped configuration loaded anew and
// the core scenes registered.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/ChronometerSettingsData.h"
#include "core/CoreScenes.h"
#include "core/DataAssets.h"
#include "core/GameSettings.h"
#include "core/GlobalData.h"
#include "core/MoneySettings.h"
#include "core/TransitionSettings.h"
#include "support/EngineTest.h"

class CoreTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dataPath = dataDir.path();
        UnloadConfiguration();
        CoreScenes::Register(runtime().Scenes());
    }
    void TearDown() override {
        EngineTest::TearDown();
        UnloadConfiguration();
    }
    static void UnloadConfiguration() {
        vantro::GlobalData::Unload();
        GameSettings::Unload();
        vantro::MoneyKit::MoneySettings::Unload();
        vantro::SceneTransitionKit::TransitionSettings::Unload();
        vantro::GameToolkit::ChronometerSettingsData::Unload();
        DataAssets::UnloadAll();
    }

    GameData& data() { return *vantro::GlobalData::GameData(); }
    std::filesystem::path SaveFile() const { return dataPath / "GameData.txt"; }
    static std::string ReadText(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteText(const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    const std::string& ActiveScene() { return runtime().Scenes().ActiveSceneName(); }

    // The fixture's temporary data directory (Storage::DataDir()).
    std::filesystem::path dataPath;
};
