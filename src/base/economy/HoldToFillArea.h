#pragma once
// The hold-to-fill gauge every base-level action area shares: a radial gauge
// that fills while the player stands inside, runs back down when the player
// leaves, and runs the area's action (ImageFilled) once it is full.
//
// Contract
// - Entering (a body tagged "Player" and CanEnter()) cancels the running
//   routine and starts FillImage; leaving cancels it and starts EmptyImage, so
//   at most one of them works at a time and each continues from the gauge's
//   current value.
// - The gauge rises and falls by frame time / fillDuration per frame (game time).
//   Filling is not clamped: a long frame can take it above 1; the action still
//   runs once.
// - actsInsideLoop: the action runs in the frame the gauge reaches 1; otherwise
//   it runs once after the loop, when it ended because the gauge was full.
// - A cancelled routine ends quietly.
#include <optional>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/CancellationToken.h"
#include "platform/scene/CancellationTokenSource.h"
#include "platform/scene/Task.h"

namespace engine {
class Collider;
class Image;
}  // namespace engine

class HoldToFillArea : public engine::Behaviour {
public:
    engine::Ref<engine::Image> triggerFillImage;
    float fillDuration = 1.5f;
    float currentFillAmount = 0.f;
    bool isFilledComplete = false;
    std::optional<engine::CancellationTokenSource> cts;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Task FillImage(engine::CancellationToken cancellationToken);
    engine::Task EmptyImage(engine::CancellationToken cancellationToken);
    virtual void ImageFilled() = 0;

    // The entering and leaving steps (the trigger hooks call them for the player).
    void TriggerEnterAct();
    void TriggerExitAct();

protected:
    explicit HoldToFillArea(bool actsInsideLoop) : actsInsideLoop_(actsInsideLoop) {}
    // The member's extra condition for an entry to count.
    virtual bool CanEnter() { return true; }
    virtual void OnEntered() {}
    virtual void OnLeft() {}
    // True: in the frame the gauge is full, wait (ignoring cancellation) until
    // ReadyToAct(), then one more frame honouring it, before acting.
    virtual bool WaitsBeforeActing() const { return false; }
    virtual bool ReadyToAct() { return true; }
    // Routines of the trigger hooks: object-bound, ending with the area.
    bool reactsToOwnTrigger_ = true;

private:
    engine::CancellationToken ReplaceSource();
    void ShowFill();
    bool actsInsideLoop_;
};
