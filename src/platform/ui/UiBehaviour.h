#pragma once
// Base of the UI components. On creation each one registers itself with the
// RectTransform of its object (adding one if missing), which is how the layout
// and hit-testing pass find graphics, groups, masks and pointer handlers
// without searching components every frame.
//
// Pointer handlers declare which events they take in PointerInterest(); the UI
// system sends a press to the nearest element up from the hit graphic that
// takes presses or clicks, and drags to the nearest one that takes drags.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class UiBehaviour : public Behaviour {
public:
    // Handles into the own subtree belong to the next life too.
    void OnRecycled(GameObject& root) override;
    enum PointerBits : unsigned {
        kPointerPress = 1,   // OnPointerDown / OnPointerUp
        kPointerClick = 2,   // OnPointerClick (release over the pressed element, no drag)
        kPointerDrag = 4,    // OnBeginDrag / OnDrag / OnEndDrag after the drag threshold
        kImmediateDrag = 8,  // with kPointerDrag: dragging starts at the press (joysticks)
        kPointerScroll = 16  // OnScroll (mouse wheel)
    };

    RectTransform* rectTransform();
    // The element found before, without looking it up or adding one (null if none yet).
    RectTransform* cachedRect() const { return rect_.Get(); }

    // Subclasses that override Awake or OnDestroy call these first.
    void Awake() override;
    void OnDestroy() override;

    virtual unsigned PointerInterest() const { return 0; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}

private:
    Ref<RectTransform> rect_;
};

}  // namespace engine
