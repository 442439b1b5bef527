#include "Colours.h"

#include <gtest/gtest.h>

#include <map>

#include "PuzzleFixture.h"

namespace {

// Which positions belong together, whatever their colours.
std::map<int, int> partition(const Puzzle& puzzle, std::map<int, int>& firstIndexOfType) {
    std::map<int, int> pieceOf;
    for (int i = 0; i < static_cast<int>(puzzle.values.size()); ++i) {
        const int value = puzzle.values[static_cast<size_t>(i)];
        if (isPieceValue(value)) {
            pieceOf[i] = firstIndexOfType.try_emplace(value, i).first->second;
        }
    }
    return pieceOf;
}

struct Recolouring {
    const char* name;
    const char* puzzle;
    std::vector<int> typesAfter;  // ascending
};

class KeepLookAlikesApartTest : public testing::TestWithParam<Recolouring> {};

// The pieces keep their shapes and as many their colours as can stay; a look-alike of
// a colour kept takes the lowest colour that looks like none on the board.
TEST_P(KeepLookAlikesApartTest, RenamesOnlyWhatLooksAlike) {
    const Puzzle before = puzzleFrom(GetParam().puzzle);
    Puzzle after = before;
    keepLookAlikesApart(after);
    EXPECT_TRUE(lookAlikeFaults(after).empty());
    std::map<int, int> firstBefore;
    std::map<int, int> firstAfter;
    EXPECT_EQ(partition(before, firstBefore), partition(after, firstAfter));
    std::vector<int> types;
    for (const PieceTiles& piece : collectPieces(after)) {
        types.push_back(piece.type);
    }
    EXPECT_EQ(types, GetParam().typesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, KeepLookAlikesApartTest,
    testing::Values(
        // Nothing alike: nothing changes.
        Recolouring{"Apart", "[[0, 0, 1], [3, 3, 1], 0]", {0, 1, 3}},
        // 7 and 17 look alike: 7 stays, 17 takes the lowest colour like neither 7 nor 9.
        Recolouring{"OnePair", "[[7, 7, 17], [9, 17, 17], 0]", {0, 7, 9}},
        // 4 looks like 8, 12, 14 and 18: it stays, and all four others move.
        Recolouring{
            "OneAlikeOfMany", "[[4, 4, 8, 8, 12], [14, 14, 18, 18, 12], 0]", {0, 1, 2, 3, 4}}),
    [](const testing::TestParamInfo<Recolouring>& board) { return std::string(board.param.name); });

// 7, 17 and 19 make two look-alike pairs (7 and 17, 17 and 19); 5 is like none of them.
TEST(LookAlikeFaultsTest, NamesEveryPairOnTheBoard) {
    const Puzzle puzzle = puzzleFrom("[[7, 7, 17], [19, 17, 17], [19, 5, 5], 0]");
    EXPECT_EQ(lookAlikeFaults(puzzle), (std::vector<std::string>{"pieces 7 and 17 look alike",
                                                                 "pieces 17 and 19 look alike"}));
}

}  // namespace
