/*
 * Drives a gauge up while the player is inside a trigger and down after the player has left, and
 * calls the subclass's action when it is full. Each entry or exit swaps the cancellation source
 * first, which ends the routine still running, and then starts the opposite one with the new
 * token. Both routines work on the same currentFillAmount, so a change of direction goes on from
 * where the gauge stands.
 */
#include "base/economy/HoldToFillArea.h"

#include "core/TAGS.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Wait.h"
#include "platform/ui/Image.h"

void HoldToFillArea::Start() {
    cts.emplace();
}

void HoldToFillArea::OnTriggerEnter(engine::Collider& other) {
    if (!reactsToOwnTrigger_ || !other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    TriggerEnterAct();
}

void HoldToFillArea::OnTriggerExit(engine::Collider& other) {
    if (!reactsToOwnTrigger_ || !other.gameObject()->CompareTag(TAGS::PLAYER)) return;
    TriggerExitAct();
}

void HoldToFillArea::TriggerEnterAct() {
    // A refused entry returns before the source is replaced, so a routine that is running carries
    // on.
    if (!CanEnter()) return;
    OnEntered();
    engine::CancellationToken token = ReplaceSource();
    // The old routine is cancelled even when the area is inactive; only the new one is left out.
    if (IsActiveAndEnabled()) StartRoutine(FillImage(std::move(token)));
}

void HoldToFillArea::TriggerExitAct() {
    OnLeft();
    engine::CancellationToken token = ReplaceSource();
    if (IsActiveAndEnabled()) StartRoutine(EmptyImage(std::move(token)));
}

engine::CancellationToken HoldToFillArea::ReplaceSource() {
    // An area that never started has no source yet: it makes one now.
    if (cts) cts->Cancel();
    // A cancelled source cannot be used again, so a fresh one takes its place.
    if (!cts || cts->IsCancellationRequested()) cts.emplace();
    return cts->Token();
}

void HoldToFillArea::ShowFill() {
    if (engine::Image* image = triggerFillImage.Get()) image->fillAmount = currentFillAmount;
}

engine::Task HoldToFillArea::FillImage(engine::CancellationToken cancellationToken) {
    // A zero or negative duration becomes 1 ms, which avoids dividing by zero and fills the gauge
    // almost at once.
    const float duration = fillDuration > 0.f ? fillDuration : 1e-3f;
    while (currentFillAmount < 1.f && !cancellationToken.IsCancellationRequested()) {
        currentFillAmount += engine::Time::deltaTime() / duration;
        ShowFill();
        if (currentFillAmount >= 1.f) {
            if (actsInsideLoop_) ImageFilled();
            if (WaitsBeforeActing()) {
                // The empty token keeps this wait going after the player leaves. The next wait
                // uses the real token, so a player who left meanwhile ends the routine there.
                co_await engine::Until([this] { return ReadyToAct(); }, engine::CancellationToken());
                const bool stayed = co_await engine::NextFrame(cancellationToken);
                if (!stayed) co_return;
                break;
            }
        }
        const bool stayed = co_await engine::NextFrame(cancellationToken);
        if (!stayed) co_return;
    }
    // Also reached without a single pass of the loop when the gauge was full on entry.
    if (!actsInsideLoop_ && !cancellationToken.IsCancellationRequested() && currentFillAmount >= 1.f)
        ImageFilled();
}

engine::Task HoldToFillArea::EmptyImage(engine::CancellationToken cancellationToken) {
    const float duration = fillDuration > 0.f ? fillDuration : 1e-3f;
    while (currentFillAmount > 0.f && !cancellationToken.IsCancellationRequested()) {
        currentFillAmount -= engine::Time::deltaTime() / duration;
        if (currentFillAmount < 0.f) currentFillAmount = 0.f;
        // Filling can overshoot: from 1.25 a step of 0.01 gives 1.24, which is cut to 1 so the
        // emptying shows from the first frame.
        if (currentFillAmount > 1.f) currentFillAmount = 1.f;
        ShowFill();
        const bool stayed = co_await engine::NextFrame(cancellationToken);
        if (!stayed) co_return;
    }
}
