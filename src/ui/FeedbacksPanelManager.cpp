/*
 * Plays the two run-end banners. Both public calls take the same path: check a once-flag, raise
 * the active-UI event with false, release the virtual cameras, then show the banner and animate it
 * through a sequence held in a member. A missing banner object ends the call there, with the
 * cameras already released and the flag already spent.
 */
#include "ui/FeedbacksPanelManager.h"

#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/Haptic.h"
#include <vector>

#include "platform/camera/VirtualCamera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "ui/ComfortSettings.h"
#include "ui/GameSounds.h"

using engine::Tweens;
using engine::Vec3;

void FeedbacksPanelManager::StopCameraFollow() {
    // The view stays where the run ended: no virtual camera follows the player any more.
    std::vector<engine::VirtualCamera*> cams;
    engine::GameObject::FindObjectsOfType(cams, true);
    for (engine::VirtualCamera* vc : cams) {
        vc->follow.Reset(nullptr);
        vc->lookAt.Reset(nullptr);
    }
}

void FeedbacksPanelManager::PlayOutOfFuelFeedback() {
    if (outOfFuelOnce) return;
    outOfFuelOnce = true;
    EventManager::OnSetUIActiveType.Raise(false);
    StopCameraFollow();
    engine::GameObject* banner = outOfFuelObject.Get();
    if (!banner) return;
    banner->SetActive(true);
    GameSounds::Play(Sfx::Banner);
    const engine::Vec2 c = Extentions::GetScreenCenterPoint();
    engine::Transform* t = banner->transform();
    // The banner lands (camera shake and haptic on arrival), then punches; a
    // reader who asked for less motion gets a short slide and no punch.
    const float arrive = ComfortSettings::TweenSeconds(0.5f);
    // If TweenSeconds leaves 0.5 s unchanged, the callback fires at 0.48 s, just before the banner
    // lands, and the punch below starts at 0.55 s. That gap matters because the move and the shake
    // both drive the position of the same transform.
    outOfFuelSequence = Tweens::NewSequence(this)
                            .Append(Tweens::Move(t, Vec3(c.x, c.y + 250.f, 0.f), arrive))
                            .InsertCallback(arrive * 0.96f, [] {
                                EventManager::shakeCamera.Raise(3.f, 0.2f);
                                vantro::HapticKit::Haptic::Play(vantro::HapticKit::HapticType::Success);
                            });
    if (ComfortSettings::PunchAllowed())
        outOfFuelSequence.Insert(0.55f, Tweens::ShakePosition(t, 0.5f, 20.f, 7, 90.f, true));
}

void FeedbacksPanelManager::YouDiedFeedback() {
    if (diedOnce) return;
    diedOnce = true;
    EventManager::OnSetUIActiveType.Raise(false);
    StopCameraFollow();
    engine::GameObject* banner = youDiedObject.Get();
    if (!banner) return;
    banner->SetActive(true);
    GameSounds::Play(Sfx::Banner);
    engine::Transform* t = banner->transform();
    // The scale has to be zero before the sequence starts, since the tween below grows the banner
    // from its current size to 1.
    t->SetLocalScale(Vec3(0.f));
    const engine::Vec2 c = Extentions::GetScreenCenterPoint();
    t->SetPosition(Vec3(c.x, c.y + 350.f, 0.f));
    diedSequence = Tweens::NewSequence(this);
    if (engine::Image* img = youDiedImage.Get())
        diedSequence.Append(engine::UiTweens::Fade(img, 1.f, imageFadeDuration));
    // Joined rather than appended, so the banner grows during the fade. With the default
    // durations, unless TweenSeconds shortens the first, growth ends at 0.4 s and the fade at 0.75
    // s.
    diedSequence.Join(Tweens::Scale(t, Vec3(1.f), ComfortSettings::TweenSeconds(objectScaleDuration)));
}
