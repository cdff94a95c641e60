/*
 * Lays out and draws the canvases, finds what lies under a pointer, and sends pointer events to UI
 * components. Build is the shared centre: it walks the canvases in order, and BuildNode lays out
 * their elements, fills the draw list if asked, and appends hit-testable graphics to hits_.
 * OnBeginFrame runs a pass without drawing and turns mouse and touch input into Press, Move,
 * Release and Scroll, which work on one Track per pointer. OnLateUpdate runs the pass with drawing
 * and hands the lists to UiFrame. RaycastTop reads hits_ as the last Build left it, so a Build
 * must come first.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/math/Frustum.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Assert.h"
#include "platform/display/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

UiSystem::UiSystem() {
    canvases_.reserve(16);
    hits_.reserve(256);
    // Made here, not on first use inside a frame phase, where adding a system would shift the list being
    // walked.
    if (Runtime* rt = Runtime::Current()) {
        input_ = &rt->GetOrAddSystem<InputSystem>();
        frame_ = &rt->GetOrAddSystem<UiFrame>();
    }
}

UiSystem* UiSystem::Current() {
    return CurrentSystem<UiSystem>();
}

void UiSystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
    // The sequence number settles ties in sortingOrder, so canvases with equal order keep the
    // order in which they registered.
    canvas->sequence_ = nextSequence_++;
    canvases_.push_back(canvas);
    sorted_ = false;
}

void UiSystem::Unregister(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void UiSystem::SortCanvases() {
    auto before = [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->sequence_ < b->sequence_;
    };
    // sortingOrder can be changed without telling this class, so the flag alone is not enough and
    // the order is checked each time.
    if (sorted_ && std::is_sorted(canvases_.begin(), canvases_.end(), before)) return;
    // Insertion sort: the list is short and nearly sorted, and this allocates nothing.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && before(canvases_[j], canvases_[j - 1]); --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    sorted_ = true;
}

// ---------------------------------------------------------------- layout and drawing

void UiSystem::Layout() {
    Build(false, true);
}

void UiSystem::OnLateUpdate(float) {
    Runtime* rt = Runtime::Current();
    if (!frame_ && rt) frame_ = &rt->GetOrAddSystem<UiFrame>();
    Build(true, true);
}

void UiSystem::Build(bool draw, bool world) {
    SortCanvases();
    // Each pass starts the hit list afresh. Entries go in by drawing order, lower canvases first
    // and parents before children, so the last matching entry is the topmost one.
    hits_.clear();
    const float screenH = static_cast<float>(Screen::height());
    // A world canvas wholly outside the main camera's view draws nothing: its
    // list is not rebuilt (a sphere about it, twice its rectangle's reach).
    const Camera* cam = draw ? Camera::main() : nullptr;
    const Frustum view = cam ? Frustum::FromMatrix(cam->viewProjectionMatrix()) : Frustum();
    // How many world canvases are in view changes as the camera moves.
    if (draw && frame_) frame_->world.reserve(canvases_.size());
    for (Canvas* c : canvases_) {
        if (!c->IsActiveAndEnabled() || !c->isRootCanvas()) continue;
        const bool screen = c->isScreenSpace();
        if (!screen && !world) continue;
        RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        // Laid out once before it may be skipped: its texts' glyphs are made then,
        // not in the frame it first comes into view.
        if (cam && !screen && c->built_) {
            const Transform* t = c->transform();
            const Vec3 s = glm::abs(t->lossyScale());
            // The full diagonal is used as the radius, so the sphere covers the rectangle wherever
            // the pivot lies within it. A size of 4 by 3 at scale 0.5 gives 5 * 0.5 = 2.5, while
            // half the diagonal is 1.25.
            const float reach = glm::length(rt->sizeDelta()) * std::max({s.x, s.y, s.z});
            if (!view.IntersectsSphere(t->position(), reach)) continue;
        }
        if (draw) {
            builder_.Begin(c->list_, screen ? screenH : 0.f);
            builder_.SetPixelScale(screen ? c->scaleFactor() : c->dynamicPixelsPerUnit);
        }
        // The starting state is opaque, untinted, interactable and unclipped. Only screen canvases
        // start with blocking on, and BuildNode keeps it off for world ones, so these never enter
        // hits_.
        const Walk w{1.f, Color(1.f), true, screen, false, Vec2(0.f), Vec2(0.f)};
        BuildNode(*rt, UiRect{}, Mat4(1.f), w, true, screen, draw);
        if (!draw) continue;
        c->built_ = true;
        builder_.End();
        if (!frame_) continue;
        // UiFrame gets the address of the canvas's own list, not a copy. World lists hold
        // canvas-space vertices, so they travel with the canvas matrix.
        if (screen)
            frame_->screen.push_back(&c->list_);
        else
            frame_->world.push_back({c->transform()->localToWorldMatrix(), &c->list_});
    }
}

// The Walk comes by value: an element's changes to alpha, tint or clip reach its subtree but not
// its siblings or parent. The element is laid out before its children, since they need its
// rectangle and matrix.
void UiSystem::BuildNode(RectTransform& rt, const UiRect& parentRect, const Mat4& parentM, Walk w, bool root,
                         bool screen, bool draw) {
    GameObject* go = rt.gameObject();
    if (!go->activeInHierarchy()) return;
    Transform* t = rt.transform();
    Mat4 m;
    if (root) {
        Canvas* c = rt.canvasHere();
        if (screen) {
            // The root of a screen canvas sits at the window centre, scaled to canvas units.
            const float s = c->scaleFactor();
            // In a 1920 by 1080 window the root lands at (960, 540), so the canvas space of a
            // screen canvas is window pixels with y going up, the same space pointer positions are
            // tested in.
            const Vec3 centre(static_cast<float>(Screen::width()) * 0.5f,
                              static_cast<float>(Screen::height()) * 0.5f, 0.f);
            if (rt.pivot() != Vec2(0.5f)) rt.SetPivot(Vec2(0.5f));
            if (t->localPosition() != centre) t->SetLocalPosition(centre);
            if (t->localScale() != Vec3(s, s, 1.f)) t->SetLocalScale(Vec3(s, s, 1.f));
            m = math::TRS(centre, t->localRotation(), Vec3(s, s, 1.f));
        } else {
            m = Mat4(1.f);
        }
        rt.ApplyRootLayout(c->RootSize());
    } else {
        rt.ApplyLayout(parentRect);
        const float vs = rt.visualScale();
        const Quat& q = t->localRotation();
        const Vec3 s = t->localScale() * vs;
        if (q == Quat(1.f, 0.f, 0.f, 0.f)) {
            // Most elements are not rotated: translate and scale without the full product.
            const Vec3& p = t->localPosition();
            m[0] = parentM[0] * s.x;
            m[1] = parentM[1] * s.y;
            m[2] = parentM[2] * s.z;
            m[3] = parentM[0] * p.x + parentM[1] * p.y + parentM[2] * p.z + parentM[3];
        } else {
            m = parentM * math::TRS(t->localPosition(), q, s);
        }
    }
    const UiAffine affine = UiAffine::FromMatrix(m);

    if (CanvasGroup* g = rt.group(); g && g->IsActiveAndEnabled()) {
        // A group that ignores its parents replaces the inherited values. Others combine with
        // them, so alpha 0.5 inside alpha 0.5 gives 0.25, and blocking or interaction once
        // switched off stays off further down.
        if (g->ignoreParentGroups) {
            w.alpha = g->alpha;
            w.interactable = g->interactable;
            w.blocks = screen && g->blocksRaycasts;
        } else {
            w.alpha *= g->alpha;
            w.interactable = w.interactable && g->interactable;
            w.blocks = w.blocks && g->blocksRaycasts;
        }
    }
    rt.SetLayoutResult(affine, screen, w.interactable);
    w.tint *= rt.subtreeTint();

    const UiRect rect = rt.rect();
    // Canvas-space bounds of this rectangle, for culling, clipping and masks.
    const Vec2 c0 = affine.Apply(rect.min), c1 = affine.Apply({rect.max().x, rect.min.y}),
               c2 = affine.Apply(rect.max()), c3 = affine.Apply({rect.min.x, rect.max().y});
    // All four corners count because rotation can make any of them the extreme: a 10 by 10 square
    // turned by 45 degrees spans about 14.1 each way.
    const Vec2 bmin = glm::min(glm::min(c0, c1), glm::min(c2, c3));
    const Vec2 bmax = glm::max(glm::max(c0, c1), glm::max(c2, c3));
    // Only the element's own graphic is skipped when outside. The walk goes on, since a child may
    // reach beyond its parent's rectangle into the clip.
    const bool outside = w.clipped && (bmax.x < w.clipMin.x || bmax.y < w.clipMin.y || bmin.x > w.clipMax.x ||
                                       bmin.y > w.clipMax.y);

    if (Graphic* g = rt.graphic(); g && g->IsActiveAndEnabled() && !outside) {
        if (draw && w.alpha > 0.f) {
            Color c = g->color * w.tint;
            c.a *= w.alpha;
            if (c.a > 0.001f) {
                builder_.SetTransform(affine);
                builder_.SetClip(w.clipped, w.clipMin, w.clipMax);
                g->Populate(builder_, rect, c);
            }
        }
        // Tested apart from drawing, so a fully transparent graphic can still take presses. A
        // matrix that cannot be inverted, such as one with zero scale, leaves no entry.
        if (g->raycastTarget && w.blocks) {
            HitEntry e{g, &rt, UiAffine{}, w.clipped, w.clipMin, w.clipMax};
            if (affine.Inverse(e.inverse)) hits_.push_back(e);
        }
    }
    // Applied after the element's own graphic, so a mask clips its children and not itself. Nested
    // masks intersect: x from 0 to 100 with x from 50 to 200 leaves 50 to 100. The clip is a
    // bounding box, so a rotated mask clips by its bounds.
    if (RectMask* mask = rt.mask(); mask && mask->IsActiveAndEnabled()) {
        if (w.clipped) {
            w.clipMin = glm::max(w.clipMin, bmin);
            w.clipMax = glm::min(w.clipMax, bmax);
        } else {
            w.clipMin = bmin;
            w.clipMax = bmax;
        }
        w.clipped = true;
    }
    // A canvas nested in this one draws as part of it.
    const std::span<const RectTransform::ChildLink> links = rt.SyncChildLinks();
    if (links.empty()) {
        for (Transform* child : t->children())
            if (RectTransform* crt = RectTransform::Of(child->gameObject()))
                BuildNode(*crt, rect, m, w, false, screen, draw);
        return;
    }
    for (const RectTransform::ChildLink& link : links) {
        RectTransform* crt = link.rect.Get();
        // A child linked without an element may have been given one since.
        if (!crt && !link.linked) crt = RectTransform::Of(link.transform->gameObject());
        if (crt) BuildNode(*crt, rect, m, w, false, screen, draw);
    }
}

// ---------------------------------------------------------------- hit testing

void UiSystem::Raycast(Vec2 screen, std::vector<UiHit>& out) {
    out.clear();
    // Lays the screen canvases out again first, so the results reflect the elements as they are
    // now; this also replaces hits_. Results run from the topmost down.
    Build(false, false);
    for (size_t i = hits_.size(); i-- > 0;) {
        const HitEntry& e = hits_[i];
        if (e.clipped && (screen.x < e.clipMin.x || screen.y < e.clipMin.y || screen.x > e.clipMax.x ||
                          screen.y > e.clipMax.y))
            continue;
        // The clip bounds are in canvas space but the rectangle is local, so the point goes
        // through the inverse matrix before the rectangle test. This keeps the test exact for
        // rotated elements.
        const Vec2 local = e.inverse.Apply(screen);
        if (e.rect->rect().Contains(local)) out.push_back({e.graphic, e.rect, local});
    }
}

bool UiSystem::RaycastTop(Vec2 screen, UiHit& hit) {
    for (size_t i = hits_.size(); i-- > 0;) {
        const HitEntry& e = hits_[i];
        if (e.clipped && (screen.x < e.clipMin.x || screen.y < e.clipMin.y || screen.x > e.clipMax.x ||
                          screen.y > e.clipMax.y))
            continue;
        const Vec2 local = e.inverse.Apply(screen);
        if (e.rect->rect().Contains(local)) {
            hit = {e.graphic, e.rect, local};
            return true;
        }
    }
    return false;
}

bool UiSystem::IsPointerOverUi(int pointerId) const {
    // A held pointer answers with what its press found, not with what it is over now. One released
    // this frame is looked up in released_, as its track is already gone, and the mouse otherwise
    // falls back to the last hover test.
    if (const Track* t = FindTrack(pointerId); t && t->active) return t->overUi;
    for (size_t i = 0; i < releasedCount_; ++i)
        if (released_[i].first == pointerId) return released_[i].second;
    return pointerId == kMousePointer && mouseHoverOverUi_;
}

bool UiSystem::IsPointerOverUi() const {
    if (input_)
        for (int i = 0; i < input_->touchCount(); ++i) {
            const Touch& touch = input_->GetTouch(i);
            if (FindTrack(touch.fingerId) || touch.phase == TouchPhase::Ended ||
                touch.phase == TouchPhase::Canceled)
                return IsPointerOverUi(touch.fingerId);
        }
    return IsPointerOverUi(kMousePointer);
}

// ---------------------------------------------------------------- pointer dispatch

UiSystem::Track* UiSystem::FindTrack(int id) {
    for (Track& t : tracks_)
        if (t.active && t.id == id) return &t;
    return nullptr;
}

const UiSystem::Track* UiSystem::FindTrack(int id) const {
    for (const Track& t : tracks_)
        if (t.active && t.id == id) return &t;
    return nullptr;
}

UiSystem::Track& UiSystem::NewTrack(int id) {
    for (Track& t : tracks_)
        if (!t.active) {
            t = Track{};
            t.id = id;
            t.active = true;
            return t;
        }
    // More pointers than slots: the oldest slot is reused (cannot happen with 10 touches and a mouse).
    tracks_[0] = Track{};
    tracks_[0].id = id;
    tracks_[0].active = true;
    return tracks_[0];
}

// Starts at the hit element and takes the first active handler that has at least one of the bits,
// so an inactive one is passed over in favour of the next.
UiBehaviour* UiSystem::FindHandler(RectTransform* from, unsigned bits) const {
    for (RectTransform* r = from; r; r = r->parentRect()) {
        for (UiBehaviour* h : r->handlers())
            if ((h->PointerInterest() & bits) && h->IsActiveAndEnabled()) return h;
    }
    return nullptr;
}

// Lets a click count when the release lands on the pressed element or on anything below it, such
// as a button's label.
bool UiSystem::ChainContains(RectTransform* from, UiBehaviour* target) const {
    for (RectTransform* r = from; r; r = r->parentRect())
        for (UiBehaviour* h : r->handlers())
            if (h == target) return true;
    return false;
}

PointerEvent UiSystem::MakeEvent(const Track& t, Vec2 pos) const {
    PointerEvent e;
    e.pointerId = t.id;
    e.position = pos;
    e.delta = pos - t.lastPosition;
    e.pressPosition = t.pressPosition;
    return e;
}

void UiSystem::Press(int id, Vec2 pos) {
    if (FindTrack(id)) Release(id, pos, false);  // a press we never saw end
    Track& t = NewTrack(id);
    t.pressPosition = t.lastPosition = pos;
    UiHit hit;
    // On a miss the track stays, with overUi false and no handlers, so later moves across the UI
    // send nothing and the whole press counts as outside it.
    if (!RaycastTop(pos, hit)) return;
    t.overUi = true;
    t.eligibleForClick = true;
    UiBehaviour* press = FindHandler(hit.rect, UiBehaviour::kPointerPress | UiBehaviour::kPointerClick);
    UiBehaviour* drag = FindHandler(hit.rect, UiBehaviour::kPointerDrag);
    t.press.Reset(press);
    t.drag.Reset(drag);
    const PointerEvent e = MakeEvent(t, pos);
    if (press && (press->PointerInterest() & UiBehaviour::kPointerPress)) press->OnPointerDown(e);
    // Read again from the track because OnPointerDown has run in between and may have changed the
    // element.
    if (UiBehaviour* d = t.drag.Get(); d && (d->PointerInterest() & UiBehaviour::kImmediateDrag)) {
        t.dragging = true;
        if (t.press.Get() != d) t.eligibleForClick = false;
        d->OnBeginDrag(e);
        if (t.drag.Get() && t.drag->IsActiveAndEnabled()) t.drag->OnDrag(e);
    }
}

void UiSystem::Move(int id, Vec2 pos) {
    Track* t = FindTrack(id);
    if (!t) return;
    if (pos == t->lastPosition) return;
    UiBehaviour* drag = t->drag.Get();
    if (drag && !drag->IsActiveAndEnabled()) drag = nullptr;
    // Measured from the press position, so slow movement adds up. With a threshold of 10 and a DPI
    // scale of 2, the drag starts 20 pixels away.
    if (drag && !t->dragging && glm::length(pos - t->pressPosition) >= dragThreshold * Screen::dpiScale()) {
        t->dragging = true;
        // The drag takes the pointer: the pressed element lets go and will not be clicked.
        if (UiBehaviour* press = t->press.Get(); press && press != drag) {
            if ((press->PointerInterest() & UiBehaviour::kPointerPress) && press->IsActiveAndEnabled())
                press->OnPointerUp(MakeEvent(*t, pos));
            t->press.Reset();
            t->eligibleForClick = false;
        }
        drag->OnBeginDrag(MakeEvent(*t, pos));
    }
    // The move that starts a drag sends both OnBeginDrag and OnDrag. lastPosition is updated only
    // after the handlers, so their delta covers the step just made.
    if (t->dragging && drag && drag->IsActiveAndEnabled()) drag->OnDrag(MakeEvent(*t, pos));
    t->lastPosition = pos;
}

void UiSystem::Release(int id, Vec2 pos, bool allowClick) {
    Track* t = FindTrack(id);
    if (!t) return;
    // Delivers the final step first, which may itself start a drag and cancel the click. It leaves
    // lastPosition at pos, so the events below carry a zero delta.
    Move(id, pos);
    const PointerEvent e = MakeEvent(*t, pos);
    UiBehaviour* press = t->press.Get();
    if (press && !press->IsActiveAndEnabled()) press = nullptr;
    if (press && (press->PointerInterest() & UiBehaviour::kPointerPress)) press->OnPointerUp(e);
    if (press && allowClick && t->eligibleForClick &&
        (press->PointerInterest() & UiBehaviour::kPointerClick)) {
        UiHit hit;
        Build(false, false);  // the press handlers may have moved things
        if (RaycastTop(pos, hit) && ChainContains(hit.rect, press) && press->IsActiveAndEnabled())
            press->OnPointerClick(e);
    }
    if (t->dragging)
        if (UiBehaviour* d = t->drag.Get(); d && d->IsActiveAndEnabled()) d->OnEndDrag(e);
    // Kept until the next OnBeginFrame, so that IsPointerOverUi can still answer for a pointer
    // that ended this frame.
    if (releasedCount_ < released_.size()) released_[releasedCount_++] = {t->id, t->overUi};
    *t = Track{};
}

void UiSystem::Scroll(Vec2 pos, float lines) {
    UiHit hit;
    if (!RaycastTop(pos, hit)) return;
    if (UiBehaviour* h = FindHandler(hit.rect, UiBehaviour::kPointerScroll)) {
        PointerEvent e;
        e.position = e.pressPosition = pos;
        e.scroll = lines;
        h->OnScroll(e);
    }
}

void UiSystem::OnBeginFrame(float) {
    Runtime* rt = Runtime::Current();
    if (!input_ && rt) input_ = &rt->GetOrAddSystem<InputSystem>();
    if (!input_) return;
    releasedCount_ = 0;
    const InputSystem::MouseState& mouse = input_->mouse();
    bool busy =
        input_->touchCount() > 0 || (mouse.present && (mouse.down[0] || mouse.up[0] || mouse.held[0] ||
                                                       mouse.delta != Vec2(0.f) || mouse.wheel != 0.f));
    // A tracked pointer keeps the pass running even without input, so that the loop at the end can
    // let it go.
    for (const Track& t : tracks_) busy = busy || t.active;
    if (!busy) return;  // nothing to deliver: no layout pass either

    Build(false, false);
    if (mouse.present) {
        const Vec2 p = mouse.position;
        // When both edges fall in one frame, held tells which came last, so a quick click is not
        // lost.
        if (mouse.down[0] && mouse.up[0]) {
            if (mouse.held[0]) {  // released, then pressed again within the frame
                Release(kMousePointer, p, true);
                Press(kMousePointer, p);
            } else {
                Press(kMousePointer, p);
                Release(kMousePointer, p, true);
            }
        } else if (mouse.down[0]) {
            Press(kMousePointer, p);
        } else if (mouse.up[0]) {
            Release(kMousePointer, p, true);
        } else if (mouse.held[0]) {
            Move(kMousePointer, p);
        }
        UiHit hover;
        mouseHoverOverUi_ = RaycastTop(p, hover);
        if (mouse.wheel != 0.f) Scroll(p, mouse.wheel);
    }
    for (int i = 0; i < input_->touchCount(); ++i) {
        const Touch& touch = input_->GetTouch(i);
        switch (touch.phase) {
            case TouchPhase::Began:
                Press(touch.fingerId, touch.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Move(touch.fingerId, touch.position);
                break;
            case TouchPhase::Ended:
                Release(touch.fingerId, touch.position, true);
                break;
            case TouchPhase::Canceled:
                Release(touch.fingerId, touch.position, false);
                break;
        }
    }
    // Pointers whose source vanished without an end (the mouse went away) are let go quietly.
    for (Track& t : tracks_) {
        if (!t.active) continue;
        bool seen = t.id == kMousePointer && mouse.held[0];
        for (int i = 0; i < input_->touchCount() && !seen; ++i) seen = input_->GetTouch(i).fingerId == t.id;
        // Passing the last position means no move is sent, and passing false means no click, but
        // active handlers still get OnPointerUp and OnEndDrag.
        if (!seen) Release(t.id, t.lastPosition, false);
    }
}

}  // namespace engine
