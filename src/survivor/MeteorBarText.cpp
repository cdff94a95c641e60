#include "survivor/MeteorBarText.h"

#include <cmath>

#include "core/Extentions.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

void MeteorBarText::Awake() {
    WriteText(static_cast<float>(vantro::GlobalData::GameData()->MeteorParts));
    if (levelType == LevelType::SURVIVOR)
        if (engine::Transform* icon = meteorIcon.Get()) iconLocalScale = icon->localScale();
}

void MeteorBarText::WriteText(float amount) {
    if (engine::Text* t = meteorText.Get()) t->text = Extentions::FormatNumber(std::floor(amount));
}

void MeteorBarText::SetMeteorBarText(int amount) {
    GameData* data = vantro::GlobalData::GameData();
    data->MeteorParts += amount;
    WriteText(static_cast<float>(data->MeteorParts));
    engine::Transform* icon = meteorIcon.Get();
    if (!icon) return;
    engine::Tweens::Kill(icon);
    const engine::Vec3 rest = iconLocalScale;
    engine::Tweens::Scale(icon, rest * 1.15f, 0.25f)
        .SetEase(engine::Ease::OutBounce)
        .OnComplete([icon, rest] { engine::Tweens::Scale(icon, rest, 0.1f); });
}
