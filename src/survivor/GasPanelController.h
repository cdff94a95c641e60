#pragma once
// The run's fuel timer: the run lasts as many seconds as the FUEL upgrade
// gives; at zero the run ends as out of fuel. It also turns the player's death
// into a run end (TimeIsUp(true)). Paused for the boss tutorial and stopped
// for good once the boss fight begins.
#include "core/GameEnums.h"
#include "core/MonoSingleton.h"
#include "platform/scene/GameObject.h"

namespace engine {
class Text;
}

class GasPanelController : public MonoSingleton<GasPanelController> {
public:
    LevelType _levelType = LevelType::SURVIVOR;
    engine::Ref<engine::Transform> _gasPanel;
    engine::Ref<engine::Text> _gasTimeText;
    float _timer = 0.f;
    bool _isGameStarted = false;
    float _currentTimer = 0.f;
    bool _isTimeUp = false;
    bool _isBoss = false;
    bool IsBossTutorial = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void SetGasPanel(bool flag);
    void GameStarted();
    void BossSequence();
    // Refreshes the text: the whole seconds left.
    void Timer();
    void TimeIsUp(bool isPlayerDied);
};
