#pragma once
// A text label: FreeType glyphs at the size shown on screen, nine alignments,
// word wrapping, optional shrink-to-fit, and an outline or a drop shadow so it
// stays readable over the scene. The glyph layout is cached and rebuilt only
// when the text, its size or its rectangle change.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text();

    std::string text;
    // Null uses Font::Default().
    Font* font = nullptr;
    float fontSize = 48.f;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.f;
    // Shrinks the size (down to minFontSize) until the text fits its rectangle.
    bool bestFit = false;
    float minFontSize = 16.f;
    // Outline width in canvas units; 0 draws none.
    float outlineWidth = 0.f;
    Color outlineColor{0.f, 0.f, 0.f, 1.f};
    // Shadow offset in canvas units (+y up); zero draws none.
    Vec2 shadowOffset{0.f};
    Color shadowColor{0.f, 0.f, 0.f, 0.5f};
    // Every text's size is multiplied by this (a reader's "large text" choice).
    static inline float sizeScale = 1.f;

    void Populate(UiDrawBuilder& builder, const UiRect& rect, const Color& tinted) override;

    // Size of the laid-out text in canvas units, as of the last draw.
    Vec2 renderedSize() const { return renderedSize_; }

private:
    struct Quad {
        Vec2 min, max;      // local units
        Vec2 pxMin, pxMax;  // atlas pixels
    };
    struct Line {
        size_t begin, end;
        float width;
    };
    void Layout(const UiRect& rect, float pixelScale);
    bool LayoutAtSize(const UiRect& rect, float size, float pixelScale, bool mustFit);

    // Cache key of the last layout.
    std::string laidText_;
    Font* laidFont_ = nullptr;
    Vec2 laidSize_{-1.f};
    Vec2 laidMin_{0.f};
    float laidFontSize_ = -1.f, laidPixelScale_ = -1.f, laidOutline_ = -1.f, laidSpacing_ = -1.f,
          laidMinSize_ = -1.f;
    TextAnchor laidAlignment_ = TextAnchor::MiddleCenter;
    bool laidWrap_ = false, laidBestFit_ = false;

    std::vector<std::uint32_t> codepoints_;
    std::vector<float> advances_;
    std::vector<Line> lines_;
    std::vector<Quad> quads_;
    std::vector<Quad> outlines_;
    Vec2 renderedSize_{0.f};
};

}  // namespace engine
