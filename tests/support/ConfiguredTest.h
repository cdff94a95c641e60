#pragma once
// The engine fixture plus the shipped configuration loaded anew for every test:
// the game-wide state is dropped before and after, so one test's edits to the
// record or the settings never reach the next. Header-only: the support
// library links the runtime alone, and the game tests that use this link the game.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/ChronometerSettingsData.h"
#include "core/DataAssets.h"
#include "core/GameData.h"
#include "core/GameSettings.h"
#include "core/GameWideState.h"
#include "core/GlobalData.h"
#include "core/MoneySettings.h"
#include "core/TransitionSettings.h"
#include "levels/prefabs/TutorialPrefabs.h"
#include "support/EngineTest.h"

namespace engine::test {

class ConfiguredTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UnloadConfiguration();
    }
    void TearDown() override {
        EngineTest::TearDown();
        UnloadConfiguration();
    }
    // Also what a test calls to play a fresh process that loads everything again.
    static void UnloadConfiguration() { om::GameWideState::UnloadAll(); }

    GameData& data() { return *vantro::GlobalData::GameData(); }

    std::filesystem::path SaveFile() const { return dataDir.path() / "GameData.txt"; }
    static std::string ReadText(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace engine::test
