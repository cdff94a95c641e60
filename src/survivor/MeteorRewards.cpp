#include "survivor/MeteorRewards.h"

#include <algorithm>

#include "core/Extentions.h"
#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

void MeteorRewards::Awake() {
    usedObjects.reserve(meteorRewardImages.size());
}

void MeteorRewards::PlayMeteorReward(const engine::Vec3& startPos, int count) {
    if (isEffectPlaying || meteorRewardImages.empty() || !IsActiveAndEnabled()) return;
    StartRoutine(PlayRoutine(startPos, count));
}

engine::Task MeteorRewards::PlayRoutine(engine::Vec3 startPos, int count) {
    isEffectPlaying = true;
    count = std::clamp(count, 0, static_cast<int>(meteorRewardImages.size()));
    engine::Transform* target = meteorImageTarget.Get();
    using engine::Tweens;
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* image = meteorRewardImages[static_cast<std::size_t>(i)].Get();
        if (!image) continue;
        engine::Transform* t = image->transform();
        image->gameObject()->SetActive(true);
        Tweens::Kill(t);
        Extentions::ApplyOffsetToPosition(image, startPos, engine::Vec2(0.f), engine::Camera::main());
        usedObjects.emplace_back(image->gameObject());
        const float delay = 0.02f * static_cast<float>(i);
        t->SetLocalScale(engine::Vec3(0.8f));
        if (target)
            Tweens::Move(t, target->position(), 0.3f)
                .SetDelay(delay)
                .SetEase(engine::Ease::Linear)
                .SetUpdate(engine::UpdateMode::Unscaled);
        Tweens::Scale(t, 0.f, 0.3f)
            .SetDelay(delay + 1.3f)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(engine::UpdateMode::Unscaled);
    }
    const bool waited = co_await engine::Seconds(static_cast<double>(count) * 0.02 + 0.3);
    (void)waited;
    isEffectPlaying = false;
    for (auto& used : usedObjects)
        if (engine::GameObject* g = used.Get()) g->SetActive(false);
    usedObjects.clear();
}
