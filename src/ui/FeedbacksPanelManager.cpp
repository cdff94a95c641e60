#include "ui/FeedbacksPanelManager.h"

#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/Haptic.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"
#include "survivor/SurvivorLevelCameraController.h"

namespace {
// Puts a banner at a screen point (pixels), whatever its anchors.
void PlaceAtScreen(engine::GameObject* banner, engine::Vec2 screen) {
    engine::RectTransform* rect = engine::RectTransform::Of(banner);
    if (!rect) return;
    engine::RectTransform* parent = rect->parentRect();
    engine::Vec2 local;
    if (!parent) return;
    if (!parent->ScreenPointToLocalPoint(screen, local)) {
        engine::UiSystem::Current().Layout();
        if (!parent->ScreenPointToLocalPoint(screen, local)) return;
    }
    rect->SetAnchoredPosition(local);
}
engine::Vec2 ScreenCenter() {
    return Extentions::GetScreenCenterPoint();
}
}  // namespace

void FeedbacksPanelManager::PlayOutOfFuelFeedback() {
    if (outOfFuelOnce) return;
    outOfFuelOnce = true;
    EventManager::OnSetUIActiveType.Raise(false);
    SurvivorLevelCameraController::Instance()->SetEmptyInPlayerCMVFollow();
    engine::GameObject* banner = outOfFuelObject.Get();
    if (!banner) return;
    banner->SetActive(true);
    engine::RectTransform* rect = engine::RectTransform::Of(banner);
    if (!rect) return;
    const engine::Vec2 from = rect->anchoredPosition();
    PlaceAtScreen(banner, ScreenCenter() + engine::Vec2(0.f, 250.f));
    const engine::Vec2 to = rect->anchoredPosition();
    rect->SetAnchoredPosition(from);
    outOfFuelSequence = engine::Tweens::NewSequence(this);
    outOfFuelSequence.Append(engine::UiTweens::AnchorPos(rect, to, 0.5f))
        .InsertCallback(0.48f,
                        [] {
                            EventManager::shakeCamera.Raise(3.f, 0.2f);
                            vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Success);
                        })
        .Insert(0.55f, engine::Tweens::ShakePosition(banner->transform(), 0.5f, 20.f, 7, 90.f, true));
}

void FeedbacksPanelManager::YouDiedFeedback() {
    if (diedOnce) return;
    diedOnce = true;
    EventManager::OnSetUIActiveType.Raise(false);
    SurvivorLevelCameraController::Instance()->SetEmptyInPlayerCMVFollow();
    engine::GameObject* banner = youDiedObject.Get();
    if (!banner) return;
    banner->SetActive(true);
    banner->transform()->SetLocalScale(engine::Vec3(0.f));
    PlaceAtScreen(banner, ScreenCenter() + engine::Vec2(0.f, 350.f));
    diedSequence = engine::Tweens::NewSequence(this);
    if (engine::Image* image = youDiedImage.Get())
        diedSequence.Append(engine::UiTweens::Fade(image, 1.f, imageFadeDuration));
    diedSequence.Join(engine::Tweens::Scale(banner->transform(), 1.f, objectScaleDuration));
}
