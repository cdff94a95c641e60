/*
 * Keeps the HUD counter in step with GameData.MeteorParts. Awake shows the stored amount and
 * records the icon's scale; SetMeteorBarText then changes the stored amount, redraws through
 * WriteText and replays the pop from that recorded scale.
 */
#include "survivor/MeteorBarText.h"

#include <cmath>

#include "core/Extentions.h"
#include "core/GameData.h"
#include "core/GlobalData.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

void MeteorBarText::Awake() {
    if (const GameData* data = vantro::GlobalData::GameData())
        WriteText(static_cast<float>(data->MeteorParts));
    if (engine::Transform* icon = meteorIcon.Get()) iconLocalScale = icon->localScale();
}

void MeteorBarText::SetMeteorBarText(int amount) {
    GameData* data = vantro::GlobalData::GameData();
    if (!data) return;
    data->MeteorParts += amount;
    WriteText(static_cast<float>(data->MeteorParts));
    engine::Transform* icon = meteorIcon.Get();
    if (!icon) return;
    // A pop cut short leaves the icon between sizes, so the old tween is killed and the scale
    // reset before the next one starts.
    engine::Tweens::Kill(icon);
    icon->SetLocalScale(iconLocalScale);
    engine::Tweens::NewSequence(icon)
        .Append(engine::Tweens::Scale(icon, iconLocalScale * 1.15f, 0.25f).SetEase(engine::Ease::OutBounce))
        .Append(engine::Tweens::Scale(icon, iconLocalScale, 0.1f));
}

void MeteorBarText::WriteText(float amount) {
    const long long whole = static_cast<long long>(std::floor(amount));
    // The sale counts down every frame: rewrite only on a new whole number.
    if (whole == shown_) return;
    // Since shown_ starts at -1, a first amount of 0 is still written.
    shown_ = whole;
    if (engine::Text* text = meteorText.Get())
        text->text = Extentions::FormatNumber(static_cast<float>(whole));
}
