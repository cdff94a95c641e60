/*
 * Turns anchors, pivot and size into a local rectangle, and keeps the Transform's local position
 * in step with the parent's rectangle. Setters that move the element write through
 * SetAnchoredPosition; ApplyLayout later caches the rectangle and shifts the position if the
 * anchor reference has moved. refKnown_ says that lastAnchorRef_ is valid, and laidOut_ that rect_
 * can be used too, so a laid-out element always has a known reference. While laidOut_ is false,
 * rectangles are computed by walking up the parents.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <typeinfo>

#include "platform/display/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

// Inverts the 2x2 part by its determinant, then maps the translation back through it. `out` must
// be another object than this one, since its axes are written while ax and ay are still being
// read. It is left untouched on failure.
bool UiAffine::Inverse(UiAffine& out) const {
    const float det = ax.x * ay.y - ay.x * ax.y;
    // The determinant is an area: a uniform scale of s gives s * s, so scales below about 1e-6
    // count as degenerate.
    if (std::abs(det) < 1e-12f) return false;
    const float inv = 1.f / det;
    out.ax = Vec2(ay.y, -ax.y) * inv;
    out.ay = Vec2(-ay.x, ax.x) * inv;
    out.t = -(out.ax * t.x + out.ay * t.y);
    return true;
}

// The exact type test misses no subclass because RectTransform is final.
RectTransform* RectTransform::Of(const GameObject* go) {
    if (!go) return nullptr;
    // The layout pass calls this for every element each frame: compare exact types, no dynamic_cast.
    for (const auto& c : go->components())
        if (typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

// The chain ends at a root canvas, and also at a parent object that has no RectTransform.
RectTransform* RectTransform::parentRect() const {
    if (canvasHere_ && canvasHere_->isRootCanvas()) return nullptr;
    Transform* p = transform() ? transform()->parent() : nullptr;
    return p ? Of(p->gameObject()) : nullptr;
}

// Nested canvases that are not roots are passed over. The component search covers a canvas that
// has not been attached to its element.
Canvas* RectTransform::canvas() const {
    for (const RectTransform* r = this; r; r = r->parentRect())
        if (Canvas* c = r->canvasHere_ ? r->canvasHere_ : r->gameObject()->GetComponent<Canvas>())
            if (c->isRootCanvas()) return c;
    return nullptr;
}

// ---------------------------------------------------------------- anchors and position

Vec2 RectTransform::AnchorRef(const UiRect& parentRect) const {
    // The pivot picks the point between the two anchors. With parent min -200, size 400, anchors 0
    // and 1 and pivot 0.25, the reference is -200 + 400 * 0.25 = -100.
    return parentRect.min + parentRect.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

UiRect RectTransform::ParentRectNow() const {
    if (RectTransform* p = parentRect()) return p->laidOut_ ? p->rect_ : p->ComputeRectNow();
    return UiRect{};
}

Vec2 RectTransform::AnchorRefNow() const {
    // The reference the local position was last placed against, so that a parent resized
    // since then reads as a pending shift (applied by the next layout), not as a move.
    if (refKnown_) return lastAnchorRef_;
    return AnchorRef(ParentRectNow());
}

// Recurses to the top of the chain and ignores cached rectangles on the way. The top takes its
// canvas's size, or sizeDelta_ without a canvas.
UiRect RectTransform::ComputeRectNow() const {
    RectTransform* p = parentRect();
    Vec2 size;
    if (!p) {
        Canvas* c = canvasHere_ ? canvasHere_ : gameObject()->GetComponent<Canvas>();
        size = c ? c->RootSize() : sizeDelta_;
        return UiRect{-pivot_ * size, size};
    }
    const UiRect pr = p->ComputeRectNow();
    size = pr.size * (anchorMax_ - anchorMin_) + sizeDelta_;
    // The pivot is the local origin: a width of 200 with pivot 0.25 spans -50 to 150.
    return UiRect{-pivot_ * size, size};
}

// Once laid out, this is the cached rectangle, so a new sizeDelta_ shows only after the next
// layout.
UiRect RectTransform::rect() const {
    return laidOut_ ? rect_ : ComputeRectNow();
}

Vec2 RectTransform::anchoredPosition() const {
    return Vec2(transform()->localPosition()) - AnchorRefNow();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // Without a valid layout the reference may be unset or belong to old anchors, so it is taken
    // afresh from the parent. Otherwise the last reference is kept, and ApplyLayout adds any shift
    // of the parent later.
    if (!laidOut_) {
        lastAnchorRef_ = AnchorRef(ParentRectNow());
        refKnown_ = true;
    }
    const Vec3 lp = transform()->localPosition();
    const Vec2 want = lastAnchorRef_ + p;
    if (lp.x != want.x || lp.y != want.y) transform()->SetLocalPosition(Vec3(want, lp.z));
}

void RectTransform::SetAnchorMin(Vec2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Must be read before the anchors change, while the position still matches the old reference.
    const Vec2 ap = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    laidOut_ = false;  // the anchor reference moved; recompute it from the parent
    SetAnchoredPosition(ap);
}

void RectTransform::SetPivot(Vec2 v) {
    const Vec2 ap = anchoredPosition();
    pivot_ = v;
    laidOut_ = false;
    SetAnchoredPosition(ap);
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vec2(1.f) - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    SetAnchoredPosition(anchoredPosition() + offset * (Vec2(1.f) - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    SetAnchoredPosition(anchoredPosition() + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const int a = axis == 0 ? 0 : 1;
    const UiRect pr = ParentRectNow();
    // Solves the layout's size formula for sizeDelta_: a size of 300 in a parent 400 wide with
    // anchors 0 and 1 stores -100.
    sizeDelta_[a] = size - pr.size[a] * (anchorMax_[a] - anchorMin_[a]);
}

void RectTransform::Stretch() {
    SetAnchors(Vec2(0.f), Vec2(1.f));
    sizeDelta_ = Vec2(0.f);
    SetAnchoredPosition(Vec2(0.f));
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivot) {
    anchorMin_ = anchorMax_ = anchor;
    // A negative pivot.x, as in the default argument, means that the pivot equals the anchor.
    pivot_ = pivot.x < 0.f ? anchor : pivot;
    laidOut_ = false;
    sizeDelta_ = size;
    SetAnchoredPosition(position);
}

// ---------------------------------------------------------------- layout pass

void RectTransform::ApplyLayout(const UiRect& parentRect) {
    const Vec2 ref = AnchorRef(parentRect);
    // On a first layout with no known reference, the local position is accepted as it stands.
    // Otherwise it moves with the reference: if that goes from 200 to 300, the element shifts by
    // 100.
    if (refKnown_ && ref != lastAnchorRef_) {
        // The parent's rectangle changed: keep the anchored position.
        const Vec3 lp = transform()->localPosition();
        const Vec2 moved = Vec2(lp) + (ref - lastAnchorRef_);
        transform()->SetLocalPosition(Vec3(moved, lp.z));
    }
    lastAnchorRef_ = ref;
    refKnown_ = true;
    const Vec2 size = parentRect.size * (anchorMax_ - anchorMin_) + sizeDelta_;
    rect_ = UiRect{-pivot_ * size, size};
    laidOut_ = true;
}

void RectTransform::ApplyRootLayout(Vec2 size) {
    // A root has no parent to anchor to, so its anchored position equals its local position.
    lastAnchorRef_ = Vec2(0.f);
    refKnown_ = true;
    rect_ = UiRect{-pivot_ * size, size};
    laidOut_ = true;
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    // Also the answer before SetLayoutResult has first run, when toCanvas_ is still the identity.
    if (!screenSpace_) return false;
    UiAffine inv;
    if (!toCanvas_.Inverse(inv)) return false;
    local = inv.Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screen, local) && rect_.Contains(local);
}

std::span<const RectTransform::ChildLink> RectTransform::SyncChildLinks() {
    const std::vector<Transform*>& kids = transform()->children();
    if (kids.size() > kLinkedChildren) {
        // A zero count makes the links get rebuilt once the children fit again.
        childLinkCount_ = 0;
        return {};
    }
    bool same = kids.size() == childLinkCount_;
    for (size_t i = 0; same && i < kids.size(); ++i) {
        const ChildLink& l = childLinks_[i];
        // A handle that no longer reads (element removed, object recycled) relinks too.
        same = l.transform == kids[i] && (!l.linked || l.rect.Get() != nullptr);
    }
    if (!same) {
        for (size_t i = 0; i < kids.size(); ++i) {
            RectTransform* r = Of(kids[i]->gameObject());
            childLinks_[i].transform = kids[i];
            childLinks_[i].rect.Reset(r);
            childLinks_[i].linked = r != nullptr;
        }
        // Clears the slots of children that are gone, so no stale pointers stay behind.
        for (size_t i = kids.size(); i < childLinkCount_; ++i) childLinks_[i] = ChildLink{};
        childLinkCount_ = kids.size();
    }
    return {childLinks_.data(), childLinkCount_};
}

// ---------------------------------------------------------------- parts

void RectTransform::Attach(UiBehaviour* b) {
    // One behaviour may fill several of these slots, and a later one of the same kind replaces the
    // earlier.
    if (auto* g = dynamic_cast<Graphic*>(b)) graphic_ = g;
    if (auto* g = dynamic_cast<CanvasGroup*>(b)) group_ = g;
    if (auto* c = dynamic_cast<Canvas*>(b)) canvasHere_ = c;
    if (auto* m = dynamic_cast<RectMask*>(b)) mask_ = m;
    if (b->PointerInterest() != 0 && std::find(handlers_.begin(), handlers_.end(), b) == handlers_.end())
        handlers_.push_back(b);
}

void RectTransform::Detach(UiBehaviour* b) {
    // Each slot is cleared only if it still holds b, so detaching a replaced part leaves its
    // successor in place.
    if (graphic_ == b) graphic_ = nullptr;
    if (group_ == b) group_ = nullptr;
    if (canvasHere_ == b) canvasHere_ = nullptr;
    if (mask_ == b) mask_ = nullptr;
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), b), handlers_.end());
}

}  // namespace engine
