#pragma once
// Level events for analytics, carrying the player-facing level number.
#include "core/GameData.h"

class SDKEventManager {
public:
    static ::GameData* data();
    static void SendStartGame();
    static void SendWinGame();
    static void SendFailGame();
};
