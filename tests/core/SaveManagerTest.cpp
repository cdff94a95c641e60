#include "core/SaveManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "CoreTest.h"

namespace {

class SaveManagerTest : public CoreTest {
protected:
    std::vector<std::filesystem::path> CorruptCopies() {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dataPath))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    std::filesystem::path Backup() const { return dataPath / "GameData.txt.bak"; }
    std::string Defaults() { return ReadText(std::string(OM_SOURCE_DIR) + "/assets/config/GameData.json"); }
};

TEST_F(SaveManagerTest, FirstStartWritesTheShippedDefaults) {
    SaveManager::LoadData(data());
    EXPECT_EQ(ReadText(SaveFile()), Defaults());
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveManagerTest, EverySaveKeepsThePreviousFileAsBackup) {
    data().money = 1.f;
    ASSERT_TRUE(SaveManager::SaveData(data()));
    const std::string first = ReadText(SaveFile());
    data().money = 2.f;
    ASSERT_TRUE(SaveManager::SaveData(data()));
    EXPECT_EQ(ReadText(Backup()), first);
    EXPECT_NE(ReadText(SaveFile()).find("\"money\":2}"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dataPath / "GameData.txt.tmp"));
}

TEST_F(SaveManagerTest, OlderFileWithFewerKeysAndShorterListsAndUnknownKeys) {
    WriteText(SaveFile(),
              R"({"money":250.5,"bossSaveData":[{"bossType":0,"isDefeated":true}],"retired":true})");
    SaveManager::LoadData(data());
    EXPECT_EQ(data().money, 250.5f);
    ASSERT_EQ(data().bossSaveData.size(), 1u);
    EXPECT_TRUE(data().bossSaveData[0].isDefeated);
    EXPECT_EQ(data().WeaponsSettings.size(), 5u);  // absent: the shipped defaults stay
    EXPECT_TRUE(data().haptic);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(SaveManagerTest, UnreadableMainFileFallsBackToTheBackupAndIsKeptAside) {
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {{"truncated", R"({"money":12,"levelVa)"},
                 {"array", "[1,2,3]"},
                 {"number", "42"},
                 {"empty", ""},
                 {"garbage", "\x01\x02\xff"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataPath);
        std::filesystem::create_directories(dataPath);
        UnloadConfiguration();
        errors.clear();

        data().money = 900.f;
        ASSERT_TRUE(SaveManager::SaveData(data()));
        data().money = 901.f;
        ASSERT_TRUE(SaveManager::SaveData(data()));  // 900 is now the backup
        WriteText(SaveFile(), c.text);

        UnloadConfiguration();  // a new process
        SaveManager::LoadData(data());
        EXPECT_EQ(data().money, 900.f);
        const auto copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadText(copies[0]), c.text);
        EXPECT_EQ(copies[0].filename().string(), "GameData.txt.corrupt-20240101T000000Z");
        EXPECT_EQ(errors.size(), 1u);
        // The main file is good again, and the backup was not replaced by the broken file.
        EXPECT_NE(ReadText(SaveFile()).find("\"money\":900}"), std::string::npos);
        EXPECT_NE(ReadText(Backup()).find("\"money\":900}"), std::string::npos);
    }
}

TEST_F(SaveManagerTest, SizeLimitAcceptsAFileOfExactlyTheLimit) {
    const std::string head = R"({"money":77)";
    for (const std::size_t size : {SaveManager::kMaxSaveBytes, SaveManager::kMaxSaveBytes + 1}) {
        SCOPED_TRACE(size);
        std::string text = head;
        text.append(size - head.size() - 1, ' ');
        text.push_back('}');
        ASSERT_EQ(text.size(), size);
        data().money = 1.f;
        std::string why;
        const bool accepted = SaveManager::ReadFromText(text, data(), "test", why);
        EXPECT_EQ(accepted, size <= SaveManager::kMaxSaveBytes) << why;
        EXPECT_EQ(data().money, accepted ? 77.f : 1.f);
    }
}

TEST_F(SaveManagerTest, BothCopiesUnreadableStartFromTheDefaults) {
    WriteText(SaveFile(), "{");
    WriteText(Backup(), "}");
    SaveManager::LoadData(data());
    EXPECT_EQ(ReadText(SaveFile()), Defaults());
    EXPECT_EQ(CorruptCopies().size(), 2u);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(SaveManagerTest, InterruptedSaveLeavesOnlyTheBackupWhichIsUsed) {
    data().MeteorParts = 33;
    ASSERT_TRUE(SaveManager::SaveData(data()));
    std::filesystem::rename(SaveFile(), Backup());  // died after keeping the backup, before writing
    UnloadConfiguration();
    SaveManager::LoadData(data());
    EXPECT_EQ(data().MeteorParts, 33);
    EXPECT_NE(ReadText(SaveFile()).find("\"MeteorParts\":33"), std::string::npos);
    EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(SaveManagerTest, UnwritableDirectoryFailsLoudlyAndKeepsMemory) {
    std::filesystem::remove_all(dataPath);
    WriteText(dataPath, "a file where the directory should be");
    data().money = 5.f;
    EXPECT_FALSE(SaveManager::SaveData(data()));
    EXPECT_EQ(data().money, 5.f);
    EXPECT_EQ(errors.size(), 1u);  // the file system's refusal
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("in memory only"), std::string::npos);
    std::filesystem::remove(dataPath);
}

TEST_F(SaveManagerTest, FullRecordRoundTripThroughTheFile) {
    GameData& g = data();
    g.money = 1234.5f;
    g.LastExitTime = "5249573709372485632";
    g.GameDataTutorialSettings[1].TutorialSaveSettings[2].IsMissionComplete = true;
    g.GameDataMineVariables.GameDataMineSettings[2].TotalMiningPiece = 12.75;
    g.GameDataRescuedWorkersSettings[1].RescuedWorkersSaveSettings[1].IsWorkerRescued = true;
    ASSERT_TRUE(SaveManager::SaveData(g));
    const std::string written = g.ToJson();
    UnloadConfiguration();
    SaveManager::LoadData(data());
    EXPECT_EQ(data().ToJson(), written);
}

}  // namespace
