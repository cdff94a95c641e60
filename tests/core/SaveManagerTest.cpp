/*
 * Exercises the save file on a real folder: saving, backups, recovery and faults at each step of a
 * write. A save goes to a temporary file that then replaces the main one, while the previous file
 * becomes the backup. Loading tries the main file, then the backup, then the shipped defaults, and
 * keeps unreadable files under a new name. UnloadConfiguration() drops the record in memory and so
 * stands in for a restart; after it, data() has to be fetched again. The fault hook is global and
 * must be cleared once the faulty call is done.
 */
#include "core/SaveManager.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "CoreTest.h"
#include "core/LevelManager.h"
#include "platform/storage/Storage.h"

namespace {

class SaveManagerTest : public CoreTest {
protected:
    // Directory order is unspecified, so callers check the count before they rely on the first
    // entry.
    std::vector<std::filesystem::path> CorruptCopies() {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dataPath))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    std::vector<std::filesystem::path> Matching(const std::string& part) {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dataPath))
            if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path());
        return out;
    }
    // Static because the hook is a plain function pointer; the wanted step and error arrive
    // through user. It returns the error for that one step and 0, meaning carry on, for the
    // others.
    static int FailStep(engine::Storage::Step step, void* user) {
        const auto* f = static_cast<const std::pair<engine::Storage::Step, int>*>(user);
        return step == f->first ? f->second : 0;
    }
    void InjectFault(engine::Storage::Step step, int error) {
        // Kept in a member because the hook holds its address until it is cleared; a local would
        // be gone by the time a save runs.
        fault = {step, error};
        engine::Storage::SetFaultHook(&FailStep, &fault);
    }
    static void ClearFault() { engine::Storage::SetFaultHook(nullptr); }
    void TearDown() override {
        // Comes first, so that the fault can't hit anything done in the base teardown and the hook
        // does not outlive the fixture it points into.
        ClearFault();
        CoreTest::TearDown();
    }
    std::pair<engine::Storage::Step, int> fault{};
    std::filesystem::path Backup() const { return dataPath / "GameData.txt.bak"; }
    std::string Defaults() { return ReadText(std::string(OM_SOURCE_DIR) + "/assets/config/GameData.json"); }
};

TEST_F(SaveManagerTest, FirstStartWritesTheShippedDefaults) {
    SaveManager::LoadData(data());
    // Compared as whole text, so the first start must write the defaults byte for byte.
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
    // The closing brace pins the whole number: without it, 2 would also match 20 or 2.5.
    EXPECT_NE(ReadText(SaveFile()).find("\"money\":2}"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dataPath / "GameData.txt.tmp"));
}

// Some file systems refuse hard links: the backup is then a copy.
TEST_F(SaveManagerTest, BackupIsCopiedWhereHardLinksAreRefused) {
    data().money = 1.f;
    ASSERT_TRUE(SaveManager::SaveData(data()));
    const std::string first = ReadText(SaveFile());
    // EPERM is what a file system without hard links reports; the save then has to copy the file
    // without a warning.
    InjectFault(engine::Storage::Step::LinkBackup, EPERM);
    data().money = 2.f;
    EXPECT_TRUE(SaveManager::SaveData(data()));
    ClearFault();
    EXPECT_EQ(ReadText(Backup()), first);
    EXPECT_NE(ReadText(SaveFile()).find("\"money\":2}"), std::string::npos);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(warnings.empty());

    // A backup that cannot be made at all does not stop the save; it is said once.
    InjectFault(engine::Storage::Step::ReplaceBackup, EIO);
    data().money = 3.f;
    EXPECT_TRUE(SaveManager::SaveData(data()));
    ClearFault();
    EXPECT_NE(ReadText(SaveFile()).find("\"money\":3}"), std::string::npos);
    // The main file held 2 before this save, but the backup still holds 1: a failed backup step
    // leaves the older backup in place.
    EXPECT_EQ(ReadText(Backup()), first);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no backup kept"), std::string::npos) << warnings[0];
    EXPECT_FALSE(std::filesystem::exists(dataPath / "GameData.txt.bak.tmp"));
}

