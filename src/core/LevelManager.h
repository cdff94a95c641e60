#pragma once
// Every change of level: counters of the progress record, the save, and the
// scene load under the fade overlay. The caller chooses the next level by
// setting GameData.ActiveLevel (and usually levelValue) first.
#include <vector>

#include "core/GameData.h"
#include "core/GameSettings.h"

class LevelManager {
public:
    static ::GameData* gameData();
    static GameSettings* gameSettings();

    // Opens the base level reached last (by the first-open marks), after saving.
    static void LoadOpeningLevel();
    // Raises levelValue (wrapping past levelCount to startLevelOnLoop) and
    // levelTextValue, saves, and loads ActiveLevel.
    static void LoadNextLevel();
    // Loads ActiveLevel (as it reads when the screen is opaque) without
    // touching counters or saving. Dropped while another transition runs.
    static void LoadSameLevel();
    // The last entry of the leading run of complete entries, counted only where
    // that run is followed by an incomplete entry or reaches the end; -1 if none.
    static int FindRelevantIndex(const std::vector<SceneFirstOpenCheckerStruct>& list);
};
