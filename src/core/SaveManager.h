#pragma once
// The save file "GameData.txt" in the persistent data directory: the whole
// progress record as one compact JSON object.
//
// Saving keeps the previous good file as "GameData.txt.bak" (renamed, so the
// switch is atomic) and then writes the new text atomically. Loading reads the
// main file; when that is unreadable (not JSON, or not an object) it is moved
// aside as "GameData.txt.corrupt-<UTC time>" with one log line, and the backup
// is tried, then the shipped defaults. A file that merely lacks keys or holds
// values of the wrong type is read field by field (see RecordJson.h).
#include <cstddef>
#include <string>
#include <string_view>

class GameData;

class SaveManager {
public:
    static constexpr const char* kFileName = "GameData.txt";
    // Far beyond any real record; a bigger file is not ours.
    static constexpr std::size_t kMaxSaveBytes = 16u << 20;

    // Writes the record; false (logged) when the file system refuses.
    static bool SaveData(GameData& gameData);
    // Overwrites the record from the save file; without one, writes the record
    // as it is (the shipped defaults) to a new file.
    static void LoadData(GameData& gameData);

    // The reader behind LoadData: parses the whole text first, then overwrites
    // the record. False, leaving the record untouched and `why` set, for text
    // that is too large, not JSON, or not a JSON object.
    static bool ReadFromText(std::string_view text, GameData& gameData, std::string_view source,
                             std::string& why);

    static std::string SavePath();
    static std::string BackupPath();
};
