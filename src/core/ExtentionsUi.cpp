// Extentions: the two screen helpers (screen centre, interface markers over world points).
#include "core/Extentions.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/display/Screen.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

engine::Vec2 Extentions::GetScreenCenterPoint() {
    // Halved as integers before the conversion, so an odd width of 1081 gives 540.
    return {static_cast<float>(engine::Screen::width() / 2),
            static_cast<float>(engine::Screen::height() / 2)};
}

void Extentions::ApplyOffsetToPosition(engine::RectTransform* rectTransform,
                                       const engine::Vec3& target3DPosition, const engine::Vec2& offset,
                                       engine::Camera* mainCamera) {
    // With both missing, the log names the element.
    if (!rectTransform || !mainCamera) {
        engine::Log::Error("Extentions::ApplyOffsetToPosition: {} missing; the marker stays where it is",
                           rectTransform ? "camera" : "element");
        return;
    }
    // The anchored position is set in the parent's space, so the screen point has to be converted
    // by the parent, not by the marker.
    engine::RectTransform* parent = rectTransform->parentRect();
    if (!parent) {
        engine::Log::Error(
            "Extentions::ApplyOffsetToPosition: the marker has no parent element; it stays put");
        return;
    }
    const engine::Vec3 screen = mainCamera->WorldToScreenPoint(target3DPosition);
    engine::Vec2 local;
    // A first failure may only mean that no layout has run yet, so one layout and one retry come
    // before the error. local is used only after a successful conversion.
    if (!parent->ScreenPointToLocalPoint(engine::Vec2(screen), local)) {
        // Created this frame: lay the canvases out now rather than wait for the frame's layout.
        if (engine::UiSystem* ui = engine::UiSystem::Current()) ui->Layout();
        if (!parent->ScreenPointToLocalPoint(engine::Vec2(screen), local)) {
            engine::Log::Error(
                "Extentions::ApplyOffsetToPosition: the marker is not on a screen-space canvas");
            return;
        }
    }
    // The offset is added after the conversion, so it is in the parent's local units, not screen
    // pixels.
    rectTransform->SetAnchoredPosition(local + offset);
}
