#pragma once
// A vertically (or horizontally) scrolling list: drag to move the content,
// release to let it coast and slow down, and past either end it stretches and
// springs back. The content must be a direct child of the viewport (by default
// the scroll rect's own element); put a RectMask on the viewport to clip it.
// Motion runs on unscaled time, so lists scroll while the game is paused.
#include "platform/scene/Object.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class ScrollRect final : public UiBehaviour {
public:
    // Handles into the own subtree belong to the next life too.
    void OnRecycled(GameObject& root) override;
    Ref<RectTransform> content;
    // Null uses this element.
    Ref<RectTransform> viewport;
    bool vertical = true;
    bool horizontal = false;
    // Elastic lets the content stretch past the ends and spring back; otherwise it stops at them.
    bool elastic = true;
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed kept after one second of coasting.
    float decelerationRate = 0.135f;
    // Canvas units per mouse-wheel line.
    float scrollSensitivity = 60.f;

    Vec2 velocity() const { return velocity_; }
    bool isDragging() const { return dragging_; }
    void StopMovement() { velocity_ = Vec2(0.f); }
    // 1 at the top, 0 at the bottom (1 when everything fits).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    // Jumps to the top and stops any motion.
    void ResetToTop();

    unsigned PointerInterest() const override { return kPointerDrag | kPointerScroll; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View();
    const RectTransform* View() const { return const_cast<ScrollRect*>(this)->View(); }
    // Content bounds in viewport space, as if the content's anchored position were pos.
    void Bounds(Vec2 pos, Vec2& cmin, Vec2& cmax, Vec2& vmin, Vec2& vmax) const;
    // How far the content must move to be back inside its limits.
    Vec2 Offset(Vec2 pos) const;
    void SetContentPosition(Vec2 pos);

    bool dragging_ = false;
    Vec2 velocity_{0.f};
    Vec2 pointerStart_{0.f};
    Vec2 contentStart_{0.f};
    Vec2 previous_{0.f};
    bool hasPrevious_ = false;
};

}  // namespace engine
