/*
 * Turns a UTF-8 string into textured quads and keeps them between draws. Populate compares the
 * layout inputs with those of the last layout and calls Layout when one differs. Layout decodes
 * the string and picks a size; LayoutAtSize measures, breaks and aligns the lines and fills quads_
 * and outlines_. Populate then emits shadow, outline and fill from these buffers on each draw.
 * Glyphs are fetched at a snapped pixel size and scaled back to canvas units by k.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/UiDrawBuilder.h"

namespace engine {

namespace {

// Decodes UTF-8; malformed bytes become U+FFFD so a bad string still shows something.
void DecodeUtf8(const std::string& s, std::vector<std::uint32_t>& out) {
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        std::uint32_t c = *p++;
        int extra = 0;
        if (c >= 0xf0 && c < 0xf8) {
            c &= 0x07;
            extra = 3;
        } else if (c >= 0xe0) {
            c &= 0x0f;
            extra = 2;
        } else if (c >= 0xc0) {
            c &= 0x1f;
            extra = 1;
        } else if (c >= 0x80) {
            out.push_back(0xfffd);
            continue;
        }
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            // The offending byte is not consumed, so it is decoded afresh: C3 41 gives U+FFFD and
            // then 'A'.
            if (p >= end || (*p & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
            c = (c << 6) | (*p++ & 0x3f);
        }
        out.push_back(ok ? c : 0xfffd);
    }
}

// Glyphs are cached per pixel size, so text whose size animates (pulsing
// signs, scale tweens, shrink-to-fit) would fill the atlas with one set per
// frame. Sizes above 20 px snap to a ladder about 6 % apart; the quad scale
// makes up the difference. Above 160 px glyphs are drawn enlarged: a few
// dozen glyphs that size would fill the atlas.
int SnapPixelSize(float exact) {
    exact = std::min(exact, 160.f);
    const int px = std::max(1, static_cast<int>(std::lround(exact)));
    if (px <= 20) return px;
    const double step = std::log(1.06);
    // Finds the nearest step of 20 * 1.06^n: an exact size of 100 gives n = 28 and a result of
    // 102.
    const double n = std::round(std::log(static_cast<double>(exact) / 20.0) / step);
    // A size of 20.5 lands on n = 0, so the floor lifts it from 20 to 21.
    return std::max(21, static_cast<int>(std::lround(20.0 * std::exp(n * step))));
}

}  // namespace

Text::Text() {
    raycastTarget = false;
    // Room for a typical label up front: a counter that gains a digit in play
    // (or a pooled text first shown then) lays out without allocating.
    constexpr size_t kTypical = 24;
    codepoints_.reserve(kTypical);
    advances_.reserve(kTypical);
    lines_.reserve(4);
    quads_.reserve(kTypical);
    outlines_.reserve(kTypical);
}

bool Text::LayoutAtSize(const UiRect& rect, float size, float pixelScale, bool mustFit) {
    Font* f = font ? font : Font::Default();
    const int px = SnapPixelSize(size * pixelScale);
    const float k = size / static_cast<float>(px);  // canvas units per glyph pixel
    const FontMetrics m = f->Metrics(px);
    const float lineH = m.lineHeight * lineSpacing * k;
    const float maxW = rect.size.x;

    // Advances (with kerning) per code point, then lines broken at spaces where possible.
    advances_.resize(codepoints_.size());
    for (size_t i = 0; i < codepoints_.size(); ++i) {
        const std::uint32_t cp = codepoints_[i];
        float a = cp == '\n' ? 0.f : f->Glyph(cp, px).advance * k;
        // Kerning is folded into the second glyph's advance, so summing advances gives a line's
        // width; a pair split by a newline has none.
        if (i > 0 && cp != '\n' && codepoints_[i - 1] != '\n')
            a += f->Kerning(codepoints_[i - 1], cp, px) * k;
        advances_[i] = a;
    }
    lines_.clear();
    size_t lineStart = 0;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0.f;
    float pen = 0.f;
    for (size_t i = 0; i < codepoints_.size(); ++i) {
        const std::uint32_t cp = codepoints_[i];
        if (cp == '\n') {
            lines_.push_back({lineStart, i, pen});
            lineStart = i + 1;
            pen = 0.f;
            lastSpace = SIZE_MAX;
            continue;
        }
        // A space never triggers a break, so it may hang past the edge. Requiring i > lineStart
        // keeps at least one glyph on each wrapped line; without it a very narrow rectangle would
        // produce empty lines.
        if (wrap && cp != ' ' && pen + advances_[i] > maxW + 1e-3f && i > lineStart) {
            if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
                // The width stops before the space, so the space at the break does not shift
                // centred or right-aligned lines.
                lines_.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
            } else {
                lines_.push_back({lineStart, i, pen});
                lineStart = i;
            }
            // Characters already passed since the break move to the new line, so their advances
            // are summed again. With "ab cd", 10 units each and maxW 45, 'd' overflows at 50: the
            // line "ab" ends at 20 and pen restarts at 10 for the 'c'.
            pen = 0.f;
            for (size_t j = lineStart; j < i; ++j) pen += advances_[j];
            lastSpace = SIZE_MAX;
        }
        if (cp == ' ') {
            lastSpace = i;
            widthAtSpace = pen;
        }
        pen += advances_[i];
    }
    // Added even when empty, so lines_ has at least one entry and size() - 1 below cannot wrap
    // round; text ending in a newline gets an empty last line.
    lines_.push_back({lineStart, codepoints_.size(), pen});

    float widest = 0.f;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    const float blockH = (m.ascender + m.descender) * k + static_cast<float>(lines_.size() - 1) * lineH;
    // Leaves before quads_, outlines_ and renderedSize_ are touched, so a size that fails the test
    // costs only measuring and the caller can try another.
    if (mustFit && (blockH > rect.size.y + 1e-3f || widest > maxW + 1e-3f)) return false;

    float top = rect.min.y + rect.size.y;
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, which gives row
    // 1 and column 2.
    const int row = static_cast<int>(alignment) / 3, col = static_cast<int>(alignment) % 3;
    if (row == 1) top = rect.min.y + rect.size.y * 0.5f + blockH * 0.5f;
    if (row == 2) top = rect.min.y + blockH;
    const int outlinePx =
        outlineWidth > 0.f ? std::max(1, static_cast<int>(std::lround(outlineWidth * pixelScale))) : 0;

    quads_.clear();
    outlines_.clear();
    float baseline = top - m.ascender * k;
    for (const Line& l : lines_) {
        float x = rect.min.x;
        if (col == 1) x = rect.min.x + (rect.size.x - l.width) * 0.5f;
        if (col == 2) x = rect.min.x + rect.size.x - l.width;
        for (size_t i = l.begin; i < l.end; ++i) {
            const std::uint32_t cp = codepoints_[i];
            // The stored advance minus the glyph's own leaves the kerning. The first glyph of a
            // line skips it, as its partner is on the line before.
            if (i > l.begin) x += advances_[i] - f->Glyph(cp, px).advance * k;  // the kerning part
            auto add = [&](const GlyphInfo& g, bool outline) {
                if (g.w <= 0 || g.h <= 0) return;
                const Vec2 mn(x + static_cast<float>(g.left) * k,
                              baseline + static_cast<float>(g.top - g.h) * k);
                const Vec2 mx(x + static_cast<float>(g.left + g.w) * k,
                              baseline + static_cast<float>(g.top) * k);
                (outline ? outlines_ : quads_)
                    .push_back({mn, mx, Vec2(g.x, g.y), Vec2(g.x + g.w, g.y + g.h)});
            };
            if (outlinePx > 0) add(f->Glyph(cp, px, outlinePx), true);
            add(f->Glyph(cp, px), false);
            x += f->Glyph(cp, px).advance * k;
        }
        baseline -= lineH;
    }
    renderedSize_ = Vec2(widest, blockH);
    return true;
}

void Text::Layout(const UiRect& rect, float pixelScale) {
    DecodeUtf8(text, codepoints_);
    // Larger text grows only where it still fits, so no layout ever breaks for it.
    if (sizeScale > 1.f && LayoutAtSize(rect, fontSize * sizeScale, pixelScale, true)) return;
    if (bestFit) {
        const float floor = std::min(minFontSize, fontSize);
        // Shrinks by 8 % a step and leaves the floor itself to the unconditional call below: from
        // 20 with a minimum of 16 it tries 20, 18.4 and 16.928, then settles for 16 whether or not
        // that fits.
        for (float size = fontSize; size > floor; size = std::max(floor, size * 0.92f))
            if (LayoutAtSize(rect, size, pixelScale, true)) return;
        LayoutAtSize(rect, floor, pixelScale, false);
        return;
    }
    LayoutAtSize(rect, fontSize, pixelScale, false);
}

void Text::Populate(UiDrawBuilder& b, const UiRect& rect, const Color& tinted) {
    // Drawing nothing here also leaves the last layout and renderedSize() as they were.
    if (text.empty() || fontSize <= 0.f) return;
    Font* f = font ? font : Font::Default();
    if (!f) return;
    const float ps = b.pixelScale();
    // A new field that affects layout must be compared here and stored below, or changing it would
    // keep showing the old quads. Colours are left out because they are applied when the quads are
    // emitted.
    if (text != laidText_ || f != laidFont_ || rect.size != laidSize_ || rect.min != laidMin_ ||
        fontSize * sizeScale != laidFontSize_ || ps != laidPixelScale_ || outlineWidth != laidOutline_ ||
        lineSpacing != laidSpacing_ || minFontSize != laidMinSize_ || alignment != laidAlignment_ ||
        wrap != laidWrap_ || bestFit != laidBestFit_) {
        laidText_ = text;
        laidFont_ = f;
        laidSize_ = rect.size;
        laidMin_ = rect.min;
        laidFontSize_ = fontSize * sizeScale;
        laidPixelScale_ = ps;
        laidOutline_ = outlineWidth;
        laidSpacing_ = lineSpacing;
        laidMinSize_ = minFontSize;
        laidAlignment_ = alignment;
        laidWrap_ = wrap;
        laidBestFit_ = bestFit;
        Layout(rect, ps);
    }
    const TextureData* tex = &f->texture();
    // Quads hold atlas pixels and are divided by the texture's present size on each draw, so a
    // cached layout stays right when the texture grows.
    const float iw = 1.f / static_cast<float>(tex->width), ih = 1.f / static_cast<float>(tex->height);
    auto emit = [&](const Quad& q, Vec2 offset, std::uint32_t color) {
        // The v coordinates are swapped because atlas rows run downwards while local y runs up.
        b.AddQuad(q.min + offset, q.max + offset, {q.pxMin.x * iw, q.pxMax.y * ih},
                  {q.pxMax.x * iw, q.pxMin.y * ih}, color, tex);
    };
    if (shadowOffset != Vec2(0.f) && shadowColor.a > 0.f) {
        // Only the tint's alpha is applied, so the shadow fades with the label but keeps its own
        // colour.
        const std::uint32_t c = PackColor(Color(Vec3(shadowColor), shadowColor.a * tinted.a));
        for (const Quad& q : quads_) emit(q, shadowOffset, c);
    }
    if (outlineWidth > 0.f && outlineColor.a > 0.f) {
        const std::uint32_t c = PackColor(Color(Vec3(outlineColor), outlineColor.a * tinted.a));
        // Outlines go under every fill, or a neighbour's outline would cover a letter.
        for (const Quad& q : outlines_) emit(q, Vec2(0.f), c);
    }
    const std::uint32_t c = PackColor(tinted);
    for (const Quad& q : quads_) emit(q, Vec2(0.f), c);
}

}  // namespace engine
