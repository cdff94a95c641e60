#pragma once
// The on-screen stick. It sits on a (usually invisible) press area: a press in
// the area makes the background ring appear under the finger, the handle then
// follows the finger up to the ring's radius, and the axes read the handle's
// offset in -1..1 (+y up). Releasing, hiding the joystick or Recenter() puts
// the handle back and zeroes the axes; a finger that was recentred is ignored
// until it lifts. Only the first finger on the area steers.
//
// While no finger steers, WASD, the arrow keys and the gamepad's left stick
// drive the same axes (desktop play).
#include "platform/scene/Object.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class FloatingJoystick final : public UiBehaviour {
public:
    // Handles into the own subtree belong to the next life too.
    void OnRecycled(GameObject& root) override;
    // The ring, a child of the joystick's element, anchored and pivoted at its centre.
    Ref<RectTransform> background;
    // The knob, a child of the background, centred.
    Ref<RectTransform> handle;
    // How far the handle travels, in ring radii.
    float handleRange = 1.f;
    // Offsets below this fraction of the radius read as zero.
    float deadZone = 0.f;
    // Floating: the ring shows only while pressed (faded out, not deactivated). Otherwise it stays put.
    bool hideWhenReleased = true;
    bool keyboardAndGamepad = true;

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    Vec2 Direction() const;
    bool isHeld() const { return pointer_ != kNoPointer; }

    // Shows or hides the whole joystick (its object); hiding releases it.
    void SetShown(bool shown);
    // Centres the handle and zeroes the axes, as if the finger had lifted.
    void Recenter();

    unsigned PointerInterest() const override { return kPointerPress | kPointerDrag | kImmediateDrag; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void Start() override;
    void OnDisable() override;

private:
    static constexpr int kNoPointer = -1000;
    void ShowBackground(bool show);
    void Release();
    float Radius() const;

    int pointer_ = kNoPointer;
    int ignored_ = kNoPointer;
    Vec2 input_{0.f};
};

}  // namespace engine
