#include "Tutorial.h"

#include <gtest/gtest.h>

#include "PuzzleFixture.h"

namespace {

// Grid type 0. Piece 3 holds the right edge and piece 1 the top-left corner.
constexpr const char* kGoodBoard =
    "[[1, 1, -1, -1, 3, 3],"
    " [1, 1, 0, 0, 3, -1],"
    " [1, 1, 0, 0, 3, 3], 0]";

TEST(TutorialTest, BoardWithForcedTutorialDropsPasses) {
    EXPECT_TRUE(tutorialFaults(puzzleFrom(kGoodBoard)).empty());
}

TEST(TutorialTest, OtherPieceTypesFail) {
    EXPECT_EQ(tutorialFaults(puzzleFrom("[[0, 0, 1, 1, 2, 2], 0]")),
              std::vector<std::string>{"the tutorial needs exactly the pieces 0, 1 and 3"});
}

TEST(TutorialTest, PieceThreeAwayFromColumnFiveFails) {
    const std::vector<std::string> faults =
        tutorialFaults(puzzleFrom("[[1, 1, 3, 3, 0, 0], [1, 1, 3, 3, 0, 0], 0]"));
    EXPECT_NE(std::find(faults.begin(), faults.end(), "piece 3 covers no cell of column 5"),
              faults.end());
}

TEST(TutorialTest, PieceThreeThatCanSlideInColumnFiveFails) {
    // A vertical pair in column 5 of three full rows fits there twice.
    const std::vector<std::string> faults = tutorialFaults(
        puzzleFrom("[[1, 1, 1, 0, 0, 3], [1, 1, 0, 0, 0, 3], [1, 1, 0, 0, 0, 0], 1]"));
    EXPECT_NE(std::find(faults.begin(), faults.end(),
                        "piece 3 can be dropped into column 5 off its solution place"),
              faults.end());
}

}  // namespace
