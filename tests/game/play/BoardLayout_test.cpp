#include "game/play/BoardLayout.h"

#include <gtest/gtest.h>

#include "game/play/GridTranslation.h"

namespace {

using engine::Vec2;

// Two rows of three cells on a 765 x 300 board: the grid is 315 x 182, centred,
// so the first cell of an unshifted row sits at (270, 189); shifted rows start
// half a cell (45) further right, and each row is 78 lower.
struct LayoutCase {
    int gridType;
    float row0[3];
    float row1[3];
};

class BoardLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(BoardLayoutTest, CentresTheGridAndShiftsEveryOtherRowByHalfACell) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(BoardLayout::gridWidth(3), 315);
    EXPECT_EQ(BoardLayout::gridHeight(2), 182);
    const Vec2 origin = BoardLayout::gridOrigin({765, 300}, 2, 3);
    EXPECT_EQ(origin, Vec2(270, 189));
    for (int column = 0; column < 3; ++column) {
        const Vec2 top =
            BoardLayout::cellPosition(origin, 0, column, isShiftedRow(0, c.gridType) ? 1 : 0);
        const Vec2 bottom =
            BoardLayout::cellPosition(origin, 1, column, isShiftedRow(1, c.gridType) ? 1 : 0);
        EXPECT_EQ(top, Vec2(c.row0[column], 189)) << "row 0 column " << column;
        EXPECT_EQ(bottom, Vec2(c.row1[column], 111)) << "row 1 column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(GridTypes, BoardLayoutTest,
                         testing::Values(LayoutCase{0, {270, 360, 450}, {315, 405, 495}},
                                         LayoutCase{1, {315, 405, 495}, {270, 360, 450}}));

}  // namespace
