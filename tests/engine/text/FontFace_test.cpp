/*
 * Checks font metrics, advances, kerning and glyph bitmaps against a known test font. Metrics and
 * advances are in points and do not depend on pixel density, while bitmaps are in pixels and grow
 * with it. The last tests cover characters without ink or without a glyph, and inputs from which
 * no face can be made.
 */
#include "engine/text/FontFace.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/text/TestFont.h"

namespace engine {
namespace {

// DejaVu Sans: 2048 units per em, ascender 1901, descender −483, and a kerning
// table in which "AV" is pulled together.
constexpr float kUnitsPerEm = 2048;

TEST(FontFace, MetricsComeFromTheFontInPoints) {
    const auto face = FontFace::create(testFontPath(), 40, 2);
    ASSERT_TRUE(face);
    // Font units become points by size over units per em: 1901 * 40 / 2048 is about 37.13, and 483
    // gives about 9.43 below the baseline. The line height is their sum, about 46.56, with no
    // extra gap. The density of 2 plays no part.
    EXPECT_NEAR(face->getAscender(), 1901 * 40 / kUnitsPerEm, 1e-3);
    EXPECT_NEAR(face->getDescender(), -483 * 40 / kUnitsPerEm, 1e-3);
    EXPECT_NEAR(face->getLineHeight(), (1901 + 483) * 40 / kUnitsPerEm, 1e-3);
}

TEST(FontFace, AdvancesScaleWithSizeAndNotWithPixelDensity) {
    const auto small = FontFace::create(testFontPath(), 20, 2);
    const auto large = FontFace::create(testFontPath(), 40, 2);
    const auto sharp = FontFace::create(testFontPath(), 40, 4);
    ASSERT_TRUE(small && large && sharp);
    // The loop also visits the literal's terminating null, so that character needs a positive
    // advance too.
    for (const char32_t c : U"AWij ") {
        EXPECT_GT(large->getAdvance(c), 0);
        EXPECT_NEAR(large->getAdvance(c), 2 * small->getAdvance(c), 1e-3);
        EXPECT_NEAR(large->getAdvance(c), sharp->getAdvance(c), 1e-3);
    }
    EXPECT_GT(large->getAdvance(U'W'), large->getAdvance(U'i'));
}

TEST(FontFace, KerningPullsPairsTogether) {
    const auto face = FontFace::create(testFontPath(), 40, 2);
    ASSERT_TRUE(face);
    EXPECT_LT(face->getKerning(U'A', U'V'), -1.0f);
    EXPECT_FLOAT_EQ(face->getKerning(U'H', U'H'), 0.0f);
}

TEST(FontFace, RasterisesAtPixelDensity) {
    const auto normal = FontFace::create(testFontPath(), 40, 1);
    const auto sharp = FontFace::create(testFontPath(), 40, 2);
    ASSERT_TRUE(normal && sharp);
    const GlyphBitmap one = normal->rasterize(U'H', 0);
    const GlyphBitmap two = sharp->rasterize(U'H', 0);
    ASSERT_GT(one.height, 20);
    // Edges are rounded to whole pixels at both densities, hence the tolerance of 2.
    EXPECT_NEAR(two.height, 2 * one.height, 2);
    EXPECT_NEAR(two.width, 2 * one.width, 2);
    // One byte per pixel, with no padding at the end of a row.
    EXPECT_EQ(two.coverage.size(), size_t(two.width) * size_t(two.height));
    EXPECT_EQ(*std::max_element(two.coverage.begin(), two.coverage.end()), 255);
}

TEST(FontFace, OutlineGrowsTheGlyphOnEverySide) {
    const auto face = FontFace::create(testFontPath(), 40, 2);
    ASSERT_TRUE(face);
    const GlyphBitmap fill = face->rasterize(U'H', 0);
    // The outline radius is in pixels here: 6 on each side adds 12 to both dimensions, which is 3
    // points at density 2.
    const GlyphBitmap outline = face->rasterize(U'H', 6);
    EXPECT_NEAR(outline.width, fill.width + 12, 2);
    EXPECT_NEAR(outline.height, fill.height + 12, 2);
    // left falls and top rises as the bitmap grows, because top is measured upwards.
    EXPECT_NEAR(outline.left, fill.left - 6, 1);
    EXPECT_NEAR(outline.top, fill.top + 6, 1);
}

TEST(FontFace, SpaceHasAdvanceButNoInk) {
    const auto face = FontFace::create(testFontPath(), 40, 2);
    ASSERT_TRUE(face);
    EXPECT_GT(face->getAdvance(U' '), 5);
    // The product is zero if either dimension is, so a bitmap may keep the other one.
    EXPECT_EQ(face->rasterize(U' ', 0).width * face->rasterize(U' ', 0).height, 0);
}

TEST(FontFace, KnowsWhichCharactersItHas) {
    const auto face = FontFace::create(testFontPath(), 40, 2);
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->hasGlyph(U'\u00F1'));
    // U+E000 is the first private use code point, for which the test font has no glyph.
    EXPECT_FALSE(face->hasGlyph(U'\uE000'));
}

TEST(FontFace, FilesThatAreNotFontsGiveNoFace) {
    // Three ways to fail: no such file, a file that is not a font, and a good font at size zero.
    EXPECT_FALSE(FontFace::create("no/such/font.ttf", 40, 2));
    EXPECT_FALSE(FontFace::create(COMBWORK_SOURCE_DIR "/CMakeLists.txt", 40, 2));
    EXPECT_FALSE(FontFace::create(testFontPath(), 0, 2));
}

}  // namespace
}  // namespace engine
