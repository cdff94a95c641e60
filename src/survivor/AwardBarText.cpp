/*
 * Adds gained parts to the count in the shared game data, rewrites the counter and pops its icon.
 * Awake must run first in a survivor level, since the pop returns to the scale stored there.
 */
#include "survivor/AwardBarText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameData.h"
#include "core/GlobalData.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

void AwardBarText::Awake() {
    WriteText(static_cast<float>(vantro::GlobalData::GameData()->AwardPartCount));
    if (levelType == LevelType::SURVIVOR)
        if (engine::Transform* icon = awardIcon.Get()) iconLocalScale = icon->localScale();
}

void AwardBarText::WriteText(float amount) {
    if (engine::Text* t = awardText.Get())
        t->text =
            std::to_string(static_cast<int>(std::floor(amount))) + " / " + std::to_string(targetAwardCount);
}

void AwardBarText::SetAwardBarText(int amount) {
    GameData* data = vantro::GlobalData::GameData();
    const int parts = static_cast<int>(data->WillOpenPartSettings.size());
    // With 3 parts in the level, 2 held and 2 more gained, the count stops at 3.
    data->AwardPartCount = std::clamp(data->AwardPartCount + amount, 0, parts);
    WriteText(static_cast<float>(data->AwardPartCount));
    engine::Transform* icon = awardIcon.Get();
    if (!icon) return;
    engine::Tweens::Kill(icon);
    // Uses the stored scale, not the current one, so pops that interrupt each other cannot build
    // up.
    const engine::Vec3 rest = iconLocalScale;
    engine::Tweens::Scale(icon, rest * 1.15f, 0.25f)
        .SetEase(engine::Ease::OutBounce)
        .OnComplete([icon, rest] { engine::Tweens::Scale(icon, rest, 0.1f); });
}
