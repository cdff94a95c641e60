/*
 * Start loads the fuel seconds, the startGame event lets Update count them down, and reaching zero
 * raises OnStopAllPlayerControl through TimeIsUp. The boss event and the tutorial flag both hold
 * the countdown, but _isBoss stays set until Start runs again. Both event handlers are bound while
 * the component is enabled.
 */
#include "survivor/GasPanelController.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "platform/log/Log.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "ui/InGamePanel.h"
#include "ui/ComfortSettings.h"

void GasPanelController::OnEnable() {
    EventManager::startGame.Add<&GasPanelController::GameStarted>(this);
    EventManager::onBossSequence.Add<&GasPanelController::BossSequence>(this);
}

void GasPanelController::OnDisable() {
    EventManager::startGame.Remove<&GasPanelController::GameStarted>(this);
    EventManager::onBossSequence.Remove<&GasPanelController::BossSequence>(this);
}

void GasPanelController::Start() {
    _isBoss = false;
    if (_levelType != LevelType::SURVIVOR) return;
    float fuel = 0.f;
    if (auto* entry = vantro::GlobalData::GameData()->FindIncremental(PlayerIncrementalType::FUEL)) {
        fuel = entry->Value;
    }
    // A NaN would fail both comparisons in Update, and an infinite value would never run down, so
    // either would leave a run that fuel cannot end.
    if (!std::isfinite(fuel) || fuel < 0.f) {
        engine::Log::Warn("GasPanelController: FUEL value {} is not a duration; the run starts with no fuel",
                          fuel);
        fuel = 0.f;
    }
    _timer = _currentTimer = fuel;
    SetGasPanel(true);
    if (engine::Text* t = _gasTimeText.Get()) t->text = Extentions::ToStringFast(_timer);
}

void GasPanelController::Update() {
    if (_levelType != LevelType::SURVIVOR || !_isGameStarted || _isBoss || IsBossTutorial) return;
    if (_currentTimer > 0.f) {
        _currentTimer -= engine::Time::deltaTime();
        Timer();
    }
    // Tested after the subtraction, so the frame that empties the tank also ends the run. With no
    // fuel at all, the first counted frame does.
    if (_currentTimer <= 0.f && !_isTimeUp) TimeIsUp(false);
}

void GasPanelController::SetGasPanel(bool flag) {
    if (engine::Transform* panel = _gasPanel.Get()) panel->gameObject()->SetActive(flag);
}

void GasPanelController::GameStarted() {
    _isGameStarted = true;
}

void GasPanelController::BossSequence() {
    _isBoss = true;
    if (engine::Transform* panel = _gasPanel.Get())
        engine::Tweens::Scale(panel, 0.f, ComfortSettings::TweenSeconds(0.25f));
}

void GasPanelController::Timer() {
    // Clamped before display: 0.01 s left minus a 0.016 s frame would otherwise floor to -1.
    if (_currentTimer < 0.f) _currentTimer = 0.f;
    if (engine::Text* t = _gasTimeText.Get())
        t->text = Extentions::ToStringFast(static_cast<int>(std::floor(_currentTimer)));
}

// Serves both endings; the flag picks the reason sent to listeners. Clearing _isGameStarted stops
// the countdown, so a death is not followed by an out-of-fuel end.
void GasPanelController::TimeIsUp(bool isPlayerDied) {
    _isTimeUp = true;
    _isGameStarted = false;
    InGamePanel::Instance()->SetJoystick(false);
    EventManager::OnStopAllPlayerControl.Raise(isPlayerDied ? PlayerReturnType::DIED
                                                            : PlayerReturnType::OUT_OF_FUEL);
}
