/*
 * Checks how JSON configuration is found by name and what happens when that fails. Each fixture
 * test points an environment variable at its own temporary assets folder and writes small files
 * there for the loader to read. Failures must leave the caller's value alone and log a line naming
 * the file and the problem. The name check is tested on its own, without any files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/storage/Assets.h"
#include "platform/storage/Config.h"
#include "platform/storage/Storage.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class ConfigAssets : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fs::create_directories(assets / "config");
        setenv("ORBIT_MINERS_ASSETS", assets.path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ORBIT_MINERS_ASSETS");
        EngineTest::TearDown();
    }
    // Replaces a file of the same name. The name must not contain a subfolder, since only the
    // config folder itself is created.
    void Put(const std::string& name, const std::string& text) {
        std::ofstream(assets.path() / "config" / (name + ".json")) << text;
    }
    test::TempDir assets{"om-assets"};
};

TEST_F(ConfigAssets, LoadsByNameFromTheOverriddenAssetsDir) {
    Put("GameSettings", R"({"splashDuration": 2.5, "levels": [1, 2]})");
    EXPECT_EQ(Assets::Dir(), assets.path());
    nlohmann::json j = Config::Load("GameSettings");
    ASSERT_TRUE(j.is_object());
    EXPECT_DOUBLE_EQ(j["splashDuration"].get<double>(), 2.5);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ConfigAssets, BadAssetsLogOneLineNamingTheFileAndTheProblem) {
    Put("Broken", R"({"a": 1,, })");
    Put("Empty", "");
    // Valid JSON, but the two brackets make it 2 bytes longer than the limit, so size is the only
    // ground for refusing it.
    Put("Huge", "[" + std::string(Assets::kMaxAssetBytes, ' ') + "]");
    struct Case {
        const char* name;
        const char* mentions;
        const char* problem;
    };
    // The last three names must be refused as names. Joined to a folder, an absolute path would
    // replace it and ".." would climb out of it.
    const Case cases[] = {
        {"Missing", "Missing.json", "missing"},
        {"Broken", "Broken.json", "not valid JSON"},
        {"Empty", "Empty.json", "not valid JSON"},
        {"Huge", "Huge.json", "more than"},
        {"../secret", "../secret", "not an asset name"},
        {"/etc/passwd", "/etc/passwd", "not an asset name"},
        {"", "\"\"", "not an asset name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // Filled beforehand so that a failed load which cleared or changed it would be noticed.
        nlohmann::json out = {{"kept", true}};
        EXPECT_FALSE(Config::TryLoad(c.name, out));
        EXPECT_EQ(out, (nlohmann::json{{"kept", true}}));
        EXPECT_TRUE(Config::Load(c.name).is_null());
        // TryLoad and Load log one each; the list is cleared at the start of every case.
        ASSERT_EQ(errors.size(), 2u);  // one line per call
        EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
    }
}

TEST_F(ConfigAssets, ABadOverrideFallsBackToTheShippedAssets) {
    // Replaces the value from SetUp with a folder that does not exist. The lookup must warn and
    // return another folder that does hold a config directory.
    setenv("ORBIT_MINERS_ASSETS", (assets.path() / "nope").c_str(), 1);
    fs::path dir = Assets::Dir();
    EXPECT_NE(dir, assets.path() / "nope");
    EXPECT_TRUE(fs::is_directory(dir / "config")) << dir;
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(ConfigNames, PlainNamesAndSubfoldersOnly) {
    // A dot inside a name is allowed; a part that is just ".." is not, nor are empty parts.
    for (const char* ok : {"GameData", "Weapons/Blaster", "a-b_c.v2"})
        EXPECT_TRUE(Config::IsValidName(ok)) << ok;
    for (const char* bad : {"", "/abs", "a/../b", "..", "a//b", "a/", "sp ace", "a\\b", "x\n"})
        EXPECT_FALSE(Config::IsValidName(bad)) << bad;
}

}  // namespace
}  // namespace engine
