/*
 * Keeps the sun and the ambient light aligned with a player walking around a sphere. Attach fills
 * in the references and aims once, then LateUpdate aims again after the frame's regular updates
 * have moved things.
 */
#include "base/player/PlayerSideLighting.h"

#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace math = engine::math;

PlayerSideLighting* PlayerSideLighting::Attach(engine::Light* sun, engine::Transform* player,
                                               engine::Transform* sphereCenter,
                                               const engine::Vec3& sunAngles) {
    if (!sun) return nullptr;
    auto* lighting = sun->gameObject()->AddComponent<PlayerSideLighting>();
    lighting->sun.Reset(sun);
    lighting->player.Reset(player);
    lighting->sphereCenter.Reset(sphereCenter);
    lighting->sunAngles = sunAngles;
    lighting->Aim();
    return lighting;
}

void PlayerSideLighting::LateUpdate() {
    Aim();
}

void PlayerSideLighting::Aim() {
    engine::Transform* p = player.Get();
    engine::Transform* centre = sphereCenter.Get();
    // Without a player (inside the rocket, between scenes) the light stays where it was last.
    if (!p || !centre) return;
    const engine::Vec3 up = math::SafeNormalize(p->position() - centre->position());
    // A unit vector dotted with itself gives 1, so the 0.5 limit tells a valid direction from a
    // zero one.
    if (glm::dot(up, up) > 0.5f) engine::RenderSettings::ambientUp = up;
    if (engine::Light* light = sun.Get())
        light->transform()->SetRotation(
            glm::normalize(p->rotation() * math::Euler(sunAngles.x, sunAngles.y, sunAngles.z)));
}

void PlayerSideLighting::OnDisable() {
    // The ambient up is shared render state and would otherwise keep the last tilted direction.
    engine::RenderSettings::ambientUp = math::Up;
}
