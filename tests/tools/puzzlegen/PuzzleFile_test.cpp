/*
 * Checks the text forms of puzzles, level lists and week lists by writing them, parsing them back
 * and comparing. Malformed input must give no value and an error containing the expected reason.
 */
#include "PuzzleFile.h"

#include <gtest/gtest.h>

#include "PuzzleFixture.h"

namespace {

TEST(PuzzleFileTest, PuzzleTextReadsBackUnchanged) {
    // The last element of the root array is the grid type, here 1; the rows come before it.
    const Puzzle puzzle = puzzleFrom("[[-1, 0, 0, -1], [1, 1, 0, 2], [1, 22, 2, 2], 1]");
    EXPECT_EQ(puzzle.rows, 3);
    EXPECT_EQ(puzzle.columns, 4);
    EXPECT_EQ(puzzle.gridType, 1);
    EXPECT_EQ(puzzle.at({2, 1}), kBlockedCell);
    EXPECT_EQ(puzzleFrom(puzzleText(puzzle)), puzzle);
}

TEST(PuzzleFileTest, ListsReadBackUnchanged) {
    std::string error;
    EXPECT_EQ(parseLevels(levelsText({12, 13, 30}), error), (std::vector<int>{12, 13, 30}));
    const std::vector<std::vector<int>> weeks{{421, 422}, {423}};
    EXPECT_EQ(parseWeeks(weeksText(weeks), error), weeks);
}

struct BadPuzzle {
    const char* text;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadPuzzle. Failures then show the puzzle text.
void PrintTo(const BadPuzzle& c, std::ostream* out) {
    *out << c.text;
}

class BadPuzzleTest : public testing::TestWithParam<BadPuzzle> {};

TEST_P(BadPuzzleTest, IsRejectedWithAReason) {
    std::string error;
    EXPECT_FALSE(parsePuzzle(GetParam().text, error).has_value());
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The reasons are fragments of the messages, so rewording a message in the parser can break a
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPuzzleTest,
    testing::Values(BadPuzzle{"[[0, 0], 0", "not JSON"}, BadPuzzle{"{\"rows\": 1}", "root"},
                    BadPuzzle{"[[0, 0]]", "fewer than two"}, BadPuzzle{"[[0, 0], 2]", "grid type"},
                    BadPuzzle{"[[0, 0], [0], 0]", "differs in length"},
                    BadPuzzle{"[[0, 0.5], 0]", "not an array of integers"},
                    BadPuzzle{"[[0, 0, 0, 0, 0, 0, 0, 0, 0, 0], 0]", "too large"}));

TEST(PuzzleFileTest, LevelWithoutStageCountIsRejected) {
    std::string error;
    EXPECT_FALSE(parseLevels("[{\"stages_count\": 3}, {\"stages\": 4}]", error).has_value());
    // The faulty entry is the second one: this message counts levels from 0.
    EXPECT_NE(error.find("level 1"), std::string::npos) << error;
}

}  // namespace
