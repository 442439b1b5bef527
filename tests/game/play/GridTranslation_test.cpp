#include "game/play/GridTranslation.h"

#include <gtest/gtest.h>

namespace {

struct ParityCase {
    int row;
    int gridType;
    int parity;
};

void PrintTo(const ParityCase& c, std::ostream* out) {
    *out << "row " << c.row << " grid type " << c.gridType;
}

class RowParityTest : public testing::TestWithParam<ParityCase> {};

TEST_P(RowParityTest, IsSignedRemainderOfRowPlusGridType) {
    const ParityCase& c = GetParam();
    EXPECT_EQ(rowParity(c.row, c.gridType), c.parity);
    EXPECT_EQ(isShiftedRow(c.row, c.gridType), c.parity == 1);
}

INSTANTIATE_TEST_SUITE_P(BothGridTypes, RowParityTest,
                         testing::Values(ParityCase{0, 0, 0}, ParityCase{1, 0, 1},
                                         ParityCase{2, 0, 0}, ParityCase{0, 1, 1},
                                         ParityCase{1, 1, 0}, ParityCase{2, 1, 1},
                                         ParityCase{-1, 0, -1}, ParityCase{-1, 1, 0},
                                         ParityCase{-2, 1, -1}, ParityCase{-3, 0, -1}));

struct TranslationCase {
    GridPos tile;
    GridPos grabbed;
    GridPos target;
    int gridType;
    GridPos expected;
};

void PrintTo(const TranslationCase& c, std::ostream* out) {
    *out << "tile (" << c.tile.first << ", " << c.tile.second << ") grabbed (" << c.grabbed.first
         << ", " << c.grabbed.second << ") to (" << c.target.first << ", " << c.target.second
         << ") grid type " << c.gridType;
}

class TranslateTileTest : public testing::TestWithParam<TranslationCase> {};

TEST_P(TranslateTileTest, LandsWhereTheRuleSays) {
    const TranslationCase& c = GetParam();
    EXPECT_EQ(translateTile(c.tile, c.grabbed, c.target, c.gridType), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateTileTest,
    testing::Values(
        // Odd row distance from an unshifted grabbed row: the column gains 1.
        TranslationCase{{1, 2}, {0, 2}, {1, 4}, 0, {2, 5}},
        // Even row distance keeps the parity: no correction.
        TranslationCase{{1, 2}, {0, 2}, {2, 4}, 0, {3, 4}},
        // The grabbed tile itself lands on the target.
        TranslationCase{{0, 2}, {0, 2}, {1, 4}, 0, {1, 4}},
        // Grid type 1 shifts row 0, so the same move loses a column instead.
        TranslationCase{{1, 2}, {0, 2}, {1, 4}, 1, {2, 3}},
        // Row -1 of grid type 0 has the remainder -1, so it never counts as shifted and
        // keeps column 4 (a shifted row -1 would have needed column 3).
        TranslationCase{{0, 2}, {1, 2}, {0, 4}, 0, {-1, 4}},
        // With grid type 1 row -1 has the remainder 0, an ordinary unshifted row.
        TranslationCase{{0, 2}, {1, 2}, {0, 4}, 1, {-1, 5}}));

// Horizontal centre of a cell in half-cell units.
int halfCellX(GridPos pos, int gridType) {
    return 2 * pos.second + rowParity(pos.first, gridType);
}

TEST(TranslateTileTest, KeepsEveryTileOffsetOnScreen) {
    for (int gridType : {0, 1}) {
        for (int tileRow = 0; tileRow < 4; ++tileRow) {
            for (int grabbedRow = 0; grabbedRow < 4; ++grabbedRow) {
                for (int targetRow = 3; targetRow < 7; ++targetRow) {
                    const GridPos tile{tileRow, 3};
                    const GridPos grabbed{grabbedRow, 5};
                    const GridPos target{targetRow, 4};
                    const GridPos landed = translateTile(tile, grabbed, target, gridType);
                    EXPECT_EQ(landed.first - target.first, tile.first - grabbed.first);
                    EXPECT_EQ(halfCellX(landed, gridType) - halfCellX(target, gridType),
                              halfCellX(tile, gridType) - halfCellX(grabbed, gridType))
                        << "grid type " << gridType << ", tile row " << tileRow << ", grabbed row "
                        << grabbedRow << ", target row " << targetRow;
                }
            }
        }
    }
}

}  // namespace
