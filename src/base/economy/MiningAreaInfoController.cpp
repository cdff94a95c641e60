/*
 * Opens, places and closes a single shared popup. Opening scales it up, places it at once and
 * starts a coroutine that places it again every frame; closing cancels that coroutine, shrinks the
 * popup and deactivates it after a delay. The open flag makes repeated calls harmless, and the
 * token source is replaced after each cancel because a cancelled one cannot serve the next follow.
 */
#include "base/economy/MiningAreaInfoController.h"

#include "core/Extentions.h"
#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void MiningAreaInfoController::Awake() {
    cam.Reset(engine::Camera::main());
}

void MiningAreaInfoController::Start() {
    cts = std::make_unique<engine::CancellationTokenSource>();
}

void MiningAreaInfoController::OnDisable() {
    if (cts) cts->Cancel();
    cts = std::make_unique<engine::CancellationTokenSource>();
}

void MiningAreaInfoController::OpenInfo(engine::Transform* offsetTransform) {
    if (isOpenInfoPanel) return;
    isOpenInfoPanel = true;
    engine::Transform* popup = infoChildTransform.Get();
    // A shrink still running from CloseInfo would otherwise compete with the scale-up below.
    if (popup) engine::Tweens::Kill(popup);
    if (engine::Text* t = infoText.Get()) t->text = noWorkerInfoString;
    if (popup) {
        popup->gameObject()->SetActive(true);
        infoPanelTween = engine::Tweens::Scale(popup, 1.f, 0.25f).SetEase(engine::Ease::Linear);
    }
    if (cts) cts->Cancel();
    cts = std::make_unique<engine::CancellationTokenSource>();
    if (!cam) cam.Reset(engine::Camera::main());
    // Placed before the first frame passes, so the popup does not appear at its previous spot;
    // Follow only starts moving it on the next frame.
    Place(offsetTransform);
    if (gameObject()->activeInHierarchy())
        StartRoutine(Follow(engine::Ref<engine::Transform>(offsetTransform), cts->Token()));
}

void MiningAreaInfoController::CloseInfo() {
    if (!isOpenInfoPanel) return;
    isOpenInfoPanel = false;
    if (cts) cts->Cancel();
    cts = std::make_unique<engine::CancellationTokenSource>();
    engine::Transform* popup = infoChildTransform.Get();
    if (!popup) return;
    engine::Tweens::Kill(popup);
    infoPanelTween = engine::Tweens::Scale(popup, 0.f, 0.25f).SetEase(engine::Ease::InOutBack);
    engine::Ref<engine::Transform> ref(popup);
    // The delay is slightly longer than the 0.25 shrink, so the popup is not deactivated halfway
    // through it.
    engine::Tweens::DelayedCall(popup, 0.27f, [ref, this] {
        // Reopened meanwhile: keep it shown.
        if (isOpenInfoPanel) return;
        if (engine::Transform* p = ref.Get()) p->gameObject()->SetActive(false);
    }).SetUpdate(engine::UpdateMode::Unscaled);
}

void MiningAreaInfoController::Place(engine::Transform* target) {
    if (!target) return;
    Extentions::ApplyOffsetToPosition(infoChildRectTransform.Get(), target->position(),
                                      engine::Vec2(offset.x, offset.y), cam.Get());
}

engine::Task MiningAreaInfoController::Follow(engine::Ref<engine::Transform> target,
                                              engine::CancellationToken token) {
    while (true) {
        // Ends when the wait reports false or the target no longer exists.
        const bool more = co_await engine::NextFrame(token);
        if (!more || !target) co_return;
        Place(target.Get());
    }
}