TEST_F(SaveManagerTest, OlderFileWithFewerKeysAndShorterListsAndUnknownKeys) {
    WriteText(SaveFile(),
              R"({"money":250.5,"bossSaveData":[{"bossType":0,"isDefeated":true}],"retired":true})");
    SaveManager::LoadData(data());
    EXPECT_EQ(data().money, 250.5f);
    // A list in the file replaces the default list as a whole, so one entry in the file means one
    // entry in memory.
    ASSERT_EQ(data().bossSaveData.size(), 1u);
    EXPECT_TRUE(data().bossSaveData[0].isDefeated);
    EXPECT_EQ(data().WeaponsSettings.size(), 5u);  // absent: the shipped defaults stay
    EXPECT_TRUE(data().haptic);
    // The unknown key "retired" is skipped without counting as damage.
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
        // Each round starts with an empty folder and a fresh record, or copies and log lines of
        // the previous round would spoil the counts.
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
        // The broken bytes are kept exactly as they were, so nothing of the player's file is lost.
        EXPECT_EQ(ReadText(copies[0]), c.text);
        // The name carries the time of the load, so expecting an exact name only works with a
        // clock that stands still.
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
        // Pads with spaces, which JSON allows before the closing brace. The head is 11 characters
        // long, so size - 12 spaces plus the brace give exactly size.
        text.append(size - head.size() - 1, ' ');
        text.push_back('}');
        ASSERT_EQ(text.size(), size);
        data().money = 1.f;
        std::string why;
        const bool accepted = SaveManager::ReadFromText(text, data(), "test", why);
        EXPECT_EQ(accepted, size <= SaveManager::kMaxSaveBytes) << why;
        // A rejected text must leave the record as it was, at 1, and not half filled.
        EXPECT_EQ(data().money, accepted ? 77.f : 1.f);
    }
}

