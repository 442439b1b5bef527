#include "engine/render/OpaqueGrid.h"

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

struct OpaqueCase {
    std::string name;
    uint8_t alpha;                               // of every texel but those below
    std::vector<std::pair<int, int>> texels254;  // x, y (y down)
    bool expectGrid;
    std::set<Cell> seeThroughCells;  // of a 20 × 12 picture's 3 × 2 cells
};

class OpaqueGridCases : public testing::TestWithParam<OpaqueCase> {};

// A cell is opaque when every texel within one texel of it has alpha 255:
// texel 8 is in cell 1 and within reach of cell 0; texel 9 only of cell 1;
// the edge cells are cut to the picture.
TEST_P(OpaqueGridCases, CellsAreOpaqueWhereAFilteredSampleReadsOnlyAlpha255) {
    static_assert(OpaqueGrid::kCellTexels == 8);
    const OpaqueCase& c = GetParam();
    Image image;
    ASSERT_TRUE(image.initWithColor(20, 12, {200, 100, 50, c.alpha}));
    for (const auto& [x, y] : c.texels254) {
        image.setPixel(x, y, {200, 100, 50, 254});
    }
    const OpaqueGrid grid = OpaqueGrid::measure(image);
    ASSERT_EQ(!grid.isEmpty(), c.expectGrid);
    if (!c.expectGrid) {
        return;
    }
    ASSERT_EQ(grid.getColumns(), 3);
    ASSERT_EQ(grid.getRows(), 2);
    std::set<Cell> seeThrough;
    for (int row = -1; row <= grid.getRows(); ++row) {
        for (int column = -1; column <= grid.getColumns(); ++column) {
            const bool inside = column >= 0 && row >= 0 && column < 3 && row < 2;
            if (!grid.isOpaque(column, row) && inside) {
                seeThrough.insert({column, row});
            }
            EXPECT_TRUE(inside || !grid.isOpaque(column, row));
        }
    }
    EXPECT_EQ(seeThrough, c.seeThroughCells);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpaqueGridCases,
    testing::Values(OpaqueCase{"AllOpaque", 255, {}, true, {}},
                    OpaqueCase{"ReachOfBothCells", 255, {{8, 3}}, true, {{0, 0}, {1, 0}}},
                    OpaqueCase{"OnlyItsOwnCell", 255, {{9, 3}}, true, {{1, 0}}},
                    OpaqueCase{
                        "CornerOfFourCells", 255, {{7, 8}}, true, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
                    OpaqueCase{"LastTexelOfAnEdgeCell", 255, {{19, 11}}, true, {{2, 1}}},
                    OpaqueCase{"Alpha254Everywhere", 254, {}, false, {}},
                    OpaqueCase{"SeeThroughEverywhere", 0, {}, false, {}}),
    [](const testing::TestParamInfo<OpaqueCase>& test) { return test.param.name; });

// Sample points past the picture's edge read its edge texels, as clamped
// filtering does; an empty or reversed range is never opaque.
TEST(OpaqueGrid, RangesOfSamplePointsReadTheCellsTheyLieIn) {
    Image image;
    ASSERT_TRUE(image.initWithColor(20, 12, {0, 0, 0, 255}));
    image.setPixel(12, 2, {0, 0, 0, 0});  // cell (1, 0)
    const OpaqueGrid grid = OpaqueGrid::measure(image);
    EXPECT_TRUE(grid.isOpaqueWithin(0, 0, 7.9f, 11.9f));
    EXPECT_FALSE(grid.isOpaqueWithin(0, 0, 8.0f, 3));
    EXPECT_TRUE(grid.isOpaqueWithin(-40, 8, 7, 60)) << "clamped into cells (0, 1)";
    EXPECT_TRUE(grid.isOpaqueWithin(16, -5, 90, 2)) << "clamped into cell (2, 0)";
    EXPECT_FALSE(grid.isOpaqueWithin(5, 5, 4, 6));
    EXPECT_FALSE(grid.isOpaqueWithin(std::nanf(""), 0, 3, 3));
    EXPECT_FALSE(OpaqueGrid{}.isOpaqueWithin(0, 0, 1, 1));
}

}  // namespace
}  // namespace engine
