/*
 * Drives RectPacker with random, exactly fitting and oversized rectangles, and checks that
 * placements stay in the bin, stay apart and turn only on request.
 */
#include "RectPacker.h"

#include <gtest/gtest.h>

#include <random>

using namespace artgen;

namespace {
bool overlaps(const IntRect& a, const IntRect& b) {
    // Edges that touch do not count: spans 0 to 50 and 50 to 100 fail the test 50 < 50.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}
}  // namespace

TEST(RectPacker, PlacedRectanglesStayInsideAndNeverOverlap) {
    RectPacker packer(512, 512);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> side(8, 90);
    std::vector<IntRect> placed;
    for (int i = 0; i < 200; ++i) {
        int w = side(rng);
        int h = side(rng);
        auto p = packer.insert(w, h, true);
        if (!p) {
            continue;
        }
        // The packer reports a position and a flag, so the occupied area of a turned piece has to
        // be built with width and height swapped.
        IntRect r = p->rotated ? IntRect{p->x, p->y, h, w} : IntRect{p->x, p->y, w, h};
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, 512);
        EXPECT_LE(r.y + r.height, 512);
        for (const IntRect& other : placed) {
            EXPECT_FALSE(overlaps(r, other));
        }
        placed.push_back(r);
    }
    // Without this a packer that refuses nearly everything would pass.
    EXPECT_GT(placed.size(), 40u);
}

TEST(RectPacker, FillsTheBinExactlyWithFittingPieces) {
    RectPacker packer(100, 100);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(packer.insert(50, 50, false)) << i;
    }
    // Four 50 x 50 pieces use all 10000 units of the bin.
    EXPECT_FALSE(packer.insert(1, 1, true));
}

TEST(RectPacker, RotatesOnlyWhenAllowed) {
    RectPacker upright(100, 40);
    EXPECT_FALSE(upright.insert(40, 100, false));
    RectPacker turnable(100, 40);
    auto p = turnable.insert(40, 100, true);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->rotated);
}
