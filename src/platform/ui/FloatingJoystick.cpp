/*
 * Turns one finger's press and drag into a stick direction. A press claims pointer_, moves the
 * ring under the finger and runs the drag code at once; each drag turns the finger's offset from
 * the ring's centre into input_ and places the handle. Lifting, recentring and disabling all end
 * in Release(), which zeroes both. Recentring also parks the finger's id in ignored_, so that
 * finger cannot claim the stick again until it lifts.
 */
#include "platform/ui/FloatingJoystick.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

namespace engine {

void FloatingJoystick::Start() {
    // A press that arrived before Start() keeps its ring visible.
    if (hideWhenReleased && pointer_ == kNoPointer) ShowBackground(false);
}

Vec2 FloatingJoystick::Direction() const {
    if (pointer_ != kNoPointer) return input_;
    if (keyboardAndGamepad && IsActiveAndEnabled()) return Input::GetMoveAxes();
    return Vec2(0.f);
}

void FloatingJoystick::ShowBackground(bool show) {
    // Faded rather than deactivated: this runs inside enable and disable walks of the tree.
    if (RectTransform* bg = background.Get()) bg->SetSubtreeTint(Color(1.f, 1.f, 1.f, show ? 1.f : 0.f));
}

float FloatingJoystick::Radius() const {
    const RectTransform* bg = background.Get();
    if (!bg) return 1.f;
    const UiRect r = bg->rect();
    const float s = bg->transform()->localScale().x;
    return std::max(1e-3f, std::min(r.size.x, r.size.y) * 0.5f * s);
}

void FloatingJoystick::OnPointerDown(const PointerEvent& e) {
    if (pointer_ != kNoPointer || e.pointerId == ignored_) return;
    RectTransform* area = rectTransform();
    RectTransform* bg = background.Get();
    Vec2 local;
    if (!area || !bg || !area->ScreenPointToLocalPoint(e.position, local)) return;
    // Claimed only after the checks above, so a press that cannot be placed leaves the stick free
    // for another finger.
    pointer_ = e.pointerId;
    // Keep the whole ring inside the area when the press lands near an edge.
    const UiRect ar = area->rect();
    const float r = Radius();
    const Vec2 lo = ar.min + Vec2(r), hi = ar.max() - Vec2(r);
    // An area narrower than the ring has lo above hi, which std::clamp does not allow, so that
    // axis then stays at the finger.
    if (lo.x <= hi.x) local.x = std::clamp(local.x, lo.x, hi.x);
    if (lo.y <= hi.y) local.y = std::clamp(local.y, lo.y, hi.y);
    const Vec3 lp = bg->transform()->localPosition();
    bg->transform()->SetLocalPosition(Vec3(local, lp.z));
    ShowBackground(true);
    // Steers from the press itself. If an area spans 0 to 400 and the radius is 150, a press at x
    // = 30 puts the ring at 150 and x reads -0.8 straight away.
    OnDrag(e);
}

void FloatingJoystick::OnDrag(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    RectTransform* area = rectTransform();
    RectTransform* bg = background.Get();
    Vec2 local;
    if (!area || !bg || !area->ScreenPointToLocalPoint(e.position, local)) return;
    const float r = Radius();
    Vec2 v = (local - Vec2(bg->transform()->localPosition())) / r;
    const float len = glm::length(v);
    if (len > 1.f) v /= len;
    // Compares the length from before the clamp, and does not rescale: just past the dead zone the
    // axes jump from 0 to that fraction.
    if (len < deadZone) v = Vec2(0.f);
    input_ = v;
    if (RectTransform* h = handle.Get()) {
        const float s = std::max(1e-3f, bg->transform()->localScale().x);
        const Vec3 hp = h->transform()->localPosition();
        // The handle lives in the ring's scaled space, so the scale is divided out again: with
        // radius 150 and scale 1.5, half deflection is 50 ring units, which show as 75 area units.
        h->transform()->SetLocalPosition(Vec3(v * (r / s) * handleRange, hp.z));
    }
}

void FloatingJoystick::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId == ignored_) ignored_ = kNoPointer;
    if (e.pointerId == pointer_) Release();
}

void FloatingJoystick::OnEndDrag(const PointerEvent& e) {
    // May follow a pointer-up for the same finger; by then pointer_ is cleared, so the second call
    // changes nothing.
    OnPointerUp(e);
}

void FloatingJoystick::Recenter() {
    if (pointer_ != kNoPointer) ignored_ = pointer_;
    Release();
}

// Does not move the ring back, so with hideWhenReleased off it stays where the last press put it.
void FloatingJoystick::Release() {
    pointer_ = kNoPointer;
    input_ = Vec2(0.f);
    if (RectTransform* h = handle.Get()) {
        const Vec3 hp = h->transform()->localPosition();
        h->transform()->SetLocalPosition(Vec3(0.f, 0.f, hp.z));
    }
    if (hideWhenReleased) ShowBackground(false);
}

void FloatingJoystick::SetShown(bool shown) {
    if (gameObject()->activeSelf() != shown) gameObject()->SetActive(shown);
}

void FloatingJoystick::OnDisable() {
    Release();
    // Release() leaves ignored_ alone; clearing it here lets that pointer id steer again after the
    // joystick is shown.
    ignored_ = kNoPointer;
}

void FloatingJoystick::OnRecycled(GameObject& root) {
    UiBehaviour::OnRecycled(root);
    RenewWithin(background, root);
    RenewWithin(handle, root);
}

}  // namespace engine
