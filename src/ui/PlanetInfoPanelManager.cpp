/*
 * Fades the planet information in and out and types its message letter by letter. The fade acts on
 * the text's alpha and on the object that holds it, while the typing routine edits the string of
 * the same text, so the two can overlap.
 */
#include "ui/PlanetInfoPanelManager.h"

#include "platform/scene/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Wait.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/ComfortSettings.h"

namespace {
constexpr float kFadeSeconds = 3.f;
constexpr float kFadeInDelay = 1.f;

// Bytes of the UTF-8 sequence that starts with `lead` (1 for anything unexpected).
std::size_t SequenceLength(unsigned char lead) {
    // The lead byte alone gives the length: 0xC3 starts two bytes, 0xE2 three and 0xF0 four.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

char PlanetInfoPanelManager::RandomLetter() {
    return static_cast<char>('A' + engine::Random::Range(0, 26));
}

void PlanetInfoPanelManager::SetTextActive(bool isActive) {
    engine::Text* text = targetText.Get();
    engine::GameObject* info = planetInfoObject.Get();
    // Stops a fade still under way, so that two fades do not pull the alpha in opposite
    // directions.
    if (text) engine::Tweens::Kill(text);
    if (isActive) {
        if (info) info->SetActive(true);
        if (!text) return;
        text->SetAlpha(0.f);
        engine::UiTweens::Fade(text, 1.f, ComfortSettings::TweenSeconds(kFadeSeconds)).SetDelay(kFadeInDelay);
        return;
    }
    if (!text) {
        if (info) info->SetActive(false);
        return;
    }
    text->SetAlpha(1.f);
    // The callback runs after the fade, so it holds a reference and looks the object up again
    // then.
    engine::Ref<engine::GameObject> infoRef(info);
    engine::UiTweens::Fade(text, 0.f, ComfortSettings::TweenSeconds(kFadeSeconds)).OnComplete([infoRef] {
        if (engine::GameObject* go = infoRef.Get()) go->SetActive(false);
    });
}

void PlanetInfoPanelManager::WriteText() {
    // Two routines at once would mix their letters in the same text, so the earlier one ends
    // first.
    StopRoutine(typing_);
    typing_ = StartRoutine(TypeText());
}

engine::Task PlanetInfoPanelManager::TypeText() {
    if (engine::Text* text = targetText.Get()) text->text.clear();
    // A copy keeps the offsets valid if the message is changed during one of the waits.
    const std::string words = message;
    for (std::size_t at = 0; at < words.size();) {
        // The minimum keeps a sequence cut off at the end of the message from reaching past it.
        const std::size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(words[at])), words.size() - at);
        const bool blank = words[at] == ' ' || words[at] == '\n';
        if (!blank) {
            for (int i = 0; i < engine::Random::Range(1, 5); ++i) {
                if (engine::Text* text = targetText.Get()) text->text.push_back(RandomLetter());
                co_await engine::Seconds(letterPause);
                if (engine::Text* text = targetText.Get(); text && !text->text.empty()) text->text.pop_back();
            }
        }
        if (engine::Text* text = targetText.Get()) text->text.append(words, at, length);
        co_await engine::Seconds(letterPause);
        at += length;
    }
}
