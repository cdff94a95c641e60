/*
 * SetHitText takes a text from the pool, fills and places it, then HitSequence animates it and
 * GoPool resets it and gives it back. Whatever the animation changes on the pooled object must be
 * undone in GoPool, or the next hit starts with it.
 */
#include "survivor/HitTextController.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/POOL.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

void HitTextController::SetHitText(float damageValue, engine::Transform* enemyTransform) {
    engine::GameObject* go = EventManager::onTakePool.Raise(POOL::HIT_TEXT);
    if (!go) return;
    engine::Text* text = go->GetComponentInChildren<engine::Text>();
    engine::RectTransform* rect = engine::RectTransform::Of(go);
    if (!text || !rect) {
        engine::Log::Error("HitTextController: pool {} holds {}, which is not a text", POOL::HIT_TEXT,
                           go->name());
        // The object was already taken, so it goes back even when unusable; otherwise the pool
        // would be one short.
        EventManager::onGivePool.Raise(POOL::HIT_TEXT, go);
        return;
    }
    // Whole points only: 12.7 reads 12, 0.6 reads 0.
    text->text = Extentions::ToStringFast(static_cast<int>(std::floor(damageValue)));
    go->transform()->SetParent(transform(), false);
    if (!cam) cam = engine::Camera::main();
    // Without an enemy the number still plays, from wherever the pooled text already stands.
    if (enemyTransform)
        Extentions::ApplyOffsetToPosition(rect, enemyTransform->position(), engine::Vec2(0.f), cam);
    HitSequence(go->transform(), text);
}

void HitTextController::HitSequence(engine::Transform* hitTextTransform, engine::Text* hitText) {
    engine::GameObject* go = hitTextTransform->gameObject();
    engine::RectTransform* rect = engine::RectTransform::Of(go);
    // This swing loops without end and is not part of the sequence below; it runs until GoPool
    // kills it.
    engine::Tweens::RotateLocal(hitTextTransform, engine::Vec3(0.f, 0.f, 30.f), 2.f)
        .SetLoops(-1, engine::LoopType::Yoyo);
    // The steps run one after another: 0.5 s rising 20 units, 0.5 s fading, then the hand-back at
    // 1 s.
    engine::Tweens::NewSequence(this)
        .SetLink(go)
        .Append(engine::UiTweens::AnchorPos(rect, rect->anchoredPosition() + engine::Vec2(0.f, 20.f), 0.5f)
                    .SetEase(engine::Ease::OutCirc))
        .Append(engine::UiTweens::Fade(hitText, 0.f, 0.5f))
        .AppendCallback([this, go, hitText] { GoPool(go, hitText); });
}

void HitTextController::GoPool(engine::GameObject* textObject, engine::Text* hitText) {
    if (!textObject) return;
    // The fade left alpha at 0; without this reset the reused text would be invisible.
    if (hitText) hitText->color = engine::Color(1.f);
    // Killed before the rotation is reset, since a live swing would turn the text again.
    engine::Tweens::KillTree(textObject);
    textObject->transform()->SetLocalRotation(engine::math::Identity);
    EventManager::onGivePool.Raise(POOL::HIT_TEXT, textObject);
}
