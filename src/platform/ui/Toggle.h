#pragma once
// An on/off control. A click flips it and tells onValueChanged; code may set
// the value with or without telling. The graphic (a check mark) shows while on.
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Toggle final : public Selectable {
public:
    // Handles into the own subtree belong to the next life too.
    void OnRecycled(GameObject& root) override;
    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Listeners hear only real changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void OnPointerClick(const PointerEvent& e) override;

private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace engine
