/*
 * Builds a label on a canvas of its own if none was assigned, then copies the settings and the
 * current stopwatch text into the label on each late update. Nothing is cached between updates, so
 * a changed setting shows at once.
 */
#include "core/ChronometerGUIText.h"

#include "core/Chronometer.h"
#include "core/ChronometerSettingsData.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiFactory.h"

namespace vantro::GameToolkit {

void ChronometerGUIText::Awake() {
    instance.Reset(this);
    // An assigned label keeps its own layout; the code below lays out only a built one.
    if (textStyle) return;
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("ChronometerCanvas", kSortingOrder);
    canvas->transform()->SetParent(transform(), false);
    engine::Text* label = engine::UiFactory::CreateText("Chronometer", canvas->transform(), "", 32.f);
    label->raycastTarget = false;  // a readout, never in the way of a press
    engine::RectTransform* rt = label->rectTransform();
    // Anchors on both upper corners stretch the label with its parent, so the size delta adds 0 to
    // the width and alone sets the height.
    rt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rt->SetPivot({0.5f, 1.f});
    rt->SetSizeDelta({0.f, kHeight});
    rt->SetAnchoredPosition({0.f, 0.f});
    textStyle.Reset(label);
}

void ChronometerGUIText::LateUpdate() {
    engine::Text* label = textStyle.Get();
    if (!label) return;
    const ChronometerSettingsData& settings = *ChronometerSettingsData::GetInstance();
    // The built label sits on its own object, so hiding it leaves this component running and able
    // to show it again.
    label->gameObject()->SetActive(settings.displayInGame);
    if (!settings.displayInGame) return;
    label->fontSize = static_cast<float>(settings.fontSize);
    label->color = settings.textColor;
    label->alignment = settings.textAlignment;
    label->text = Chronometer::GetTime();
}

}  // namespace vantro::GameToolkit
