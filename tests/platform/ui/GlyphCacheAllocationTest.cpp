#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Font.h"
#include "support/AllocationWindow.h"

namespace engine {
namespace {

// Glyphs first shown mid-play (a new letter, a new size, an outlined label)
// are rasterised into the atlas without touching the heap.
TEST(GlyphCache, NewGlyphsAndSizesAllocateNothing) {
    Font* f = Font::Default();
    ASSERT_NE(f, nullptr) << "DejaVu Sans Bold is part of the setup";
    f->Glyph('A', 24);  // the font and its table exist before the count
    test::AllocationWindow::Start();
    float advance = 0.f;
    for (const int size : {13, 37, 61}) {
        advance += f->Metrics(size).lineHeight;
        for (std::uint32_t cp = 0x410; cp < 0x450; ++cp) {  // Cyrillic: no other test draws it
            advance += f->Glyph(cp, size).advance;
            advance += f->Glyph(cp, size, 2).advance;
            advance += f->Kerning(cp - 1, cp, size);
        }
    }
    [[maybe_unused]] const long allocations = test::AllocationWindow::Stop();
#ifndef __SANITIZE_ADDRESS__
    EXPECT_EQ(allocations, 0);
#endif
    EXPECT_GT(advance, 0.f);
    // Cached glyphs come back unchanged.
    const GlyphInfo first = f->Glyph(0x416, 37);
    const GlyphInfo again = f->Glyph(0x416, 37);
    EXPECT_EQ(first.x, again.x);
    EXPECT_EQ(first.y, again.y);
    EXPECT_GT(first.w, 0);
}

// Past its first table the cache grows and keeps every glyph where it was.
TEST(GlyphCache, KeepsGlyphsAcrossGrowth) {
    Font* f = Font::Regular();
    ASSERT_NE(f, nullptr);
    std::vector<GlyphInfo> before;
    for (std::uint32_t cp = 0x20; cp < 0x20 + 4000; ++cp) before.push_back(f->Glyph(cp, 6));
    for (std::uint32_t cp = 0x20; cp < 0x20 + 4000; ++cp) {
        const GlyphInfo& g = f->Glyph(cp, 6);
        const GlyphInfo& b = before[cp - 0x20];
        ASSERT_TRUE(g.x == b.x && g.y == b.y && g.w == b.w && g.advance == b.advance)
            << "U+" << std::hex << cp;
    }
}

}  // namespace
}  // namespace engine
