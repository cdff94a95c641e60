#pragma once
// Runs the UI each frame:
//  - first phase (after the input edges): lays the screen canvases out and
//    delivers pointer events (mouse and every finger) to the elements under them;
//  - late phase (after camera brains): lays out again and builds each
//    canvas's draw list for the renderer (UiFrame).
// Hit testing goes topmost first (later canvases, then later siblings and
// children before their parents). A press that lands on an element is the
// UI's: IsPointerOverUi tells game code not to act on it as well.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/input/InputTypes.h"
#include "platform/scene/Object.h"
#include "platform/scene/System.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiDrawBuilder.h"

namespace engine {

class Canvas;
class Graphic;
class InputSystem;
class UiBehaviour;
class UiFrame;

struct UiHit {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Vec2 local{0.f};  // the point in the graphic's local space
};

class UiSystem final : public System {
public:
    UiSystem();
    int Order() const override { return 300; }
    // The current runtime's system (CurrentSystem), or null without a runtime.
    static UiSystem* Current();

    void OnBeginFrame(float unscaledDt) override;
    void OnLateUpdate(float dt) override;

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // Lays every canvas out now (rectangles, canvas matrices, hit list), without drawing.
    void Layout();
    // Every raycast target under the screen point, topmost first (after a fresh layout).
    void Raycast(Vec2 screen, std::vector<UiHit>& out);
    // The topmost raycast target under the point; false when none.
    bool RaycastTop(Vec2 screen, UiHit& hit);

    // Whether the pointer's current press began on an element, or (the mouse,
    // not pressed) it hovers over one. kMousePointer or a finger id.
    bool IsPointerOverUi(int pointerId) const;
    // The primary pointer: the primary touch while there is one, else the mouse.
    bool IsPointerOverUi() const;

    // Distance in points (pixels times Screen::dpiScale) a press must travel before it becomes a drag.
    float dragThreshold = 10.f;

    // Draw lists built by the last late phase (tests).
    size_t canvasCount() const { return canvases_.size(); }

private:
    struct HitEntry {
        Graphic* graphic;
        RectTransform* rect;
        UiAffine inverse;
        bool clipped;
        Vec2 clipMin, clipMax;
    };
    struct Track {
        int id = 0;
        bool active = false;
        bool overUi = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Ref<UiBehaviour> press;
        Ref<UiBehaviour> drag;
        Vec2 pressPosition{0.f};
        Vec2 lastPosition{0.f};
    };
    struct Walk {
        float alpha;
        Color tint;
        bool interactable;
        bool blocks;
        bool clipped;
        Vec2 clipMin, clipMax;
    };

    // world: world-space canvases too. They take no pointer events, so the
    // passes made for hit testing leave them to the late (drawing) pass.
    void Build(bool draw, bool world);
    void BuildNode(RectTransform& rt, const UiRect& parentRect, const Mat4& parentM, Walk w, bool root,
                   bool screen, bool draw);
    void SortCanvases();

    Track* FindTrack(int id);
    const Track* FindTrack(int id) const;
    Track& NewTrack(int id);
    void Press(int id, Vec2 pos);
    void Move(int id, Vec2 pos);
    void Release(int id, Vec2 pos, bool allowClick);
    void Scroll(Vec2 pos, float lines);
    UiBehaviour* FindHandler(RectTransform* from, unsigned bits) const;
    bool ChainContains(RectTransform* from, UiBehaviour* target) const;
    PointerEvent MakeEvent(const Track& t, Vec2 pos) const;

    std::vector<Canvas*> canvases_;
    std::uint64_t nextSequence_ = 1;
    bool sorted_ = true;
    std::vector<HitEntry> hits_;
    std::array<Track, 12> tracks_{};
    bool mouseHoverOverUi_ = false;
    // Pointers released this frame and whether their press was on the UI (for readers of the release).
    std::array<std::pair<int, bool>, 12> released_{};
    size_t releasedCount_ = 0;
    UiDrawBuilder builder_;
    UiFrame* frame_ = nullptr;
    InputSystem* input_ = nullptr;
};

}  // namespace engine
