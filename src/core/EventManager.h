#pragma once
// The game's event hub: process-wide multicast events through which the
// components of one scene talk without holding references to each other.
// A component adds its handlers when enabled and removes them when disabled,
// so only enabled components of the running scene receive an event. Handlers
// run in the order they were added; an event with a result gives the last
// handler's result (a value-initialised one without handlers).
#include "core/GameEnums.h"
#include "platform/scene/Event.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

struct EventManager {
    static inline engine::Event<> startGame;
    static inline engine::Event<> openTutorial;
    static inline engine::Event<> showWinPanel;
    static inline engine::Event<> showFailPanel;
    // A pooled object retires: pool id, the object.
    static inline engine::Event<int, engine::GameObject*> onGivePool;
    // Borrow an object of a pool id; null when none is left.
    static inline engine::Event<engine::GameObject*(int)> onTakePool;
    static inline engine::Event<bool> OnSetPlayerMovement;  // isStop
    static inline engine::Event<engine::Transform*> OnGoToTheRocket;
    static inline engine::Event<PlayerReturnType> OnStopAllPlayerControl;
    static inline engine::Event<float, float> shakeCamera;  // amplitude, seconds
    static inline engine::Event<> OnUpgradeWorkers;
    static inline engine::Event<> OnSetAllWorkersEmpty;
    static inline engine::Event<> OnSetPiecesOnTheCollectArea;
    static inline engine::Event<> OnSetPieceCountUIs;
    static inline engine::Event<> OnSaveLockedMiningAreaPaidCost;
    static inline engine::Event<int(PlanetType)> OnGetInstantiatedObjectsCount;
    static inline engine::Event<> OnCollectedMeteorParts;
    static inline engine::Event<engine::Transform*, float> OnWorkerLandTheRocket;  // rocket, seconds
    static inline engine::Event<bool> OnSetUIActiveType;                           // active
    static inline engine::Event<> resetJoystickInput;
    static inline engine::Event<> OnCheckTriggerAreaFeedbackTweenCanPlay;
    static inline engine::Event<> OnPlayCanvasTweenAfterCheck;
    static inline engine::Event<> onBossSequence;
};
