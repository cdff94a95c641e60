#pragma once
// Base of the controls the player presses. It shows its state on its whole
// subtree: pressed darkens and shrinks a little, not interactable greys out
// and fades (so a disabled button reads as disabled at a glance). A canvas
// group above that is not interactable counts as not interactable too.
#include "platform/ui/UiBehaviour.h"

namespace engine {

class Selectable : public UiBehaviour {
public:
    bool interactable = true;
    Color normalColor{1.f};
    Color pressedColor{0.8f, 0.8f, 0.8f, 1.f};
    Color disabledColor{0.55f, 0.55f, 0.58f, 0.75f};
    float pressedScale = 0.94f;
    // Seconds (unscaled) for the state's look to settle.
    float fadeDuration = 0.08f;

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    unsigned PointerInterest() const override { return kPointerPress | kPointerClick; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void ApplyLook(bool instant);

private:
    bool pressed_ = false;
    Color tint_{1.f};
    float scale_ = 1.f;
};

}  // namespace engine
