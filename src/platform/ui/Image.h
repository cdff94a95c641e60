#pragma once
// A sprite (or a plain rectangle) drawn over the element's rectangle: simple,
// nine-sliced, or filled (horizontal, vertical, or radial over 360 degrees,
// showing fillAmount of it).
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // fillOrigin values per fill method.
    static constexpr int kOriginLeft = 0, kOriginRight = 1;  // horizontal
    static constexpr int kOriginBottom = 0, kOriginTop = 1;  // vertical
    static constexpr int kOrigin360Bottom = 0, kOrigin360Right = 1, kOrigin360Top = 2,
                         kOrigin360Left = 3;  // radial

    // Null draws a plain rectangle.
    std::shared_ptr<const Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = kOrigin360Top;
    // 0..1; values outside are clamped when drawn.
    float fillAmount = 1.f;
    bool fillClockwise = true;
    // Simple images: keep the sprite's aspect, centred in the rectangle.
    bool preserveAspect = false;
    // Sliced images: larger values make the borders thinner.
    float pixelsPerUnitMultiplier = 1.f;

    void Populate(UiDrawBuilder& builder, const UiRect& rect, const Color& tinted) override;

private:
    void Simple(UiDrawBuilder& b, const UiRect& r, std::uint32_t color);
    void Sliced(UiDrawBuilder& b, const UiRect& r, std::uint32_t color);
    void Filled(UiDrawBuilder& b, const UiRect& r, std::uint32_t color);
};

}  // namespace engine
