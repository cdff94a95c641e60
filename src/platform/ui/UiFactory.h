#pragma once
// Builders for the usual elements with the game's look (rounded shapes, bold
// white text with a soft outline). Each returns the new element's main
// component; position it through its RectTransform (Place, Stretch, ...).
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace engine {

class Transform;

struct UiFactory {
    static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0,
                                CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay);
    // An element with only a rectangle (a group or container).
    static RectTransform* CreateRect(const std::string& name, Transform* parent);
    static Image* CreateImage(const std::string& name, Transform* parent,
                              std::shared_ptr<const Sprite> sprite = nullptr, const Color& color = Color(1.f),
                              ImageType type = ImageType::Simple);
    // A rounded panel (nine-sliced).
    static Image* CreatePanel(const std::string& name, Transform* parent, const Color& color);
    static Text* CreateText(const std::string& name, Transform* parent, const std::string& text,
                            float fontSize, const Color& color = Color(1.f),
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    // Rounded button with a centred label (the child "Label").
    static Button* CreateButton(const std::string& name, Transform* parent, const std::string& label,
                                const Color& color, float fontSize = 44.f);
    // Rounded box with a check mark (the toggle's graphic).
    static Toggle* CreateToggle(const std::string& name, Transform* parent, bool isOn);
    // Scroll view filling `parent`'s placement: a clipped viewport and a top-anchored content
    // (full width, height set by the caller) returned through content.
    static ScrollRect* CreateScrollView(const std::string& name, Transform* parent, RectTransform** content);
    // A joystick whose press area fills its element; ring of ringSize canvas units.
    static FloatingJoystick* CreateJoystick(const std::string& name, Transform* parent,
                                            float ringSize = 300.f);
};

}  // namespace engine
