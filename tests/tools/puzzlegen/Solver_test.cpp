#include "Solver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Generator.h"
#include "Placements.h"
#include "PuzzleFixture.h"

namespace {

// Counts exact covers by trying every placement of every piece in turn: slow, but free of
// the search's choices, so it checks them.
int countByBruteForce(const std::vector<std::vector<CellSet>>& placements, std::size_t piece,
                      const CellSet& covered, const CellSet& all) {
    if (piece == placements.size()) {
        return covered == all ? 1 : 0;
    }
    int count = 0;
    for (const CellSet& cells : placements[piece]) {
        if ((cells & covered).none()) {
            count += countByBruteForce(placements, piece + 1, covered | cells, all);
        }
    }
    return count;
}

TEST(SolverTest, InterlockedTrianglesHaveOneSolutionTheFileOwn) {
    // Grid type 0: piece 0 points down, piece 1 points up; they fit together one way only.
    const Puzzle puzzle = puzzleFrom("[[0, 0, 1], [0, 1, 1], 0]");
    const SolveResult result = solvePuzzle(puzzle, 5);
    EXPECT_EQ(result.solutions, 1);
    EXPECT_EQ(result.firstSolution, puzzle);
}

TEST(SolverTest, PiecesInARowCanSwapEnds) {
    const Puzzle puzzle = puzzleFrom("[[0, 0, 1, 1, 1], 0]");
    EXPECT_EQ(solvePuzzle(puzzle, 5).solutions, 2);
    EXPECT_EQ(solvePuzzle(puzzle, 1).solutions, 1) << "stops at the limit";
}

TEST(SolverTest, TwinPiecesThatCannotBothFitLeaveNoSolution) {
    // Four cells in a rhombus and two copies of the diagonal pair from (0, 1) down to (1, 0):
    // the rhombus holds that diagonal in one place only.
    const Puzzle board = puzzleFrom("[[9, 9], [9, 9], 0]");
    const std::vector<GridPos> diagonal{{0, 1}, {1, 0}};
    const SolveResult result = solveBoard(board, {{0, diagonal}, {1, diagonal}});
    EXPECT_EQ(result.solutions, 0);
}

TEST(SolverTest, ForcedMovesCostOneNodePerPiece) {
    const Puzzle puzzle = puzzleFrom("[[0, 0, 1], [0, 1, 1], 0]");
    EXPECT_EQ(solvePuzzle(puzzle).nodes, 2);
}

TEST(SolverTest, CountsAgreeWithBruteForceOnDrawnBoards) {
    PuzzleRecipe recipe;
    recipe.rows = 3;
    recipe.columns = 5;
    recipe.pieces = 4;
    recipe.minPieceSize = 2;
    recipe.maxPieceSize = 4;
    recipe.minFreeNeighbours = 1;
    Random random(7);
    int compared = 0;
    for (int draw = 0; draw < 200 && compared < 40; ++draw) {
        recipe.gridType = draw % 2;
        const std::optional<Puzzle> puzzle = drawPuzzle(recipe, random);
        if (!puzzle) {
            continue;
        }
        std::vector<std::vector<CellSet>> placements;
        for (const PieceTiles& piece : collectPieces(*puzzle)) {
            placements.push_back(piecePlacements(*puzzle, piece));
        }
        const int expected = countByBruteForce(placements, 0, CellSet{}, freeCells(*puzzle));
        EXPECT_EQ(solvePuzzle(*puzzle, 1000).solutions, expected);
        ++compared;
    }
    EXPECT_EQ(compared, 40);
}

TEST(PlacementsTest, KeepTheShapeOnScreenWithoutMirroring) {
    // Grid type 0: the pair from (0, 1) to (1, 1) goes down and to the right. On a 3 x 3 board
    // that fits 3 times from row 0 and twice from row 1, the left-leaning pair never.
    const Puzzle board = puzzleFrom("[[0, 0, 0], [0, 0, 0], [0, 0, 0], 0]");
    const std::vector<CellSet> placements = piecePlacements(board, {5, {{0, 1}, {1, 1}}});
    const auto pair = [](GridPos a, GridPos b) { return solutionCells({0, {a, b}}); };
    const auto has = [&](const CellSet& cells) {
        return std::find(placements.begin(), placements.end(), cells) != placements.end();
    };
    EXPECT_EQ(placements.size(), 5u);
    EXPECT_TRUE(has(pair({1, 0}, {2, 1})));
    EXPECT_TRUE(has(pair({1, 1}, {2, 2})));
    EXPECT_FALSE(has(pair({1, 1}, {2, 1})));
}

}  // namespace
