#pragma once
// The layout rectangle of a UI element, beside the object's Transform.
//
// Space: every element's local space has its origin at its pivot, +x right and
// +y up, in canvas units. A screen-space canvas's root maps canvas units to
// screen pixels (origin bottom-left, +y up), so the Transform world position of
// an element under such a canvas is its screen point.
//
// The Transform stays the truth for position, rotation and scale (tweens and
// game code may move it freely); the anchored position is the local position
// seen from the anchor reference point in the parent's rectangle. When a
// parent's rectangle changes (a resize), children keep their anchored position.
#include <array>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {

class GameObject;
class UiBehaviour;
class Graphic;
class CanvasGroup;
class Canvas;
class RectMask;

struct UiRect {
    Vec2 min{0.f};
    Vec2 size{0.f};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// 2D affine map (an orthographic view of the 3D pose: local z is always 0).
struct UiAffine {
    Vec2 ax{1.f, 0.f};
    Vec2 ay{0.f, 1.f};
    Vec2 t{0.f};
    Vec2 Apply(Vec2 p) const { return ax * p.x + ay * p.y + t; }
    // False when the map is degenerate (an element scaled to zero).
    bool Inverse(UiAffine& out) const;
    static UiAffine FromMatrix(const Mat4& m) { return {Vec2(m[0]), Vec2(m[1]), Vec2(m[3])}; }
};

class RectTransform final : public Component {
public:
    // The RectTransform of an object, or null.
    static RectTransform* Of(const GameObject* go);
    // The parent element's RectTransform, or null at a canvas root.
    RectTransform* parentRect() const;

    // --- layout properties
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // These keep the anchored position (the element moves with its new anchors or pivot).
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

    Vec2 anchoredPosition() const;
    // The anchor reference point in the parent's rectangle as it is now (local position =
    // reference + anchored position once laid out).
    Vec2 AnchorReference() const { return AnchorRef(ParentRectNow()); }
    void SetAnchoredPosition(Vec2 p);
    // Distances of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets the size along one axis (0 = x, 1 = y) without changing the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors at the parent's corners, zero offsets: fills the parent.
    void Stretch();
    // Anchors and pivot at one point of the parent (0..1 each), with a fixed size and offset.
    void Place(Vec2 anchor, Vec2 size, Vec2 position = Vec2(0.f), Vec2 pivot = Vec2(-1.f));

    // Rectangle in local space, as of the last layout (or computed now if never laid out).
    UiRect rect() const;
    // Computed from the parent chain now, without waiting for the next layout.
    UiRect ComputeRectNow() const;

    // --- results of the last layout
    // Local space to canvas space (screen pixels for screen-space canvases).
    const UiAffine& toCanvas() const { return toCanvas_; }
    // The root canvas above (or at) this element, found by walking up; null outside a canvas.
    Canvas* canvas() const;
    // Screen point to this element's local point (screen-space canvases). False if the
    // element is not laid out in a screen-space canvas or is scaled to nothing.
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    Vec2 LocalPointToScreenPoint(Vec2 local) const { return toCanvas_.Apply(local); }
    bool ContainsScreenPoint(Vec2 screen) const;

    // Extra scale applied when drawing and hit testing only (press feedback); 1 normally.
    float visualScale() const { return visualScale_; }
    void SetVisualScale(float s) { visualScale_ = s; }
    // Colour multiplied into every graphic of this subtree (disabled and pressed states).
    const Color& subtreeTint() const { return subtreeTint_; }
    void SetSubtreeTint(const Color& c) { subtreeTint_ = c; }

    // --- parts of the element on the same object (kept by the UI components themselves)
    Graphic* graphic() const { return graphic_; }
    CanvasGroup* group() const { return group_; }
    Canvas* canvasHere() const { return canvasHere_; }
    RectMask* mask() const { return mask_; }
    const std::vector<UiBehaviour*>& handlers() const { return handlers_; }
    void Attach(UiBehaviour* b);
    void Detach(UiBehaviour* b);

    // --- used by the UI system's layout pass
    // Computes this element's rectangle inside parentRect and keeps its anchored position.
    void ApplyLayout(const UiRect& parentRect);
    // The root rectangle of a canvas.
    void ApplyRootLayout(Vec2 size);
    void SetLayoutResult(const UiAffine& toCanvas, bool screenSpace, bool interactable) {
        toCanvas_ = toCanvas;
        screenSpace_ = screenSpace;
        interactableInHierarchy_ = interactable;
    }
    // False when a canvas group above (or here) is not interactable, as of the last layout.
    bool interactableInHierarchy() const { return interactableInHierarchy_; }

    // The children's elements, remembered between layouts so the pass does not
    // search each child's components every frame. `rect` reads as null for a
    // child that had no element when linked (or whose element is gone).
    struct ChildLink {
        const Transform* transform = nullptr;
        Ref<RectTransform> rect;
        bool linked = false;  // the child had an element when linked
    };
    // Links are kept in place (no allocation while playing) for up to this many children.
    static constexpr size_t kLinkedChildren = 6;
    // Brings the links in line with the transform's children (relinks only
    // when the children or their elements changed). Empty when there are more
    // children than kLinkedChildren: the caller then looks them up itself.
    std::span<const ChildLink> SyncChildLinks();

private:
    Vec2 AnchorRef(const UiRect& parentRect) const;
    Vec2 AnchorRefNow() const;
    UiRect ParentRectNow() const;

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.f};
    UiRect rect_;
    bool laidOut_ = false;
    bool refKnown_ = false;  // lastAnchorRef_ is what the local position was placed against
    Vec2 lastAnchorRef_{0.f};
    UiAffine toCanvas_;
    bool screenSpace_ = false;
    bool interactableInHierarchy_ = true;
    float visualScale_ = 1.f;
    Color subtreeTint_{1.f};

    Graphic* graphic_ = nullptr;
    CanvasGroup* group_ = nullptr;
    Canvas* canvasHere_ = nullptr;
    RectMask* mask_ = nullptr;
    std::vector<UiBehaviour*> handlers_;
    std::array<ChildLink, kLinkedChildren> childLinks_;
    size_t childLinkCount_ = 0;
};

}  // namespace engine
