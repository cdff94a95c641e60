#pragma once
// Root of a UI tree. A screen-space canvas covers the window: its root is
// scaled from the reference resolution (portrait 1080x1920 by default) and its
// children are drawn over the scene, in hierarchy order (parents first). A
// world-space canvas is drawn in the scene with its object's transform; its
// canvas units are the object's local units (scale the object to size it).
// Canvases draw in ascending sortingOrder, then in the order they were enabled.
#include <vector>

#include "platform/render/UiDrawList.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

enum class CanvasScaleMode {
    ConstantPixelSize,   // constantScale pixels per canvas unit
    MatchWidthOrHeight,  // blend of width and height ratios by matchWidthOrHeight (0 width, 1 height)
    Expand,              // the whole reference area stays visible (smaller ratio)
    Shrink               // the reference area fills the window (larger ratio)
};

class Canvas final : public UiBehaviour {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    Vec2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.f;
    float constantScale = 1.f;
    // World-space canvases: glyph raster pixels per canvas unit.
    float dynamicPixelsPerUnit = 1.f;

    // Screen pixels per canvas unit (screen space); 1 in world space.
    float scaleFactor() const;
    // Size of the root rectangle in canvas units.
    Vec2 RootSize() const;
    // A canvas under another UI element is only a part of that element's canvas.
    bool isRootCanvas() const;
    bool isScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay; }

    // What the last layout built (read by tests and benchmarks).
    const UiDrawList& drawList() const { return list_; }
    // Room for the canvas's full content up front: a pooled canvas whose parts
    // show only later (a health bar after the first hit) then never grows its
    // list mid-play.
    void ReserveDrawList(size_t vertices, size_t indices, size_t commands) {
        list_.vertices.reserve(vertices);
        list_.indices.reserve(indices);
        list_.commands.reserve(commands);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    UiDrawList list_;
    // isRootCanvas, as of the parent last looked at: asked for every canvas each frame.
    mutable Ref<Transform> rootParent_;
    mutable Ref<RectTransform> rootParentRect_;
    mutable size_t rootParentParts_ = 0;
    mutable bool rootParentHadRect_ = false;
    mutable bool rootKnown_ = false;
    bool built_ = false;  // drawn at least once (out-of-view world canvases are skipped after)
    std::uint64_t sequence_ = 0;
};

}  // namespace engine
