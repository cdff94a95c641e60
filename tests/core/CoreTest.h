#pragma once
// Game-core fixture: a fresh runtime, a temporary data directory, the shipped
// configuration loaded anew and the core scenes registered.
#include <cstdlib>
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
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() / ("om-core-" + std::to_string(::getpid()) + "-" +
                                                            info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        ::setenv("ORBIT_MINERS_DATA_DIR", dataDir.c_str(), 1);
        UnloadConfiguration();
        CoreScenes::Register(runtime().Scenes());
    }
    void TearDown() override {
        EngineTest::TearDown();
        UnloadConfiguration();
        std::filesystem::remove_all(dataDir);
        ::unsetenv("ORBIT_MINERS_DATA_DIR");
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
    std::filesystem::path SaveFile() const { return dataDir / "GameData.txt"; }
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

    std::filesystem::path dataDir;
};
