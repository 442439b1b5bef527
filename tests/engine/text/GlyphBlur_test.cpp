/*
 * Checks that blurring a glyph bitmap enlarges it by the radius on each side, moves its offsets to
 * match and spreads the coverage without losing much of it.
 */
#include "engine/text/GlyphBlur.h"

#include <gtest/gtest.h>

#include <numeric>

namespace engine {
namespace {

// The offsets are not zero, so a shift shows: with radius 4, left goes from 3 to -1, top from 10
// to 14 and the side from 8 to 16.
GlyphBitmap solidSquare(int side) {
    GlyphBitmap square;
    square.width = side;
    square.height = side;
    square.left = 3;
    square.top = 10;
    square.coverage.assign(size_t(side) * size_t(side), 255);
    return square;
}

TEST(GlyphBlur, GrowsByTheRadiusAndKeepsTheInk) {
    const GlyphBitmap source = solidSquare(8);
    const GlyphBitmap blurred = blurGlyph(source, 4);
    EXPECT_EQ(blurred.width, 16);
    EXPECT_EQ(blurred.height, 16);
    EXPECT_EQ(blurred.left, -1);
    EXPECT_EQ(blurred.top, 14);
    const auto ink = [](const GlyphBitmap& g) {
        return std::accumulate(g.coverage.begin(), g.coverage.end(), 0.0);
    };
    EXPECT_NEAR(ink(blurred), ink(source), ink(source) * 0.02);
    // Soft edges: the corner is faint, the middle still nearly full.
    EXPECT_LT(blurred.coverage[0], 10);
    // Row 8, column 8 is the middle of the 16 by 16 result. Row 4, column 4 is where the solid
    // square's own corner now lies.
    EXPECT_GT(blurred.coverage[size_t(8 * 16 + 8)], 200);
    EXPECT_LT(blurred.coverage[size_t(4 * 16 + 4)], 255);
}

TEST(GlyphBlur, ZeroRadiusLeavesTheGlyphAlone) {
    const GlyphBitmap source = solidSquare(5);
    const GlyphBitmap same = blurGlyph(source, 0);
    EXPECT_EQ(same.coverage, source.coverage);
    EXPECT_EQ(same.width, 5);
}

}  // namespace
}  // namespace engine
