#include "ui/PlanetInfoPanelManager.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

using engine::Tweens;

void PlanetInfoPanelManager::SetTextActive(bool isActive) {
    engine::Text* text = targetText.Get();
    if (isActive) {
        if (engine::GameObject* go = planetInfoObject.Get()) go->SetActive(true);
        if (!text) return;
        text->SetAlpha(0.f);
        Tweens::Float(text, 0.f, 1.f, 3.f, [text](float a) { text->SetAlpha(a); }).SetDelay(1.f);
        return;
    }
    if (!text) {
        if (engine::GameObject* go = planetInfoObject.Get()) go->SetActive(false);
        return;
    }
    text->SetAlpha(1.f);
    Tweens::Float(text, 1.f, 0.f, 3.f, [text](float a) { text->SetAlpha(a); })
        .SetLink(this)
        .OnComplete([this] {
            if (engine::GameObject* go = planetInfoObject.Get()) go->SetActive(false);
        });
}
