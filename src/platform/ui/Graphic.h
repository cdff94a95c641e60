#pragma once
// Something an element draws (an image, a text). Graphics are also what hit
// testing finds: a graphic with raycastTarget takes presses inside its
// rectangle, even when fully transparent (invisible press areas).
#include "platform/math/Math.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class UiDrawBuilder;

class Graphic : public UiBehaviour {
public:
    Color color{1.f};
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Builds the geometry in local space. `tinted` is color times every tint and group fade above.
    virtual void Populate(UiDrawBuilder& builder, const UiRect& rect, const Color& tinted) = 0;
};

}  // namespace engine
