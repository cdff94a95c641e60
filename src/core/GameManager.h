#pragma once
// A level's game manager: after showStartAdInterval seconds it counts the
// level start and asks for an interstitial advert (granted from the fourth on).
#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/scene/Task.h"

class GameManager : public MonoSingleton<GameManager> {
public:
    LevelType levelType = LevelType::BASE;
    float showStartAdInterval = 1.5f;

    void Start() override;

private:
    engine::Task DelayedStart();
};
