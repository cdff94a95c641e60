/*
 * Flies a staggered row of reward images from a world point to the counter. PlayMeteorReward takes
 * the isEffectPlaying lock and starts Play, which poses and tweens the images, waits for the
 * flights and then hides what it used.
 */
#include "survivor/MeteorRewards.h"

#include <algorithm>

#include "core/Extentions.h"
#include "platform/camera/Camera.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

using engine::Tweens;
using engine::UpdateMode;

void MeteorRewards::PlayMeteorReward(engine::Vec3 startPos, int count) {
    if (isEffectPlaying) return;
    isEffectPlaying = true;
    StartRoutine(Play(startPos, count));
}

engine::Task MeteorRewards::Play(engine::Vec3 startPos, int count) {
    // The count is held between 0 and the number of images, so the loop index stays in range.
    count = std::clamp(count, 0, static_cast<int>(meteorRewardImages.size()));
    engine::Camera* cam = engine::Camera::main();
    engine::Transform* goal = meteorImageTarget.Get();
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* image = meteorRewardImages[static_cast<size_t>(i)].Get();
        if (!image) continue;
        engine::GameObject* go = image->gameObject();
        go->SetActive(true);
        Tweens::KillTree(go);
        Extentions::ApplyOffsetToPosition(image, startPos, engine::Vec2(0.f), cam);
        if (std::find(usedObjects.begin(), usedObjects.end(), go) == usedObjects.end())
            usedObjects.emplace_back(go);
        const float delay = 0.02f * static_cast<float>(i);
        image->transform()->SetLocalScale(engine::Vec3(0.8f));
        if (goal)
            Tweens::Move(image->transform(), goal->position(), 0.3f)
                .SetDelay(delay)
                .SetEase(engine::Ease::Linear)
                .SetUpdate(UpdateMode::Unscaled);
        Tweens::Scale(image->transform(), 0.f, 0.3f)
            .SetDelay(delay + 1.3f)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(UpdateMode::Unscaled);
    }
    // The wait covers the last flight: with 10 images it starts at 0.18 s and lands at 0.48 s,
    // inside the 0.5 s wait.
    const bool waited = co_await engine::Seconds(static_cast<double>(count) * 0.02 + 0.3);
    // The lock opens even when the wait was cut short.
    isEffectPlaying = false;
    if (!waited) co_return;
    for (auto& ref : usedObjects)
        if (engine::GameObject* go = ref.Get()) go->SetActive(false);
    usedObjects.clear();
}
