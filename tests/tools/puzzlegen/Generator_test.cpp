/*
 * Draws puzzles from a recipe with fixed seeds and checks them against the puzzle rules, the
 * limits of the recipe, repeatability and mirror symmetry. drawPuzzle may return nothing for a
 * draw, so the first test skips such draws and afterwards requires that enough succeeded.
 */
#include "Generator.h"

#include <gtest/gtest.h>

#include <set>

#include "PieceShape.h"
#include "PuzzleRules.h"

namespace {

PuzzleRecipe middleRecipe(bool mirrored) {
    PuzzleRecipe recipe;
    recipe.rows = 5;
    recipe.columns = 7;
    recipe.mirrored = mirrored;
    recipe.gaps = 3;
    recipe.blocked = 3;
    recipe.pieces = 6;
    recipe.minPieceSize = 3;
    recipe.maxPieceSize = 6;
    return recipe;
}

class DrawPuzzleTest : public testing::TestWithParam<bool> {};

TEST_P(DrawPuzzleTest, DrawsBoardsThatKeepTheRules) {
    PuzzleRecipe recipe = middleRecipe(GetParam());
    Random random(11);
    int drawn = 0;
    for (int draw = 0; draw < 60; ++draw) {
        // Alternates the two grid types, as they shift different rows.
        recipe.gridType = draw % 2;
        const std::optional<Puzzle> puzzle = drawPuzzle(recipe, random);
        if (!puzzle) {
            continue;
        }
        ++drawn;
        EXPECT_TRUE(puzzleFaults(*puzzle).empty());
        // The recipe gives upper limits; a drawn board may have fewer rows or columns.
        EXPECT_LE(puzzle->rows, recipe.rows);
        EXPECT_LE(puzzle->columns, recipe.columns);
        const std::vector<PieceTiles> pieces = collectPieces(*puzzle);
        EXPECT_EQ(pieces.size(), 6u);
        std::set<std::vector<std::pair<int, int>>> shapes;
        for (const PieceTiles& piece : pieces) {
            EXPECT_GE(piece.tiles.size(), 3u);
            EXPECT_LE(piece.tiles.size(), 6u);
            // The set merges equal shapes, so a smaller set than the piece list means that two
            // pieces share one.
            shapes.insert(normalisedShape(piece.tiles, puzzle->gridType));
        }
        EXPECT_EQ(shapes.size(), pieces.size()) << "no two pieces share a shape";
    }
    EXPECT_GT(drawn, 40);
}

INSTANTIATE_TEST_SUITE_P(PlainAndMirrored, DrawPuzzleTest, testing::Bool());

TEST(DrawPuzzleTest, SameSeedDrawsTheSamePuzzle) {
    Random first(99);
    Random second(99);
    const PuzzleRecipe recipe = middleRecipe(false);
    // Several draws in a row also show that both generators stay in step after a draw.
    for (int draw = 0; draw < 5; ++draw) {
        EXPECT_EQ(drawPuzzle(recipe, first), drawPuzzle(recipe, second));
    }
}

TEST(DrawPuzzleTest, MirroredBoardIsSymmetric) {
    // In half-cell units a cell at x in row r has its mirror image at (2 * (columns - 1) - x).
    PuzzleRecipe recipe = middleRecipe(true);
    recipe.gridType = 0;
    recipe.gaps = 0;
    recipe.blocked = 2;
    Random random(5);
    const std::optional<Puzzle> puzzle = drawPuzzle(recipe, random);
    ASSERT_TRUE(puzzle.has_value());
    // With 7 columns this is 12, the position of the last cell in an unshifted row.
    const int width = 2 * (recipe.columns - 1);
    for (int r = 0; r < puzzle->rows; ++r) {
        const int parity = (r + puzzle->gridType) % 2;
        for (int c = 0; c < puzzle->columns; ++c) {
            // In row 1 of grid type 0 parity is 1: column 0 lies at 1, its image at 11, which is
            // column 5. Column 6 gives -1, outside the board, so it has to be no cell itself.
            const int mirrorColumn = (width - (2 * c + parity) - parity) / 2;
            const int value = puzzle->at({r, c});
            const int image =
                puzzle->contains({r, mirrorColumn}) ? puzzle->at({r, mirrorColumn}) : kNoCell;
            EXPECT_EQ(value == kNoCell, image == kNoCell) << "row " << r << " column " << c;
            // Gaps and blocked cells are compared, but not piece numbers, which may differ between
            // the halves.
            EXPECT_EQ(value == kBlockedCell, image == kBlockedCell)
                << "row " << r << " column " << c;
        }
    }
}

}  // namespace
