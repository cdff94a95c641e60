/*
 * Flips a stored on/off value on a click, if the control is interactable, and mirrors it in the
 * graphic's enabled state.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/GameObject.h"

namespace engine {

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    isOn_ = value;
    ShowGraphic();
    // Runs last, so listeners see the new value and graphic already in place.
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnRecycled(GameObject& root) {
    Selectable::OnRecycled(root);
    RenewWithin(graphic, root);
}

}  // namespace engine
