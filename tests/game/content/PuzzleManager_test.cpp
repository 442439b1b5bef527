/*
 * Checks how PuzzleManager reads a puzzle file: an array of rows, each an array of integers,
 * followed by an integer grid type. A good file replaces the rows, size and grid type. A malformed
 * one makes parsePuzzle return false, adds a message box and empties the rows, but the size and
 * grid type stay as the last good file left them. The tests write their text to one fixture path
 * and parse it through the same singleton, so successive reads show what carries over.
 */
#include "game/content/PuzzleManager.h"

#include "game/content/ContentLimits.h"
#include "tests/game/ServiceTest.h"

namespace {

using Rows = PuzzleManager::Rows;

class PuzzleManagerTest : public ServiceTest {
  protected:
    bool read(const std::string& content) {
        writeFixture("puzzleFiles/set/900.json", content);
        return PuzzleManager::getInstance()->parsePuzzle("puzzleFiles/set/900.json");
    }
    void SetUp() override {
        // An override replaces the base set-up unless it calls it, and the services should be
        // ready before the singleton is requested.
        ServiceTest::SetUp();
        puzzles = PuzzleManager::getInstance();
    }
    PuzzleManager* puzzles = nullptr;
};

TEST_F(PuzzleManagerTest, ReadsRowsSizeAndGridType) {
    ASSERT_TRUE(read("[[-1, 0, 0, -1], [1, 1, 0, 2], [1, 22, 2, 2], 0]"));
    // The pair is rows, then columns; the trailing 0 is the grid type and not a fourth row.
    EXPECT_EQ(puzzles->getGridSize(), std::make_pair(3, 4));
    EXPECT_EQ(puzzles->getGridType(), 0);
    EXPECT_EQ(puzzles->getStageData(), (Rows{{-1, 0, 0, -1}, {1, 1, 0, 2}, {1, 22, 2, 2}}));
    EXPECT_TRUE(platform->messageBoxes().empty());
}

TEST_F(PuzzleManagerTest, OneRowFile) {
    ASSERT_TRUE(read("[[0, 0, 1], 1]"));
    EXPECT_EQ(puzzles->getGridSize(), std::make_pair(1, 3));
    EXPECT_EQ(puzzles->getGridType(), 1);
}

TEST_F(PuzzleManagerTest, ASecondReadReplacesTheFirstRows) {
    ASSERT_TRUE(read("[[0, 0], [1, 1], 0]"));
    ASSERT_TRUE(read("[[2, 2, 2], 1]"));
    EXPECT_EQ(puzzles->getStageData(), (Rows{{2, 2, 2}}));
}

TEST_F(PuzzleManagerTest, LongerRowsAreKeptAndTheColumnsComeFromTheFirst) {
    ASSERT_TRUE(read("[[0, 0], [1, 1, 1], 0]"));
    // The third cell of the second row does not widen the board to (2, 3). A row shorter than the
    // first is an error instead.
    EXPECT_EQ(puzzles->getGridSize(), std::make_pair(2, 2));
}

TEST_F(PuzzleManagerTest, AMissingFileIsReported) {
    EXPECT_FALSE(puzzles->parsePuzzle("puzzleFiles/set/99999.json"));
    // Stops the test before [0] could index an empty list.
    ASSERT_EQ(platform->messageBoxes().size(), 1u);
    EXPECT_EQ(platform->messageBoxes()[0].message, "Puzzle Data: json not exist");
    EXPECT_EQ(platform->messageBoxes()[0].title, "Error!");
}

TEST_F(PuzzleManagerTest, FilesOutsideTheFormatAreReportedAndKeepTheOldSize) {
    const char* broken[] = {
        "[[0, 0], [1, 1], 0",      // not JSON
        "[0]",                     // no row
        "[[0, 0]]",                // no grid type
        "{\"rows\": []}",          // root not an array
        "[[0, 0], 7, 0]",          // row not an array
        "[[0, 0, 0], [1, 1], 0]",  // row shorter than the first
        "[[0, 1.5], 0]",           // value not an integer
        "[[0, \"a\"], 0]",
        "[[0, 0], \"1\"]",  // grid type not an integer
    };
    // None of the broken texts describes a 3 × 2 board of type 1, so a value leaking from one of
    // them would show.
    ASSERT_TRUE(read("[[0, 0], [1, 1], [2, 2], 1]"));
    for (const char* content : broken) {
        EXPECT_FALSE(read(content)) << content;
        // In the first pass this proves that the rows of the good board are dropped, not kept like
        // its size.
        EXPECT_TRUE(puzzles->getStageData().empty()) << content;
        EXPECT_EQ(puzzles->getGridSize(), std::make_pair(3, 2)) << content;
        EXPECT_EQ(puzzles->getGridType(), 1) << content;
        ASSERT_FALSE(platform->messageBoxes().empty());
        EXPECT_EQ(platform->messageBoxes().back().message, "Puzzle Data: incorrect data format")
            << content;
    }
}

// A rows × columns board whose cells take `pieces` piece types in turn, with
// grid type 0; `lastRowLength` other than 0 gives the last row that many cells.
std::string boardText(int rows, int columns, int pieces, int lastRowLength = 0) {
    std::string text = "[";
    int cell = 0;
    for (int r = 0; r < rows; ++r) {
        text += "[";
        // boardText(2, 2, 1, 5) gives "[[0,0],[0,0,0,0,0],0]": only the last row changes its
        // length.
        const int length = r == rows - 1 && lastRowLength > 0 ? lastRowLength : columns;
        for (int c = 0; c < length; ++c) {
            // The count runs on from row to row, so a board needs at least `pieces` cells to hold
            // every type. With 24 pieces the numbers are 0 to 21, 23 and 24.
            const int piece = cell++ % pieces;
            // 22 is the blocked tile, not a piece.
            text += (c ? "," : "") + std::to_string(piece < 22 ? piece : piece + 1);
        }
        text += "],";
    }
    // Each row has already left a comma behind it, so the grid type follows directly.
    return text + "0]";
}

// The limits themselves are allowed: the largest board reaches all three at once. The column limit
// also covers later rows, although the board's width comes from the first.
TEST_F(PuzzleManagerTest, ABoardOverTheContentLimitsIsMalformed) {
    const struct {
        const char* name;
        std::string content;
        bool accepted;
    } cases[] = {
        {"largest", boardText(kMaxGridRows, kMaxGridColumns, kMaxPiecesPerPuzzle), true},
        {"a row too many", boardText(kMaxGridRows + 1, 2, 1), false},
        {"a column too many", boardText(2, kMaxGridColumns + 1, 1), false},
        {"a later row too long", boardText(2, 2, 1, kMaxGridColumns + 1), false},
        {"a piece too many", boardText(kMaxGridRows, kMaxGridColumns, kMaxPiecesPerPuzzle + 1),
         false},
        // Once froze the game for good.
        {"1000 x 1000", boardText(1000, 1000, 7), false},
    };
    for (const auto& c : cases) {
        const size_t messagesBefore = platform->messageBoxes().size();
        EXPECT_EQ(read(c.content), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(puzzles->getGridSize(), std::make_pair(kMaxGridRows, kMaxGridColumns));
            EXPECT_EQ(platform->messageBoxes().size(), messagesBefore);
        } else {
            EXPECT_TRUE(puzzles->getStageData().empty()) << c.name;
            ASSERT_EQ(platform->messageBoxes().size(), messagesBefore + 1) << c.name;
            EXPECT_EQ(platform->messageBoxes().back().message,
                      "Puzzle Data: incorrect data format");
        }
    }
}

TEST_F(PuzzleManagerTest, BlockedCellsAndHolesAreNotPieces) {
    // A first row of holes and blocked cells, then the largest piece count.
    std::string text = "[[";
    // Even columns get a hole and odd ones a blocked cell: -1,22,-1 and so on.
    for (int c = 0; c < kMaxGridColumns; ++c) {
        text += std::string(c ? "," : "") + (c % 2 ? "22" : "-1");
    }
    // substr(1) drops the bracket that "[[" has already opened. The added row brings the board to
    // exactly kMaxGridRows, and counting -1 or 22 as a piece would put it over
    // kMaxPiecesPerPuzzle.
    text += "]," + boardText(kMaxGridRows - 1, kMaxGridColumns, kMaxPiecesPerPuzzle).substr(1);
    EXPECT_TRUE(read(text));
}

}  // namespace
