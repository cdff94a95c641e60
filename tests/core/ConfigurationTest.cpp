/*
 * Covers loading of the settings and data assets: caching, unloading, the contents the levels rely
 * on, and what happens when values are absent or wrong. Tests that need their own assets write
 * them to a temporary directory and switch to it with UseAssetsDir, while the rest read the
 * shipped ones. The fixture gathers logged errors and warnings, so many tests check the number of
 * messages as well as the values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CoreTest.h"
#include "core/BossData.h"
#include "core/BuildSettingsData.h"
#include "core/ColorData.h"
#include "core/EnemyData.h"
#include "core/MiningAreaData.h"
#include "core/PlayerIncrementalData.h"
#include "core/WorkerData.h"
#include "core/DataAssets.h"
#include "core/GameWideState.h"
#include "core/TransitionSettings.h"
#include "core/WeaponData.h"

namespace {

class Configuration : public CoreTest {
protected:
    // The variable is set before the unload, so the next lookup loads from the new directory.
    // Without the unload, settings already cached would keep being served.
    void UseAssetsDir(const std::filesystem::path& dir) {
        ::setenv("ORBIT_MINERS_ASSETS", dir.c_str(), 1);
        UnloadConfiguration();
    }
    // Clears the override so that later tests in the process load the shipped assets again.
    void TearDown() override {
        ::unsetenv("ORBIT_MINERS_ASSETS");
        CoreTest::TearDown();
    }
};

TEST_F(Configuration, NamedSingletonsLoadOnceAndStay) {
    GameSettings* a = GameSettings::GetInstance();
    // The edit serves as a marker: reading 99 back shows that the second call returned the cached
    // object and didn't load a new one.
    a->levelCount = 99;
    EXPECT_EQ(GameSettings::GetInstance(), a);
    EXPECT_EQ(GameSettings::GetInstance()->levelCount, 99);
    EXPECT_EQ(vantro::GlobalData::GetInstance(), vantro::GlobalData::GetInstance());
    EXPECT_EQ(vantro::GlobalData::GameData(), vantro::GlobalData::GetInstance()->gameData);
    EXPECT_EQ(vantro::GlobalData::GetActiveGameSettings(), vantro::GlobalData::AndroidBuildSettings());
    EXPECT_TRUE(errors.empty());
}

// One call forgets every cache that loaded, with no list to keep up to date.
TEST_F(Configuration, UnloadAllForgetsTheRecordTheSingletonsAndTheDataAssets) {
    GameSettings::GetInstance()->levelCount = 99;
    data().money = 12345.f;
    WeaponData* weapon = DataAssets::Get<WeaponData>("WeaponData_STAR_BLASTER");
    // The id is copied out first, because the weapon itself must not be touched after the unload.
    const auto id = weapon->instanceID;
    ASSERT_EQ(DataAssets::FindWeapon(id), weapon);
    om::GameWideState::UnloadAll();
    EXPECT_EQ(DataAssets::FindWeapon(id), nullptr);
    // The marker values are gone, so both objects were loaded afresh and not merely looked up
    // again.
    EXPECT_NE(GameSettings::GetInstance()->levelCount, 99);
    EXPECT_NE(data().money, 12345.f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Configuration, ShippedAssetsHoldWhatTheLevelsNeed) {
    const GameData& g = data();
    ASSERT_EQ(g.SceneFirstOpenCheckerStructs.size(), 2u);
    EXPECT_TRUE(g.SceneFirstOpenCheckerStructs[0].IsFirstOpenedComplete);
    EXPECT_EQ(g.WillOpenPartSettings.size(), 3u);
    ASSERT_EQ(g.WeaponsSettings.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Entries sit in enum order, so the weapon type doubles as the index. Only the first
        // weapon starts unlocked.
        EXPECT_EQ(static_cast<int>(g.WeaponsSettings[i].weaponType), i);
        EXPECT_EQ(g.WeaponsSettings[i].isUnlocked, i == 0);
    }
    EXPECT_EQ(g.PlayerActiveWeapon, WeaponType::STAR_BLASTER);
    for (const auto& inc : EnumValues<PlayerIncrementalType>())
        EXPECT_NE(const_cast<GameData&>(g).FindIncremental(inc.value), nullptr);
    for (const auto& planet : EnumValues<PlanetType>()) {
        const GameDataMineSettings* mine = const_cast<GameData&>(g).FindMineSettings(planet.value);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->MiningAreaControls.size(), 10u);
        // Worker settings are indexed by the planet's value, so the entry at that position must
        // name the same planet. at() throws if the list is too short.
        EXPECT_EQ(
            static_cast<int>(g.GameDataWorkersSettings.at(static_cast<size_t>(planet.value)).PlanetType),
            static_cast<int>(planet.value));
    }
    // Rescue records are found by scene name, so each base level needs an entry under exactly that
    // name.
    for (const char* level : {"BaseLevel_1", "BaseLevel_2"}) {
        const auto* rescue = const_cast<GameData&>(g).FindRescuedWorkers(level);
        ASSERT_NE(rescue, nullptr);
        EXPECT_EQ(rescue->RescuedWorkersSaveSettings.size(), 2u);
    }
    ASSERT_EQ(g.bossSaveData.size(), 3u);
    // As with the weapons, the boss type must equal its position in the list.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<int>(g.bossSaveData[i].bossType), i);
    ASSERT_EQ(g.GameDataTutorialSettings.size(), 2u);
    EXPECT_EQ(g.GameDataTutorialSettings[0].LevelType, LevelType::BASE);
    for (auto t : {TutorialInfoType::JUMP_INTO_SPACE, TutorialInfoType::SELL_HUNTED_ALIEN_STARS,
                   TutorialInfoType::UPGRADE_FUEL_AND_GEAR})
        EXPECT_NE(const_cast<GameData&>(g).FindTutorial(LevelType::BASE, t), nullptr);
    for (auto t : {TutorialInfoType::CATCH_THE_ALIENS, TutorialInfoType::GO_HIGHER_TO_HUNT_ALIENS,
                   TutorialInfoType::KILL_THE_BOSS_AND_GET_THE_LAUNCHER_FIRE,
                   TutorialInfoType::KILL_THE_BOSS_AND_GET_THE_LAUNCHER_POISON,
                   TutorialInfoType::KILL_THE_BOSS_AND_GET_THE_LAUNCHER_ELECTRIC})
        EXPECT_NE(const_cast<GameData&>(g).FindTutorial(LevelType::SURVIVOR, t), nullptr);
    EXPECT_TRUE(g.haptic);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Configuration, ShippedDataAssetsLoadWithTheShapeTheLevelsNeed) {
    for (const auto& kind : EnumValues<PlayerIncrementalType>()) {
        const auto* inc =
            DataAssets::Get<PlayerIncrementalData>("PlayerIncrementalData_" + std::string(kind.name));
        // The table first, then the formula: no upgrade ever stops paying off.
        EXPECT_EQ(inc->settings.IncrementalUseType, IncrementalUseType::BOTH);
        ASSERT_GE(inc->settings.IncrementalManualSettings.size(), 2u) << kind.name;
        // Level 0 of the table is the value a new game starts with.
        EXPECT_EQ(inc->settings.IncrementalManualSettings[0].IncrementalNextValue,
                  data().FindIncremental(kind.value)->Value)
            << kind.name;
    }
    for (const auto& weapon : EnumValues<WeaponType>()) {
        const WeaponData* w = DataAssets::Get<WeaponData>("WeaponData_" + std::string(weapon.name));
        EXPECT_EQ(w->weaponType, weapon.value);
        EXPECT_GE(w->weaponUpgrades.size(), 2u) << weapon.name;
        // Saved records refer to weapons by this id, so a loaded weapon must have one other than
        // zero.
        EXPECT_NE(w->instanceID, 0);
    }
    const MiningAreaData* mining = DataAssets::Get<MiningAreaData>("MiningAreaData");
    EXPECT_GE(mining->MininAreaDataVariables.size(), 2u);
    EXPECT_GT(mining->GainRepeatRate, 0.f);
    EXPECT_GT(DataAssets::Get<WorkerData>("WorkerData")->SpeedSettings.BaseValue, 0.f);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Configuration, MissingAssetsServeBuiltInValuesWithOneLineEach) {
    UseAssetsDir(dataPath);  // holds no configuration
    const GameSettings& s = *GameSettings::GetInstance();
    EXPECT_EQ(s.splashDuration, 2.f);
    EXPECT_EQ(s.levelCount, 10);
    EXPECT_EQ(s.startLevelOnLoop, 1);
    EXPECT_EQ(s.tutorialLevelCount, 3);
    EXPECT_EQ(s.transitionFadeTime, 0.f);
    EXPECT_FALSE(vantro::SceneTransitionKit::TransitionSettings::TransitionEnabled());
    // A repeated lookup must not log again, so the count below is still one after several reads.
    GameSettings::GetInstance();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GameSettings"), std::string::npos);
}

// Each bad value is repaired by itself and the rest of its file stays in use. A splash of -3
// becomes 0, 40 decimals become 9, the text given for the fade time falls back to 0, and the valid
// euro sign is read unchanged.
TEST_F(Configuration, MalformedAndOutOfRangeValuesAreRepaired) {
    std::filesystem::create_directories(dataPath / "config");
    // The files are written before UseAssetsDir, so they are already there when the settings are
    // next loaded.
    WriteText(dataPath / "config" / "GameSettings.json",
              R"({"splashDuration":-3,"transitionFadeTime":"slow"})");
    WriteText(dataPath / "config" / "MoneySettings.json", R"({"defaultDecimals":40,"symbol":"€"})");
    UseAssetsDir(dataPath);
    EXPECT_EQ(GameSettings::GetInstance()->splashDuration, 0.f);
    EXPECT_EQ(GameSettings::GetInstance()->transitionFadeTime, 0.f);
    EXPECT_EQ(vantro::MoneyKit::MoneySettings::DefaultDecimals(), 9);
    EXPECT_EQ(vantro::MoneyKit::MoneySettings::Symbol(), "€");
    EXPECT_EQ(warnings.size(), 1u);  // the wrong-typed fade time
    EXPECT_EQ(errors.size(), 2u);    // the negative splash and the decimals
}

TEST_F(Configuration, TransitionEnabledThreshold) {
    GameSettings& s = *GameSettings::GetInstance();
    using vantro::SceneTransitionKit::TransitionSettings;
    // The smallest positive float. Seven of these still count as no fade and eight count as one,
    // so the boundary is checked to a single step.
    const float tiny = std::numeric_limits<float>::denorm_min();
    s.transitionFadeTime = 7 * tiny;
    EXPECT_FALSE(TransitionSettings::TransitionEnabled());
    s.transitionFadeTime = 8 * tiny;
    EXPECT_TRUE(TransitionSettings::TransitionEnabled());
    // A negative time also enables the transition: what matters is the distance from zero, not the
    // sign.
    s.transitionFadeTime = -0.5f;
    EXPECT_TRUE(TransitionSettings::TransitionEnabled());
}

// A weapon is saved as the id it has in memory. The test writes a record, reads it back while the
// asset is loaded and gets the same pointer, then reads the same text after an unload and gets
// null.
TEST_F(Configuration, WeaponHandlesResolveOnlyWithinTheProcess) {
    std::filesystem::create_directories(dataPath / "config");
    WriteText(
        dataPath / "config" / "WeaponData_Test.json",
        R"({"weaponType":2,"unlockCost":500,"weaponUpgrades":[{"damage":3,"fireRate":0.4,"range":12,"upgradeCost":50}]})");
    UseAssetsDir(dataPath);
    WeaponData* w = DataAssets::Get<WeaponData>("WeaponData_Test");
    EXPECT_EQ(DataAssets::Get<WeaponData>("WeaponData_Test"), w);
    EXPECT_EQ(w->weaponType, WeaponType::QUANTUM_DISRUPTOR);
    ASSERT_EQ(w->weaponUpgrades.size(), 1u);
    EXPECT_EQ(w->weaponUpgrades[0].fireRate, 0.4f);
    GameData g;
    g.WeaponsSettings.push_back({});
    g.WeaponsSettings[0].weaponData = w;
    const std::string text = g.ToJson();
    EXPECT_NE(text.find("\"weaponData\":{\"instanceID\":" + std::to_string(w->instanceID) + "}"),
              std::string::npos);
    GameData back;
    JsonNode node;
    std::string error;
    ASSERT_TRUE(JsonNode::Parse(text, node, error));
    back.FromJson(node, "test");
    EXPECT_EQ(back.WeaponsSettings[0].weaponData, w);
    DataAssets::UnloadAll();  // a new process: the handle means nothing
    // Reads into the same object on purpose: the entry still holds the old pointer, and the load
    // has to replace it with null instead of leaving it in place.
    back.FromJson(node, "test");
    EXPECT_EQ(back.WeaponsSettings[0].weaponData, nullptr);
}

}  // namespace
