/*
 * Checks that halfSizeImage turns each 2 × 2 block of texels into one pixel holding every
 * channel's mean, rounded to nearest. The parameterized cases fill a single block and compare the
 * one pixel that comes out. A 6 × 4 image then shows that blocks keep their column and row, and
 * the last test expects no image when a side is odd or there are no pixels.
 */
#include "engine/render/HalfSizeImage.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace engine {
namespace {

// One 2 × 2 block of a 2 × 2 image and the pixel it becomes.
struct BlockCase {
    std::string name;
    std::array<Color4B, 4> texels;  // top-left, top-right, bottom-left, bottom-right
    Color4B expected;
};

class HalfSizeBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(HalfSizeBlock, AveragesEachChannel) {
    const BlockCase& c = GetParam();
    Image image;
    image.initWithColor(2, 2, {0, 0, 0, 0});
    for (int i = 0; i < 4; ++i) {
        // Index 2 gives x = 0 and y = 1, the bottom-left texel, so the loop follows the order of
        // texels.
        image.setPixel(i % 2, i / 2, c.texels[size_t(i)]);
    }
    const std::optional<Image> half = halfSizeImage(image);
    ASSERT_TRUE(half);
    ASSERT_EQ(half->getWidth(), 1);
    ASSERT_EQ(half->getHeight(), 1);
    EXPECT_EQ(half->getPixel(0, 0), c.expected);
}

// Halves round up: blue 50 / 4 = 12.5 becomes 13 in EdgeOfClear, and green 2 / 4 = 0.5 becomes 1
// in RoundsToNearest.
INSTANTIATE_TEST_SUITE_P(
    Blocks, HalfSizeBlock,
    testing::Values(
        BlockCase{"Opaque",
                  {{{0, 0, 0, 255}, {100, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 40, 255}}},
                  {25, 50, 10, 255}},
        // Straight channels as a linear filter reads them: a clear texel's
        // colour counts like any other.
        BlockCase{"EdgeOfClear",
                  {{{200, 100, 50, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
                  {50, 25, 13, 64}},
        BlockCase{"RoundsToNearest",
                  {{{255, 0, 255, 250}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 1, 1}}},
                  {64, 1, 64, 63}}),
    [](const testing::TestParamInfo<BlockCase>& param) { return param.param.name; });

TEST(HalfSizeImage, KeepsEachBlockInPlace) {
    Image image;
    image.initWithColor(6, 4, {0, 0, 0, 255});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Each block has a single colour, so averaging leaves it unchanged and a misplaced
            // block shows: block (2, 1) must come out as {80, 100, 7, 255}.
            image.setPixel(x, y, {uint8_t(40 * (x / 2)), uint8_t(100 * (y / 2)), 7, 255});
        }
    }
    const std::optional<Image> half = halfSizeImage(image);
    ASSERT_TRUE(half);
    ASSERT_EQ(half->getWidth(), 3);
    ASSERT_EQ(half->getHeight(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(half->getPixel(x, y), Color4B(uint8_t(40 * x), uint8_t(100 * y), 7, 255));
        }
    }
}

TEST(HalfSizeImage, NoneForAnOddSideOrNoPixels) {
    for (const auto& [width, height] : {std::pair{3, 4}, std::pair{4, 5}, std::pair{1, 1}}) {
        Image image;
        image.initWithColor(width, height, {1, 2, 3, 255});
        EXPECT_FALSE(halfSizeImage(image)) << width << "x" << height;
    }
    EXPECT_FALSE(halfSizeImage(Image()));
}

}  // namespace
}  // namespace engine
