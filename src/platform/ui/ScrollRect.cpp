/*
 * Scrolls a content element inside a viewport by drag, wheel and glide. Input handlers compute a
 * wanted anchored position, Offset tells how far that is out of range, and SetContentPosition
 * applies it on the enabled axes. During a drag LateUpdate measures the content's velocity; after
 * release it uses that velocity to glide, or springs the content back. dragging_, velocity_ and
 * hasPrevious_ link the two, so a reset or disable clears them together.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"
#include "platform/scene/Time.h"

namespace engine {

namespace {

// Past the end the content moves less and less the further it is pulled.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // Approaches viewSize but never reaches it, and keeps the sign. A pull of 100 in a view of 100
    // gives (1 - 1 / 1.55) * 100, about 35.5.
    return (1.f - 1.f / (std::abs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize *
           (overStretch < 0.f ? -1.f : 1.f);
}

}  // namespace

// Without a viewport, the scroll element itself is the view.
RectTransform* ScrollRect::View() {
    if (RectTransform* v = viewport.Get()) return v;
    return rectTransform();
}

// Needs a content element; callers check for it first. Both boxes are compared in one space, which
// relies on the content being a direct child of the view.
void ScrollRect::Bounds(Vec2 pos, Vec2& cmin, Vec2& cmax, Vec2& vmin, Vec2& vmax) const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    const UiRect vr = v->rect();
    vmin = vr.min;
    vmax = vr.max();
    const UiRect cr = c->rect();
    // Content position in the viewport for the anchored position pos (from the viewport's
    // rectangle now: a resize not yet laid out must not read as an over-scroll).
    const Vec2 at = c->AnchorReference() + pos;
    const Vec2 s = Vec2(c->transform()->localScale());
    cmin = at + cr.min * s;
    cmax = at + cr.max() * s;
}

// Returns the shift that brings the content back in range from pos, zero if it is in range. With a
// view of 0 to 100 and content from 20 to 320, the gap below gives -20.
Vec2 ScrollRect::Offset(Vec2 pos) const {
    Vec2 off(0.f);
    if (!content.Get()) return off;
    Vec2 cmin, cmax, vmin, vmax;
    Bounds(pos, cmin, cmax, vmin, vmax);
    if (vertical) {
        // Short content sits at the top; long content may not leave a gap at either end.
        if (cmax.y - cmin.y <= vmax.y - vmin.y || cmax.y < vmax.y)
            off.y = vmax.y - cmax.y;
        else if (cmin.y > vmin.y)
            off.y = vmin.y - cmin.y;
    }
    if (horizontal) {
        // Mirrors the vertical case with the left edge as the start, so short content sits at the
        // left.
        if (cmax.x - cmin.x <= vmax.x - vmin.x || cmin.x > vmin.x)
            off.x = vmin.x - cmin.x;
        else if (cmax.x < vmax.x)
            off.x = vmax.x - cmax.x;
    }
    return off;
}

// A locked axis keeps its current value, so callers may pass both axes freely.
void ScrollRect::SetContentPosition(Vec2 pos) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) pos.x = cur.x;
    if (!vertical) pos.y = cur.y;
    if (pos != cur) c->SetAnchoredPosition(pos);
}

float ScrollRect::verticalNormalizedPosition() const {
    const RectTransform* c = content.Get();
    if (!c) return 1.f;
    Vec2 cmin, cmax, vmin, vmax;
    Bounds(c->anchoredPosition(), cmin, cmax, vmin, vmax);
    const float range = (cmax.y - cmin.y) - (vmax.y - vmin.y);
    if (range <= 1e-4f) return 1.f;
    // 1 is the top and 0 the bottom. Content 300 high in a view of 100 has range 200; with its
    // lower edge 50 below the view's, the result is 0.25. Over-scrolled content gives values
    // outside 0..1.
    return (vmin.y - cmin.y) / range;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 cmin, cmax, vmin, vmax;
    const Vec2 pos = c->anchoredPosition();
    Bounds(pos, cmin, cmax, vmin, vmax);
    const float range = std::max(0.f, (cmax.y - cmin.y) - (vmax.y - vmin.y));
    const float wantMin = vmin.y - std::clamp(value, 0.f, 1.f) * range;
    SetContentPosition({pos.x, pos.y + (wantMin - cmin.y)});
}

void ScrollRect::ResetToTop() {
    velocity_ = Vec2(0.f);
    // Keeps the jump to the top from being measured as drag velocity.
    hasPrevious_ = false;
    if (dragging_) {
        // The finger still down starts a fresh drag from the top.
        dragging_ = false;
    }
    SetVerticalNormalizedPosition(1.f);
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    // If the point can't be converted, dragging_ stays as it was, and OnDrag tries again while it
    // is false.
    if (!View()->ScreenPointToLocalPoint(e.position, pointerStart_)) return;
    contentStart_ = c->anchoredPosition();
    velocity_ = Vec2(0.f);
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!dragging_) {  // after a reset during the drag
        OnBeginDrag(e);
        return;
    }
    Vec2 local;
    if (!View()->ScreenPointToLocalPoint(e.position, local)) return;
    // Built from the start of the drag rather than the last position, so rubber-band damping does
    // not add up from event to event.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    const Vec2 off = Offset(pos);
    const UiRect vr = View()->rect();
    if (elastic) {
        // Adding the offset returns the content to its edge, and subtracting the rubber amount
        // lets it out again: an over-pull of 100 in a view of 100 shows as about 35.5.
        if (off.x != 0.f) pos.x -= RubberDelta(off.x, vr.size.x) - off.x;
        if (off.y != 0.f) pos.y += off.y - RubberDelta(off.y, vr.size.y);
    } else {
        pos += off;
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    // velocity_ is kept, so LateUpdate can carry on the movement.
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 pos = c->anchoredPosition();
    // Wheel up shows what is above: the content moves down.
    if (vertical)
        pos.y -= e.scroll * scrollSensitivity;
    else
        pos.x += e.scroll * scrollSensitivity;
    // The wheel stops at the ends even for elastic content.
    pos += Offset(pos);
    velocity_ = Vec2(0.f);
    SetContentPosition(pos);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vec2(0.f);
    hasPrevious_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // Also guards the division by dt below.
    if (dt <= 0.f) return;
    Vec2 pos = c->anchoredPosition();
    const Vec2 off = Offset(pos);
    if (!dragging_ && (off != Vec2(0.f) || velocity_ != Vec2(0.f))) {
        for (int axis = 0; axis < 2; ++axis) {
            if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
                velocity_[axis] = 0.f;
                continue;
            }
            if (elastic && off[axis] != 0.f) {
                float speed = velocity_[axis];
                // The target is the nearest position in range, recomputed each frame.
                pos[axis] = math::SmoothDamp(pos[axis], pos[axis] + off[axis], speed, elasticity, dt);
                velocity_[axis] = std::abs(speed) < 1.f ? 0.f : speed;
            } else if (inertia) {
                // decelerationRate is the share of speed kept per second, whatever the frame rate:
                // at 0.25, half the speed is left after 0.5 s.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.f) velocity_[axis] = 0.f;
                pos[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.f;
            }
        }
        if (!elastic) pos += Offset(pos);
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && hasPrevious_) {
        const Vec2 now = (pos - previous_) / dt;
        // Smooths out uneven pointer movement: a frame of 0.02 s takes 20% of the new speed, and
        // one of 0.1 s or more takes all of it.
        velocity_ = glm::mix(velocity_, now, std::min(1.f, dt * 10.f));
    }
    // Read back from the content, because a locked axis may have dropped part of pos.
    previous_ = c->anchoredPosition();
    hasPrevious_ = true;
}

void ScrollRect::OnRecycled(GameObject& root) {
    UiBehaviour::OnRecycled(root);
    RenewWithin(content, root);
    RenewWithin(viewport, root);
}

}  // namespace engine
