#pragma once
// The pulse of an area's world-space sign, shared by the collect, sell and
// panel areas: the sign's scale swings uniformly from its rest scale to
// (rest x + increase) and back, without end, until stopped.
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace SignPulse {

inline void Stop(engine::Tween& tween, engine::Transform* sign, const engine::Vec3& rest) {
    if (tween.IsActive()) tween.Kill();
    tween = engine::Tween();
    if (sign) sign->SetLocalScale(rest);
}

inline void Play(engine::Tween& tween, engine::Transform* sign, const engine::Vec3& rest, float increase,
                 float halfPeriod) {
    Stop(tween, sign, rest);
    if (!sign) return;
    tween = engine::Tweens::Scale(sign, rest.x + increase, halfPeriod > 0.f ? halfPeriod : 0.5f)
                .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace SignPulse
