#include "engine/render/InkGrid.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
