/*
 * Bursts the cage and then presents the rocket piece in a timed coroutine. BrokeCage releases the
 * pieces with random impulses and starts GetRocketPiece, which moves the piece in front of the
 * camera, spins it for two seconds and passes it to CollectibleController. The whole show lasts
 * about three seconds.
 */
#include "survivor/CageController.h"

#include "platform/camera/Camera.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "survivor/CollectibleController.h"

using engine::Tweens;
using engine::Vec3;

void CageController::BrokeCage() {
    if (broken_) return;  // the piece is won once
    broken_ = true;
    if (engine::GameObject* base = cageBase.Get()) base->SetActive(false);
    if (engine::ParticleSystem* p = brokeParticle.Get()) p->Play();
    for (auto& ref : cagePieces)
        if (engine::Rigidbody* body = ref.Get()) {
            // A kinematic body ignores forces, so this must come before the impulse.
            body->SetIsKinematic(false);
            // With the default power of 6, each axis gets between -6 and 6.
            body->AddForce(RandomForce() * forcePower, engine::ForceMode::Impulse);
        }
    StartRoutine(GetRocketPiece());
}

engine::Vec3 CageController::RandomForce() {
    return Vec3(engine::Random::Range(-1.f, 1.f), engine::Random::Range(-1.f, 1.f),
                engine::Random::Range(-1.f, 1.f));
}

engine::Vec3 CageController::CenterPos() {
    const engine::Camera* cam = engine::Camera::main();
    // Without a main camera the piece flies to the world origin.
    if (!cam) return Vec3(0.f);
    const Vec3 p = cam->transform()->position();
    return Vec3(p.x, p.y, 0.f);
}

engine::Task CageController::GetRocketPiece() {
    [[maybe_unused]] int frameGuard = 0;  // g++ 12 coroutine frame layout, see Task.h
    engine::Transform* piece = rocketPiece.Get();
    if (!piece) co_return;
    // Free of the cage, so the spin and the flight are its own.
    piece->SetParent(nullptr, true);
    Tweens::Move(piece, CenterPos(), 1.f);
    Tweens::Rotate(piece, Vec3(0.f), 1.f);
    if (!co_await engine::Seconds(1.0)) co_return;
    // The piece may have gone during the wait, so the pointer is fetched again after each one.
    if (!(piece = rocketPiece.Get())) co_return;
    // Relative to the current size: a scale of 2 grows to 3.
    Tweens::Scale(piece, piece->localScale() * 1.5f, 1.f);
    Tweens::RotateLocal(piece, Vec3(0.f, 360.f, 0.f), 1.f, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
    if (engine::ParticleSystem* glow = glowParticle.Get()) glow->Play();
    if (!co_await engine::Seconds(2.0)) co_return;
    if (!(piece = rocketPiece.Get())) co_return;
    // The award icon is placed from the piece's position, so this comes before the piece is
    // hidden. The spin loops forever and has to be killed by hand.
    CollectibleController::Instance()->GetAwardCollectible(piece);
    Tweens::Kill(piece);
    piece->gameObject()->SetActive(false);
}
