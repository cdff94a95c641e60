/*
 * Turns rewards won in the world into pooled UI icons that fly to a counter, and adds to that
 * counter when they land. Place fetches an icon and positions it over the world object, AnchoredAt
 * works out the goal, and a Drop sequence runs the flight, pays one unit and returns the icon
 * through GoPool. If no icon can be placed, the reward is paid at once, so the totals do not
 * depend on the pool.
 */
#include "survivor/CollectibleController.h"

#include "core/EventManager.h"
#include "core/Extentions.h"
#include "core/POOL.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"
#include "survivor/AwardBarText.h"
#include "survivor/MeteorBarText.h"

using engine::Vec2;

namespace {
// The icons rock gently while they fly.
void StartRocking(engine::Transform* t) {
    // Loops without end between the starting rotation and 30 degrees, two seconds each way, until
    // GoPool kills it.
    engine::Tweens::RotateLocal(t, engine::Vec3(0.f, 0.f, 30.f), 2.f).SetLoops(-1, engine::LoopType::Yoyo);
}
}  // namespace

void CollectibleController::Start() {
    if (!cam) cam = engine::Camera::main();
}

engine::Camera* CollectibleController::MainCamera() {
    // Looks again if Start found no camera.
    if (!cam) cam = engine::Camera::main();
    return cam;
}

Vec2 CollectibleController::RandomPos() {
    // Each axis is drawn separately, so icons scatter over a square reaching range to each side,
    // not a circle.
    return Vec2(scatter_.Range(-range, range), scatter_.Range(-range, range));
}

engine::RectTransform* CollectibleController::Place(int poolId, engine::Transform* worldTransform) {
    engine::GameObject* icon = EventManager::onTakePool.Raise(poolId);
    if (!icon) return nullptr;  // the pool logged it: this icon is not shown, its reward not paid
    engine::RectTransform* rect = engine::RectTransform::Of(icon);
    if (!rect) {
        engine::Log::Error("CollectibleController: pool {} holds {}, which is not a UI element", poolId,
                           icon->name());
        // Given back straight away, since the caller gets null and could not return it.
        EventManager::onGivePool.Raise(poolId, icon);
        return nullptr;
    }
    rect->transform()->SetParent(transform(), false);
    // A reused icon can still carry the tilt at which its last rocking was stopped.
    rect->transform()->SetLocalRotation(engine::math::Identity);
    if (worldTransform)
        Extentions::ApplyOffsetToPosition(rect, worldTransform->position(), Vec2(0.f), MainCamera());
    return rect;
}

// Goes from the target's origin to the screen and from there into the space of the icon's parent,
// because the two may sit under different parents. When that cannot be done it returns the icon's
// own position: the flight goes nowhere but still ends and pays.
Vec2 CollectibleController::AnchoredAt(engine::RectTransform* target, engine::RectTransform* icon) {
    engine::RectTransform* parent = icon->parentRect();
    if (!target || !parent) return icon->anchoredPosition();
    const Vec2 screen = target->LocalPointToScreenPoint(Vec2(0.f));
    Vec2 local;
    if (!parent->ScreenPointToLocalPoint(screen, local)) {
        // The conversion can fail before the UI is laid out, so lay it out and try once more. The
        // target's screen point is worked out afresh because the layout may have moved it.
        if (engine::UiSystem* ui = engine::UiSystem::Current()) ui->Layout();
        if (!parent->ScreenPointToLocalPoint(target->LocalPointToScreenPoint(Vec2(0.f)), local))
            return icon->anchoredPosition();
    }
    return local;
}

void CollectibleController::GetStarCollectible(int amount, engine::Transform* enemyTransform) {
    // Each pass pays 1, so an amount of 5 adds 5 in all, with or without icons. Zero or less does
    // nothing.
    for (int i = 0; i < amount; ++i) {
        engine::RectTransform* icon = Place(POOL::GEM, enemyTransform);
        if (!icon) {
            // A full pool drops the icon but never the reward the player earned.
            MeteorBarText::Instance()->SetMeteorBarText(1);
            continue;
        }
        DropStarSequence(icon);
    }
}

void CollectibleController::GetAwardCollectible(engine::Transform* rocketPieceTransform) {
    engine::RectTransform* icon = Place(POOL::ROCKET_PIECE, rocketPieceTransform);
    if (!icon) {
        AwardBarText::Instance()->SetAwardBarText(1);
        return;
    }
    DropAwardSequence(icon);
}

void CollectibleController::DropStarSequence(engine::RectTransform* collectible) {
    engine::GameObject* go = collectible->gameObject();
    StartRocking(collectible->transform());
    const Vec2 scatter = collectible->anchoredPosition() + RandomPos();
    // Worked out once before the flight, so the icon does not follow a counter that moves later.
    const Vec2 goal = AnchoredAt(meteorIcon.Get(), collectible);
    // Linked to the icon, so the sequence does not outlive it. The spread takes 0.5 seconds and
    // the flight 0.4, so the star counts 0.9 seconds after the drop.
    engine::Tweens::NewSequence(this)
        .SetLink(go)
        .Append(engine::UiTweens::AnchorPos(collectible, scatter, 0.5f).SetEase(engine::Ease::OutCirc))
        .Append(engine::UiTweens::AnchorPos(collectible, goal, 0.4f).SetEase(engine::Ease::InBack))
        .AppendCallback([this, go] {
            MeteorBarText::Instance()->SetMeteorBarText(1);
            GoPool(POOL::GEM, go);
        });
}

void CollectibleController::DropAwardSequence(engine::RectTransform* award) {
    engine::GameObject* go = award->gameObject();
    StartRocking(award->transform());
    const Vec2 goal = AnchoredAt(awardIcon.Get(), award);
    // No scatter here: the piece rests for a second and flies for another, so the award counts
    // after two.
    engine::Tweens::NewSequence(this)
        .SetLink(go)
        .AppendInterval(1.f)
        .Append(engine::UiTweens::AnchorPos(award, goal, 1.f).SetEase(engine::Ease::InBack))
        .AppendCallback([this, go] {
            AwardBarText::Instance()->SetAwardBarText(1);
            GoPool(POOL::ROCKET_PIECE, go);
        });
}

void CollectibleController::GoPool(int objectPoolID, engine::GameObject* collectible) {
    if (!collectible) return;
    // Must come before the return to the pool, or the endless rocking would go on turning an icon
    // that is already handed back.
    engine::Tweens::KillTree(collectible);
    EventManager::onGivePool.Raise(objectPoolID, collectible);
}
