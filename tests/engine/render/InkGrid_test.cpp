#include "engine/render/InkGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Image.h"

namespace engine {
namespace {

using Cell = std::pair<int, int>;  // column, row

struct InkCase {
    std::string name;
    int width;
    int height;
    std::vector<std::pair<int, int>> inkedTexels;  // x, y (y down); alpha 1
    bool wholeImageInked;
    bool expectGrid;
    std::set<Cell> inkedCells;
};

class InkGridCases : public testing::TestWithParam<InkCase> {};

// A cell is inked when a texel within one texel of it has alpha above 0:
// texel 7 is in cell 0 and reaches cell 1; texel 8 is in cell 1 and
// reaches cell 0; texel 9 reaches only cell 1.
TEST_P(InkGridCases, CellsAreInkedWhereAFilteredSampleCanReadInk) {
    static_assert(InkGrid::kCellTexels == 8 && InkGrid::kLeastSideTexels == 512);
    const InkCase& c = GetParam();
    Image image;
    ASSERT_TRUE(
        image.initWithColor(c.width, c.height, {200, 100, 50, uint8_t(c.wholeImageInked ? 1 : 0)}));
    for (const auto& [x, y] : c.inkedTexels) {
        image.setPixel(x, y, {0, 0, 0, 1});
    }
    const InkGrid grid = InkGrid::measure(image);
    ASSERT_EQ(!grid.isEmpty(), c.expectGrid);
    if (!c.expectGrid) {
        return;
    }
    EXPECT_EQ(grid.getColumns(), (c.width + 7) / 8);
    EXPECT_EQ(grid.getRows(), (c.height + 7) / 8);
    std::set<Cell> inked;
    for (int row = -1; row <= grid.getRows(); ++row) {
        for (int column = -1; column <= grid.getColumns(); ++column) {
            if (grid.isInked(column, row)) {
                inked.insert({column, row});
            }
        }
    }
    EXPECT_EQ(inked, c.inkedCells);
}

INSTANTIATE_TEST_SUITE_P(
    InkGrid, InkGridCases,
    testing::Values(
        InkCase{"NoInkAnywhere", 512, 512, {}, false, true, {}},
        InkCase{"OneTexelInsideACell", 512, 512, {{11, 20}}, false, true, {{1, 2}}},
        InkCase{
            "LastTexelOfACellReachesTheNext", 512, 512, {{7, 5}}, false, true, {{0, 0}, {1, 0}}},
        InkCase{"FirstTexelOfACellReachesThePrevious",
                512,
                512,
                {{8, 5}},
                false,
                true,
                {{0, 0}, {1, 0}}},
        InkCase{"SecondTexelOfACellStaysInIt", 512, 512, {{9, 5}}, false, true, {{1, 0}}},
        InkCase{"ACornerTexelReachesFourCells",
                512,
                512,
                {{15, 16}},
                false,
                true,
                {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        InkCase{"InkOnTheEdgeIsNoCellBoundary", 512, 512, {{0, 511}}, false, true, {{0, 63}}},
        InkCase{"APartCellAtTheRightAndBottom", 514, 516, {{513, 514}}, false, true, {{64, 64}}},
        InkCase{"InkedEverywhereGivesNoGrid", 512, 512, {}, true, false, {}},
        InkCase{"TooNarrowGivesNoGrid", 511, 1024, {{1, 1}}, false, false, {}},
        InkCase{"TooLowGivesNoGrid", 1024, 500, {{1, 1}}, false, false, {}}),
    [](const testing::TestParamInfo<InkCase>& test) { return test.param.name; });

// Seen from the centre of a 512 × 512 image, ink 144 texels to the right of
// it reaches at least that far at 0°, and nothing lies at 90° or 180°; ink
// at the centre reaches into every sector.
TEST(InkGridReach, SectorsReachAsFarAsTheInkInThem) {
    Image image;
    image.initWithColor(512, 512, {0, 0, 0, 0});
    image.setPixel(400, 256, {0, 0, 0, 9});
    const InkGrid right = InkGrid::measure(image);
    constexpr int kQuarter = InkGrid::kSectors / 4;
    EXPECT_GE(right.getReach(0), 144.5f);
    EXPECT_LE(right.getReach(0), 144.5f + 3 * 8);
    EXPECT_EQ(right.getReach(kQuarter), 0);
    EXPECT_EQ(right.getReach(2 * kQuarter), 0);
    EXPECT_EQ(right.getReach(3 * kQuarter), 0);
    int reached = 0;
    for (int s = 0; s < InkGrid::kSectors; ++s) {
        reached += right.getReach(s) > 0 ? 1 : 0;
    }
    // Two cells wide at 144 texels: a few degrees of sectors, not more.
    EXPECT_GT(reached, 2);
    EXPECT_LT(reached, InkGrid::kSectors / 36);

    image.setPixel(256, 256, {0, 0, 0, 9});
    const InkGrid centre = InkGrid::measure(image);
    for (int s = 0; s < InkGrid::kSectors; ++s) {
        ASSERT_GT(centre.getReach(s), 0) << s;
    }
    EXPECT_EQ(centre.getReach(-1), 0);
    EXPECT_EQ(centre.getReach(InkGrid::kSectors), 0);
}

// A thin line of ink from near the centre to the right: by cells it comes
// out as wide as a cell and a half each side, by texels about as wide as a
// sample reading it can lie; both reach past its far end.
TEST(InkGridReach, ByTexelsRaysComeOutNarrowerThanByCells) {
    Image image;
    image.initWithColor(1024, 1024, {0, 0, 0, 0});
    for (int x = 522; x <= 1000; ++x) {
        image.setPixel(x, 512, {255, 255, 255, 40});
    }
    const InkGrid cells = InkGrid::measure(image, InkGrid::Reach::Cells);
    const InkGrid texels = InkGrid::measure(image, InkGrid::Reach::Texels);
    constexpr int kThreeDegrees = InkGrid::kSectors / 120;
    for (const InkGrid* grid : {&cells, &texels}) {
        EXPECT_GE(grid->getReach(0), 1001.5f - 512);
        EXPECT_EQ(grid->getReach(InkGrid::kSectors / 4), 0);
    }
    EXPECT_GT(cells.getReach(kThreeDegrees), 80);
    EXPECT_GT(texels.getReach(kThreeDegrees), 0);
    EXPECT_LT(texels.getReach(kThreeDegrees), 40);
    EXPECT_LT(texels.getReach(InkGrid::kSectors - kThreeDegrees), 40);
}

// Wherever in the picture a linearly filtered sample can read ink (within a
// texel of an inked texel's centre along both axes), its sector reaches at
// least that far, either way of working it out.
TEST(InkGridReach, EverySampleThatReadsInkLiesWithinItsSectorsReach) {
    Image image;
    image.initWithColor(600, 520, {0, 0, 0, 0});
    constexpr double kPi = 3.14159265358979323846;
    for (int y = 0; y < 520; ++y) {
        for (int x = 0; x < 600; ++x) {
            const double dx = x + 0.5 - 300;
            const double dy = y + 0.5 - 260;
            const double angle = std::atan2(dy, dx);
            const bool ray = std::fmod(angle + 2 * kPi, kPi / 4) < 0.09;
            const bool spot = (x * 7 + y * 13) % 997 == 0;
            if ((ray && std::hypot(dx, dy) < 250) || spot) {
                image.setPixel(x, y, {255, 255, 255, uint8_t(1 + (x + y) % 200)});
            }
        }
    }
    for (const InkGrid::Reach reach : {InkGrid::Reach::Cells, InkGrid::Reach::Texels}) {
        const InkGrid grid = InkGrid::measure(image, reach);
        ASSERT_FALSE(grid.isEmpty());
        int missed = 0;
        for (int y = 0; y < 520; ++y) {
            for (int x = 0; x < 600; ++x) {
                if (image.getPixel(x, y).a == 0) {
                    continue;
                }
                for (const double cx : {-0.999, 0.999}) {
                    for (const double cy : {-0.999, 0.999}) {
                        const double px = x + 0.5 + cx - 300;
                        const double py = y + 0.5 + cy - 260;
                        if (std::abs(px) > 300 || std::abs(py) > 260) {
                            continue;  // outside the picture: never drawn
                        }
                        const double turn = std::fmod(std::atan2(py, px) + 2 * kPi, 2 * kPi);
                        const int sector = std::min(InkGrid::kSectors - 1,
                                                    int(turn / (2 * kPi) * InkGrid::kSectors));
                        missed += grid.getReach(sector) >= std::hypot(px, py) ? 0 : 1;
                    }
                }
            }
        }
        EXPECT_EQ(missed, 0) << (reach == InkGrid::Reach::Cells ? "cells" : "texels");
    }
}

}  // namespace
}  // namespace engine