TEST_F(SaveManagerTest, BothCopiesUnreadableStartFromTheDefaults) {
    WriteText(SaveFile(), "{");
    WriteText(Backup(), "}");
    SaveManager::LoadData(data());
    EXPECT_EQ(ReadText(SaveFile()), Defaults());
    // Main file and backup are each moved aside and reported, before the defaults are written.
    EXPECT_EQ(CorruptCopies().size(), 2u);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(SaveManagerTest, DeletedMainFileStartsANewGameAndKeepsTheBackup) {
    data().MeteorParts = 33;
    ASSERT_TRUE(SaveManager::SaveData(data()));
    // The second save creates the backup, since the first one has no earlier file to keep.
    ASSERT_TRUE(SaveManager::SaveData(data()));
    const std::string old = ReadText(Backup());
    std::filesystem::remove(SaveFile());  // the player deleted it
    UnloadConfiguration();
    SaveManager::LoadData(data());
    EXPECT_EQ(ReadText(SaveFile()), Defaults());
    EXPECT_NE(data().MeteorParts, 33);
    // A missing main file means a new game, unlike an unreadable one, so the backup is not loaded.
    // It is renamed, because later saves would otherwise overwrite it.
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    const auto kept = Matching(".bak-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadText(kept[0]), old);
    EXPECT_EQ(kept[0].filename().string(), "GameData.txt.bak-20240101T000000Z");
    EXPECT_EQ(warnings.size() + errors.size(), 1u);
    // Later saves keep their own backup; the old one stays untouched.
    ASSERT_TRUE(SaveManager::SaveData(data()));
    EXPECT_EQ(ReadText(kept[0]), old);
}

TEST_F(SaveManagerTest, DirectoryInPlaceOfTheFileIsMovedAsideAndSavesWorkAgain) {
    std::filesystem::create_directories(SaveFile() / "inside");
    SaveManager::LoadData(data());
    const auto copies = CorruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    // The directory is renamed together with its contents, which frees the path for a normal file.
    EXPECT_TRUE(std::filesystem::is_directory(copies[0] / "inside"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("directory"), std::string::npos) << errors[0];
    EXPECT_EQ(ReadText(SaveFile()), Defaults());
    data().money = 3.f;
    EXPECT_TRUE(SaveManager::SaveData(data()));
    EXPECT_NE(ReadText(SaveFile()).find("\"money\":3}"), std::string::npos);
}

// A wrong-typed value loads as it was in memory, and the file as it was is kept
// before the next save overwrites it (the backup rotates out soon after).
TEST_F(SaveManagerTest, WrongTypedValuesKeepTheFileAsItWasUnderADatedName) {
    // The second text holds a number, but 1e39 is beyond the largest float, about 3.4e38, and so
    // counts as a wrong value as well.
    for (const char* text : {R"({"money":"lots","MeteorParts":4})", R"({"money":1e39,"MeteorParts":4})"}) {
        SCOPED_TRACE(text);
        std::filesystem::remove_all(dataPath);
        std::filesystem::create_directories(dataPath);
        UnloadConfiguration();
        errors.clear();
        warnings.clear();
        WriteText(SaveFile(), text);
        SaveManager::LoadData(data());
        // One bad value does not reject the file; the other keys still load.
        EXPECT_EQ(data().MeteorParts, 4);
        const auto kept = Matching(".before-repair-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadText(kept[0]), text);
        // After two saves neither the main file nor the backup holds the original text any more,
        // so only the dated copy can still show it.
        ASSERT_TRUE(SaveManager::SaveData(data()));
        ASSERT_TRUE(SaveManager::SaveData(data()));
        EXPECT_EQ(ReadText(kept[0]), text);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(warnings.size(), 2u);  // the key with the wrong type, and where the file is kept
        EXPECT_TRUE(CorruptCopies().empty());
    }
}

// Failures injected at each step of a save, as the system reports them.
TEST_F(SaveManagerTest, FailedSaveKeepsThePreviousFileLogsOneLineAndTheNextSaveTriesAgain) {
    struct Case {
        const char* what;
        engine::Storage::Step step;
        int error;
    } cases[] = {
        {"read-only folder", engine::Storage::Step::OpenTemp, EROFS},
        {"no permission", engine::Storage::Step::OpenTemp, EACCES},
        {"disk full while writing", engine::Storage::Step::WriteTemp, ENOSPC},
        {"disk full on flush", engine::Storage::Step::SyncTemp, ENOSPC},
        {"quota on close", engine::Storage::Step::CloseTemp, EDQUOT},
        {"rename refused", engine::Storage::Step::ReplaceMain, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data().money = 10.f;
        // Puts a good file with 10 in place before each fault, so the comparison below always has
        // a known old state.
        ASSERT_TRUE(SaveManager::SaveData(data()));
        const std::string good = ReadText(SaveFile());
        errors.clear();
        warnings.clear();
        InjectFault(c.step, c.error);
        data().money = 20.f;
        EXPECT_FALSE(SaveManager::SaveData(data()));
        ClearFault();
        EXPECT_EQ(ReadText(SaveFile()), good);
        // The failure touches only the disk. The record keeps 20, which is what the next save
        // writes.
        EXPECT_EQ(data().money, 20.f);
        // The temporary file is removed on failure too, so a full disk does not also keep a
        // partial file.
        EXPECT_FALSE(std::filesystem::exists(dataPath / "GameData.txt.tmp"));
        ASSERT_EQ(errors.size() + warnings.size(), 1u);
        ASSERT_EQ(errors.size(), 1u);
        // The one line has to carry the system's own reason, so that a full disk can be told from
        // a missing permission.
        EXPECT_NE(errors[0].find(std::strerror(c.error)), std::string::npos) << errors[0];
        EXPECT_TRUE(SaveManager::SaveData(data()));
        EXPECT_NE(ReadText(SaveFile()).find("\"money\":20}"), std::string::npos);
    }
}

// The real file system refusing; root ignores folder permissions, so only other users run it.
TEST_F(SaveManagerTest, ReadOnlyDataFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    data().money = 10.f;
    ASSERT_TRUE(SaveManager::SaveData(data()));
    const std::string good = ReadText(SaveFile());
    // Read and execute without write: existing files can still be opened, but no temporary file
    // can be created.
    std::filesystem::permissions(dataPath,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    data().money = 20.f;
    EXPECT_FALSE(SaveManager::SaveData(data()));
    // Restored before the checks, since a folder left read-only could not be emptied afterwards.
    std::filesystem::permissions(dataPath, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadText(SaveFile()), good);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SaveManagerTest, AFullDiskDoesNotStopTheGame) {
    GameSettings::GetInstance()->transitionFadeTime = 0.f;
    ASSERT_TRUE(SaveManager::SaveData(data()));
    // Stays active during the level change, so the save made inside LoadNextLevel() fails.
    InjectFault(engine::Storage::Step::WriteTemp, ENOSPC);
    data().ActiveLevel = LevelNames::BaseLevel_2;
    LevelManager::LoadNextLevel();
    StepFrames(2);
    ClearFault();
    // The level still opens: the flow logs the failed save and goes on.
    EXPECT_EQ(ActiveScene(), "BaseLevel_2");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SaveManagerTest, FileWithoutReadPermissionIsKeptAsideAndSaidSo) {
    data().money = 900.f;
    ASSERT_TRUE(SaveManager::SaveData(data()));
    // Saved twice so that the backup holds 900 as well.
    ASSERT_TRUE(SaveManager::SaveData(data()));
    UnloadConfiguration();
    struct OnlyTheFirstRead {
        static int Hook(engine::Storage::Step step, void* user) {
            int& reads = *static_cast<int*>(user);
            // The counter moves only on ReadOpen, because && skips it for other steps. The first
            // open, of the main file, gets EACCES, and the next one, of the backup, succeeds.
            return step == engine::Storage::Step::ReadOpen && reads++ == 0 ? EACCES : 0;
        }
    };
    ::GameData& record = data();  // the shipped configuration is read before the fault
    int reads = 0;
    engine::Storage::SetFaultHook(&OnlyTheFirstRead::Hook, &reads);
    SaveManager::LoadData(record);
    ClearFault();
    EXPECT_EQ(data().money, 900.f);  // from the backup
    ASSERT_EQ(CorruptCopies().size(), 1u);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("could not be read (Permission denied)"), std::string::npos) << errors[0];
    // The contents were never seen, so the message must not call the file corrupt.
    EXPECT_EQ(errors[0].find("corrupt ("), std::string::npos) << errors[0];
}

// Kills a writer at every step of the protocol, on the real file system, then
// loads as the next start would: always the old record or the new one.
TEST_F(SaveManagerTest, WriterKilledAtEveryStepLeavesTheOldRecordOrTheNewOne) {
    for (const bool firstEver : {false, true}) {
        // Walks the steps as plain numbers from 0, so a newly added step is covered as long as
        // kStepCount includes it.
        for (int k = 0; k < engine::Storage::kStepCount; ++k) {
            const auto step = static_cast<engine::Storage::Step>(k);
            // Opening a file for reading is not a step of the write.
            if (step == engine::Storage::Step::ReadOpen) continue;
            // With no file yet there is no backup to keep.
            if (firstEver &&
                (step == engine::Storage::Step::LinkBackup || step == engine::Storage::Step::ReplaceBackup))
                continue;
            SCOPED_TRACE(std::string(firstEver ? "first save, " : "") + engine::Storage::StepName(step));
            std::filesystem::remove_all(dataPath);
            std::filesystem::create_directories(dataPath);
            UnloadConfiguration();
            data().money = 111.f;
            // Two saves put 111 into both the main file and the backup, so whichever of them
            // survives the kill holds the old value.
            if (!firstEver) {
                ASSERT_TRUE(SaveManager::SaveData(data()));
                ASSERT_TRUE(SaveManager::SaveData(data()));
            }
            data().money = 222.f;
            // The child gets a copy of the record with 222 in memory but shares the folder, so
            // only its file operations reach the parent.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Static because the hook below is passed as a plain function pointer, and a
                // lambda with captures can't become one.
                static engine::Storage::Step stopAt;
                stopAt = step;
                engine::Storage::SetFaultHook([](engine::Storage::Step s, void*) {
                    // _exit ends the process at once, with no destructors, exit handlers or stream
                    // flushes, much as a kill would. The code 77 tells the parent that the step
                    // was reached.
                    if (s == stopAt) ::_exit(77);
                    return 0;
                });
                SaveManager::SaveData(data());
                ::_exit(1);  // the step never came
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            // A 1 here would mean that the save ran to its end without meeting the step, and the
            // round would have proved nothing.
            ASSERT_EQ(WEXITSTATUS(status), 77);

            UnloadConfiguration();
            errors.clear();
            warnings.clear();
            SaveManager::LoadData(data());
            const float money = data().money;
            // Depends on the order of the steps: from SyncFolder on, the new file has already
            // taken the main name, so 222 is expected, and at any earlier step 111.
            const bool replaced = k >= static_cast<int>(engine::Storage::Step::SyncFolder);
            if (firstEver && !replaced) {
                EXPECT_EQ(ReadText(SaveFile()), Defaults());  // nothing was saved yet: a new game
            } else {
                EXPECT_EQ(money, replaced ? 222.f : 111.f);
            }
            // Leftovers such as a half-written temporary file must not make the next start report
            // damage.
            EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
            EXPECT_TRUE(CorruptCopies().empty());
        }
    }
}

TEST_F(SaveManagerTest, FullRecordRoundTripThroughTheFile) {
    GameData& g = data();
    g.money = 1234.5f;
    g.LastExitTime = "5249573709372485632";
    // Sets entries deep inside nested lists and not at index 0, so a reader that fills only the
    // first entry would be caught.
    g.GameDataTutorialSettings[1].TutorialSaveSettings[2].IsMissionComplete = true;
    g.GameDataMineVariables.GameDataMineSettings[2].TotalMiningPiece = 12.75;
    g.GameDataRescuedWorkersSettings[1].RescuedWorkersSaveSettings[1].IsWorkerRescued = true;
    ASSERT_TRUE(SaveManager::SaveData(g));
    // Taken before the unload: g refers to the record being dropped, and only the text is used
    // afterwards.
    const std::string written = g.ToJson();
    UnloadConfiguration();
    SaveManager::LoadData(data());
    // Compares the complete text, so a field that is written but not read back shows up here if
    // its value differs from the default.
    EXPECT_EQ(data().ToJson(), written);
}

}  // namespace
