/*
 * Works out how a canvas maps its units to the window, and whether it heads its own tree. In
 * screen space, scaleFactor() compares the window with the reference resolution and RootSize()
 * divides the window by that factor, so the two always agree. In world space the factor is 1 and
 * the size comes from the object's own element. Enabling and disabling add the canvas to the UI
 * system and take it out again.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/UiSystem.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (!isScreenSpace()) return 1.f;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // A reference side of zero or less gives ratio 1, which avoids a division by zero.
    const float rx = referenceResolution.x > 0.f ? w / referenceResolution.x : 1.f;
    const float ry = referenceResolution.y > 0.f ? h / referenceResolution.y : 1.f;
    switch (scaleMode) {
        case CanvasScaleMode::ConstantPixelSize:
            return constantScale > 0.f ? constantScale : 1.f;
        case CanvasScaleMode::MatchWidthOrHeight: {
            // Blend in log space so that halving one side and doubling the other cancel out.
            const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
            // With ratios 2 and 0.5 and m = 0.5 the logs are 1 and -1, so the blend is 0 and the
            // factor 1.
            return std::exp2(std::log2(rx) * (1.f - m) + std::log2(ry) * m);
        }
        case CanvasScaleMode::Expand:
            // A 1920x1080 window against 1080x1920 gives ratios 1.78 and 0.5625; taking 0.5625
            // makes the root about 3413x1920 units.
            return std::min(rx, ry);
        case CanvasScaleMode::Shrink:
            return std::max(rx, ry);
    }
    return 1.f;
}

Vec2 Canvas::RootSize() const {
    if (!isScreenSpace()) {
        const RectTransform* r = cachedRect();
        if (!r) r = RectTransform::Of(gameObject());
        return r ? r->sizeDelta() : Vec2(100.f);
    }
    const float s = scaleFactor();
    return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    if (!p) return true;
    // The answer holds while the parent is the same live object with the same
    // element (or, without one, the same number of components).
    if (rootKnown_ && rootParent_.Get() == p) {
        if (rootParentRect_) return false;
        if (!rootParentHadRect_ && p->gameObject()->components().size() == rootParentParts_) return true;
    }
    // Reached on the first call, or when the parent, its element or its component count changed;
    // the fields below must be stored together, as the shortcut above reads them as one answer.
    RectTransform* r = RectTransform::Of(p->gameObject());
    rootParent_.Reset(p);
    rootParentRect_.Reset(r);
    rootParentHadRect_ = r != nullptr;
    rootParentParts_ = p->gameObject()->components().size();
    rootKnown_ = true;
    return r == nullptr;
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) ui->Register(this);
}

void Canvas::OnDisable() {
    if (Runtime* rt = Runtime::Current())
        if (UiSystem* ui = rt->GetSystem<UiSystem>()) ui->Unregister(this);
}

}  // namespace engine
