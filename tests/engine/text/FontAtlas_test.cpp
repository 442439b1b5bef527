/*
 * Checks how glyphs are rasterised into the shared page images of a font atlas and how they are
 * found again. A test asks the atlas for a character, optionally with an outline and a blur
 * radius, and gets back a page number, a pixel rectangle in that page and a quad in points. It
 * then reads the page image inside that rectangle to confirm that the ink is there.
 */
#include "engine/text/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/text/TestFont.h"

namespace engine {
namespace {

// The font size is in points and the last argument is the pixel density, so size 40 is rasterised
// at 80 pixels per em.
RefPtr<FontAtlas> atlasOf(float fontSize) {
    return FontAtlas::create(FontFace::create(testFontPath(), fontSize, 2));
}

// Largest alpha inside a rectangle of a page image.
uint8_t peakAlpha(const Image& image, const Rect& r) {
    uint8_t peak = 0;
    for (int y = int(r.getMinY()); y < int(r.getMaxY()); ++y) {
        for (int x = int(r.getMinX()); x < int(r.getMaxX()); ++x) {
            peak = std::max(peak, image.getPixel(x, y).a);
        }
    }
    return peak;
}

TEST(FontAtlas, FillAndOutlineAreSeparateGlyphsInThePage) {
    const auto atlas = atlasOf(40);
    ASSERT_TRUE(atlas);
    const AtlasGlyph fill = atlas->getGlyph(U'H');
    const AtlasGlyph outline = atlas->getGlyph(U'H', 3);
    ASSERT_EQ(fill.page, 0);
    ASSERT_EQ(outline.page, 0);
    EXPECT_FALSE(fill.pixels.intersectsRect(outline.pixels));
    // The quads are in points: pixels over the density of 2.
    EXPECT_FLOAT_EQ(fill.quad.size.width, fill.pixels.size.width / 2);
    // An outline of 3 points adds 3 on each side, so 6 to the width.
    EXPECT_NEAR(outline.quad.size.width, fill.quad.size.width + 6, 1);
    EXPECT_NEAR(outline.quad.getMinX(), fill.quad.getMinX() - 3, 0.5);
    EXPECT_NEAR(outline.quad.getMaxY(), fill.quad.getMaxY() + 3, 0.5);
    EXPECT_NEAR(fill.quad.getMinY(), 0, 0.5);  // 'H' sits on the baseline

    const Image& page = atlas->getPageImage(0);
    EXPECT_EQ(peakAlpha(page, fill.pixels), 255);
    // The pixel row just before the glyph's rectangle has to stay empty.
    EXPECT_EQ(page.getPixel(int(fill.pixels.getMinX()), int(fill.pixels.getMinY()) - 1).a, 0);
    EXPECT_EQ(page.getPixel(int(fill.pixels.getMidX()), int(fill.pixels.getMidY())).r, 255);
}

TEST(FontAtlas, EachGlyphIsRasterisedOnce) {
    const auto atlas = atlasOf(40);
    const AtlasGlyph first = atlas->getGlyph(U'\u00F1');
    const Rect firstPixels = first.pixels;
    atlas->getGlyph(U'o');
    EXPECT_EQ(atlas->getGlyph(U'\u00F1').pixels, firstPixels);
    // Equal addresses show that a repeated request returns the stored entry and not a new one.
    EXPECT_EQ(&atlas->getGlyph(U'o'), &atlas->getGlyph(U'o'));
}

TEST(FontAtlas, SpacesTakeNoRoom) {
    const auto atlas = atlasOf(40);
    EXPECT_EQ(atlas->getGlyph(U' ').page, -1);
    // Asking for a space does not even open the first page.
    EXPECT_EQ(atlas->getPageCount(), 0u);
}

TEST(FontAtlas, FullPagesAreFollowedByNewOnes) {
    const auto atlas = atlasOf(200);  // glyphs of some 300 pixels
    // A range-for over a string literal also visits its terminating null, which is skipped here.
    for (const char32_t c : U"ABCDEFGHIJKLMNOP") {
        if (c != 0) {
            atlas->getGlyph(c);
        }
    }
    EXPECT_GE(atlas->getPageCount(), 2u);
    const AtlasGlyph& a = atlas->getGlyph(U'A');
    const AtlasGlyph& p = atlas->getGlyph(U'P');
    EXPECT_NE(a.page, p.page);
    EXPECT_EQ(peakAlpha(atlas->getPageImage(size_t(p.page)), p.pixels), 255);
    EXPECT_EQ(atlas->getPageImage(0).getWidth(), FontAtlas::kPageSize);
}

TEST(FontAtlas, BlurredGlyphsAreWiderAndSofter) {
    const auto atlas = atlasOf(40);
    const AtlasGlyph sharp = atlas->getGlyph(U'I');
    const AtlasGlyph soft = atlas->getGlyph(U'I', 0, 2);
    // A blur of 2 points spreads the glyph by 2 on each side, 4 in all.
    EXPECT_NEAR(soft.quad.size.width, sharp.quad.size.width + 4, 0.5);
    EXPECT_LT(peakAlpha(atlas->getPageImage(0), soft.pixels), 255);
}

}  // namespace
}  // namespace engine
