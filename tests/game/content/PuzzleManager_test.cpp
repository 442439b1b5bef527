#include "game/content/PuzzleManager.h"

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
        ServiceTest::SetUp();
        puzzles = PuzzleManager::getInstance();
    }
    PuzzleManager* puzzles = nullptr;
};

TEST_F(PuzzleManagerTest, ReadsRowsSizeAndGridType) {
    ASSERT_TRUE(read("[[-1, 0, 0, -1], [1, 1, 0, 2], [1, 22, 2, 2], 0]"));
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
    EXPECT_EQ(puzzles->getGridSize(), std::make_pair(2, 2));
}

TEST_F(PuzzleManagerTest, AMissingFileIsReported) {
    EXPECT_FALSE(puzzles->parsePuzzle("puzzleFiles/set/99999.json"));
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
    ASSERT_TRUE(read("[[0, 0], [1, 1], [2, 2], 1]"));
    for (const char* content : broken) {
        EXPECT_FALSE(read(content)) << content;
        EXPECT_TRUE(puzzles->getStageData().empty()) << content;
        EXPECT_EQ(puzzles->getGridSize(), std::make_pair(3, 2)) << content;
        EXPECT_EQ(puzzles->getGridType(), 1) << content;
        ASSERT_FALSE(platform->messageBoxes().empty());
        EXPECT_EQ(platform->messageBoxes().back().message, "Puzzle Data: incorrect data format")
            << content;
    }
}

}  // namespace
