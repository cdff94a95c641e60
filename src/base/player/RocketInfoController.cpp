/*
 * Shows a label with the number of rocket parts won and keeps it placed over a world target.
 * OpenInfo writes the text, scales the label up and starts the Follow routine; CloseInfo cancels
 * that routine and scales the label down. isOpenInfoPanel makes repeated opens or closes do
 * nothing, and the cancellation source ties the routine to the panel's open period.
 */
#include "base/player/RocketInfoController.h"

#include <fmt/format.h>

#include "core/Extentions.h"
#include "core/GlobalData.h"
#include "platform/camera/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using engine::Tweens;

void RocketInfoController::Awake() {
    cam = engine::Camera::main();
}

void RocketInfoController::OnDisable() {
    cts.Cancel();
}

void RocketInfoController::OpenInfo(engine::Transform* offsetTransform, engine::Vec3 newOffset) {
    if (isOpenInfoPanel) return;
    isOpenInfoPanel = true;
    infoPanelTween.Kill();
    // Two parts won reads as "2 / 3".
    infoString = fmt::format("{} / {}", vantro::GlobalData::GameData()->AwardPartCount, 3);
    if (engine::Text* text = infoText.Get()) text->text = infoString;
    if (engine::Transform* label = infoChildTransform.Get()) {
        label->gameObject()->SetActive(true);
        infoPanelTween = Tweens::Scale(label, 1.f, 0.25f).SetEase(engine::Ease::Linear);
    }
    cts.Cancel();
    // A cancelled source stays cancelled, so the new routine needs a fresh one.
    cts = engine::CancellationTokenSource();
    offset = newOffset;
    if (gameObject()->activeInHierarchy())
        StartRoutine(Follow(engine::Ref<engine::Transform>(offsetTransform), cts.Token()));
}

void RocketInfoController::CloseInfo() {
    if (!isOpenInfoPanel) return;
    isOpenInfoPanel = false;
    cts.Cancel();
    infoPanelTween.Kill();
    engine::Transform* label = infoChildTransform.Get();
    if (!label) return;
    infoPanelTween = Tweens::Scale(label, 0.f, 0.25f).SetEase(engine::Ease::InOutBack);
    // The label is switched off 0.02 s after the 0.25 s shrink is due to end, leaving the
    // animation time to show.
    Tweens::DelayedCall(label, 0.27f, [label] {
        label->gameObject()->SetActive(false);
    }).SetUpdate(engine::UpdateMode::Unscaled);
}

engine::Task RocketInfoController::Follow(engine::Ref<engine::Transform> target,
                                          engine::CancellationToken token) {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    // The loop ends when the wait returns false, as it does after the token is cancelled.
    while (co_await engine::NextFrame(token)) {
        engine::Transform* t = target.Get();
        engine::RectTransform* rect = infoChildRectTransform.Get();
        // The camera is looked up again if the one found in Awake is missing.
        if (!cam) cam = engine::Camera::main();
        if (t && rect && cam)
            Extentions::ApplyOffsetToPosition(rect, t->position(), engine::Vec2(offset.x, offset.y), cam);
    }
}
