/*
 * Carries out the jump from the base once the gauge is full. ImageFilled starts JumpSequence a
 * single time: isFilledComplete is set there and nothing in this class clears it. The routine puts
 * the player in the flying pose and connects the cable, waits 0.8 seconds, tells the base's
 * listeners to wind down, then builds a ten-second flight. A callback two seconds into that flight
 * writes the chosen level to GameData and loads it.
 */
#include "base/economy/TriggerCheckAreaController.h"

#include "base/economy/MineAreaManager.h"
#include "base/player/BaseLevelFlightBagController.h"
#include "base/player/PlayerBaseLevelAnimationController.h"
#include "base/player/PlayerBaseLevelSkinController.h"
#include "base/player/RopeBaseLevelController.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Haptic.h"
#include "core/LevelManager.h"
#include "core/SDKEventManager.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "ui/TutorialInfoManager.h"

void TriggerCheckAreaController::ImageFilled() {
    if (isFilledComplete) return;
    StartRoutine(JumpSequence());
}

engine::Task TriggerCheckAreaController::JumpSequence() {
    isFilledComplete = true;
    vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Selection);
    EventManager::OnSetPlayerMovement.Raise(true);
    if (engine::Animator* animator = PlayerBaseLevelAnimationController::Instance()->playerAnimator.Get()) {
        animator->SetBool("isFly", true);
        // A negative index means there is no layer of that name, and layer 1 is used instead.
        const int lower = animator->GetLayerIndex("LowerBody");
        animator->SetLayerWeight(lower >= 0 ? lower : 1, 1.f);
    }
    RopeBaseLevelController::Instance()->ConnectTheCable();
    BaseLevelFlightBagController::Instance()->StopFlySimulationTween();

    // A wait that reports false ends the routine here, before any save event, flight or level
    // load.
    const bool waited = co_await engine::Milliseconds(800);
    if (!waited) co_return;

    PlayerBaseLevelSkinController::Instance()->OpenFlameParticles();
    EventManager::OnSetAllWorkersEmpty.Raise();
    EventManager::OnSaveLockedMiningAreaPaidCost.Raise();
    TutorialInfoManager::Instance()->CloseSelectedTutorial();

    engine::GameObject* player = playerTransform.Get();
    engine::Transform* target = playerFlyTargetPoint.Get();
    if (!player || !target) {
        engine::Log::Error(
            "Jump area: the player or the fly target is not set; the level loads without the flight");
    }
    // Without a player or target an empty interval of the same ten seconds takes the flight's
    // place, so the callback at two seconds still has a sequence to run in.
    playerFlySequence = engine::Tweens::NewSequence(this);
    if (player && target)
        playerFlySequence.Append(engine::Tweens::Move(player->transform(), target->position(), 10.f));
    else
        playerFlySequence.AppendInterval(10.f);
    // Copied so that the callback holds its own values and does not read this component.
    const std::int32_t next = nextLevelIndex;
    const LevelNames level = loadLevel;
    playerFlySequence.InsertCallback(2.f, [next, level] {
        MineAreaManager::Instance()->WhenLevelTransition();
        if (GameData* data = vantro::GlobalData::GameData()) {
            // The stored value is one below nextLevelIndex: the default 1 is written as 0. Both
            // fields are set before LoadNextLevel is called.
            data->levelValue = next - 1;
            data->ActiveLevel = level;
        }
        SDKEventManager::SendWinGame();
        LevelManager::LoadNextLevel();
    });
    playerFlySequence.SetUpdate(engine::UpdateMode::Fixed);
}
