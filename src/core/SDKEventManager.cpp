/*
 * Forwards level start, win and fail events with levelTextValue as it stands at the call, so
 * changing that field first changes the level reported.
 */
#include "core/SDKEventManager.h"

#include "core/GlobalData.h"
#include "core/TarvikManager.h"

::GameData* SDKEventManager::data() {
    return vantro::GlobalData::GameData();
}
void SDKEventManager::SendStartGame() {
    TarvikManager::SendPlayerStartsPlayLevel(data()->levelTextValue);
}
void SDKEventManager::SendWinGame() {
    TarvikManager::SendPlayerCompletesLevel(data()->levelTextValue);
}
void SDKEventManager::SendFailGame() {
    TarvikManager::SendPlayerFailsLevel(data()->levelTextValue);
}
