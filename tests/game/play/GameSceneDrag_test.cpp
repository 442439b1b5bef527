// Dragging pieces through real touches: where a drop lands, returns to the
// tray or to the old cells, the drag lock, completion and the hand-over.
#include <gtest/gtest.h>

#include <typeinfo>

#include "game/content/LevelManager.h"
#include "game/scenes/HandOver.h"
#include "tests/game/play/GameSceneTest.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Grid type 0 (row 1 shifted right): piece 0 = (0,0) (0,1); piece 1 = (0,2)
// (1,1) (1,2); piece 2 = (1,0) alone.
constexpr const char* kTwoRows = "[[0,0,1],[2,1,1],0]";
// Seven rows of two columns: piece 0 is the left column, piece 1 the right.
constexpr const char* kTwoColumns = "[[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],0]";

class GameSceneDragTest : public GameSceneTest {
  protected:
    void openTwoRows() {
        writePuzzle(1, kTwoRows);
        open(0, 0);
    }
    [[nodiscard]] Vec2 between(GridPos a, GridPos b) const {
        return (cellTarget(a) + cellTarget(b)) * 0.5f;
    }
};

TEST_F(GameSceneDragTest, DropOnItsCellsPlacesThePieceThere) {
    openTwoRows();
    forgetSounds();
    place(0);
    EXPECT_EQ(occupant({0, 0}), 0);
    EXPECT_EQ(occupant({0, 1}), 0);
    EXPECT_EQ(occupant({0, 2}), HEX_TYPE_NONE);
    EXPECT_EQ(countSound("Hex_SlotBlock"), 1u);
    for (const GridPos pos : {GridPos{0, 0}, GridPos{0, 1}}) {
        const Vec2 at = worldCentre(tile(0, pos));
        EXPECT_NEAR(at.x, cellTarget(pos).x, 1e-3);
        EXPECT_NEAR(at.y, cellTarget(pos).y, 1e-3);
    }
    EXPECT_FALSE(game->getIsCompleted());
}

TEST_F(GameSceneDragTest, DropBetweenTwoFreeCellsLandsOnTheOneWhereThePieceFits) {
    openTwoRows();
    place(1);
    // Over (1,0) the second tile would need (1,1), which piece 1 now covers.
    ASSERT_EQ(occupant({1, 0}), HEX_TYPE_NONE);
    dropTileAt(tile(0, {0, 0}), between({0, 0}, {1, 0}));
    EXPECT_EQ(piece(0)->getLastPlacedArea(), PLACED_AREA_BOARD);
    EXPECT_EQ(occupant({0, 0}), 0);
    EXPECT_EQ(occupant({0, 1}), 0);
    EXPECT_EQ(occupant({1, 0}), HEX_TYPE_NONE);
}

TEST_F(GameSceneDragTest, PieceFromTheBoardDroppedOnOccupiedCellsReturnsToItsOldCells) {
    openTwoRows();
    place(0);
    place(2);
    const Vec2 spot = piece(0)->getPosition();
    // Touched high on its right tile, out of reach of the enlarged touch area
    // that one-tile piece 2 keeps on the board.
    Finger finger = grab(tile(0, {0, 1}), {30, 40});
    // Picking it up freed its cells.
    ASSERT_EQ(occupant({0, 0}), HEX_TYPE_NONE);
    ASSERT_EQ(occupant({0, 1}), HEX_TYPE_NONE);
    finger.moveBy(cellTarget({1, 0}) - worldCentre(tile(0, {0, 1})));
    finger.lift();
    advance(0.5f);
    EXPECT_EQ(piece(0)->getLastPlacedArea(), PLACED_AREA_BOARD);
    EXPECT_EQ(piece(0)->getPosition(), spot);
    EXPECT_EQ(occupant({0, 0}), 0);
    EXPECT_EQ(occupant({0, 1}), 0);
    EXPECT_EQ(occupant({1, 0}), 2);
}

TEST_F(GameSceneDragTest, PieceFromTheBoardDroppedBesideTheCellsGoesToTheTrayAndFreesThem) {
    openTwoRows();
    place(0);
    // Inside the board's area, far from every cell.
    dropTileAt(tile(0, {0, 0}), {60, 1000});
    EXPECT_EQ(piece(0)->getLastPlacedArea(), PLACED_AREA_OPTIONS);
    EXPECT_EQ(piece(0)->getPosition(), piece(0)->getOptionsPos());
    EXPECT_EQ(occupant({0, 0}), HEX_TYPE_NONE);
    EXPECT_EQ(occupant({0, 1}), HEX_TYPE_NONE);
}

TEST_F(GameSceneDragTest, DroppingAPieceBackOntoItsOwnCellsIsANormalPlacement) {
    openTwoRows();
    place(0);
    const Vec2 spot = piece(0)->getPosition();
    forgetSounds();
    place(0);
    EXPECT_EQ(piece(0)->getPosition(), spot);
    EXPECT_EQ(occupant({0, 0}), 0);
    EXPECT_EQ(occupant({0, 1}), 0);
    EXPECT_EQ(countSound("Hex_SlotBlock"), 1u);
    EXPECT_EQ(countSound("Hex_DropBlocks"), 0u);
}

TEST_F(GameSceneDragTest, InvalidDropFromTheTrayGoesBackToTheSlot) {
    openTwoRows();
    place(2);
    const Vec2 slot = piece(0)->getOptionsPos();
    forgetSounds();
    dropTileAt(tile(0, {0, 0}), cellTarget({1, 0}));
    EXPECT_EQ(piece(0)->getLastPlacedArea(), PLACED_AREA_OPTIONS);
    EXPECT_EQ(piece(0)->getPosition(), slot);
    EXPECT_FLOAT_EQ(piece(0)->getScale(), piece(0)->getOptionsScale());
    EXPECT_EQ(occupant({1, 0}), 2);
    EXPECT_EQ(occupant({0, 0}), HEX_TYPE_NONE);
    EXPECT_EQ(countSound("Hex_DropBlocks"), 1u);
}

TEST_F(GameSceneDragTest, ADropInsideTheTrayNeverLandsOnTheBoardEvenWhenATileTouchesACell) {
    writePuzzle(1, kTwoColumns);
    open(0, 0);
    place(0);
    const Hex* top = tile(0, {0, 0});
    Finger finger = grab(top);
    // Bring the top tile a little under the lowest cell: the piece's lower part
    // then lies in the tray while the top tile's drop area still touches the cell.
    finger.moveBy(cellTarget({6, 0}) - Vec2(0, 20) - worldCentre(top));
    advance(1.0f / 60);

    const Rect box = piece(0)->getBoundingBox();
    const Rect shrunk(game->getTrayLayer()->convertToWorldSpace(box.origin),
                      engine::Size(box.size.width * 0.7f, box.size.height * 0.7f));
    const Rect tray = game->getTrayLayer()->getBoundingBox();
    ASSERT_EQ(shrunk.unionWithRect(tray), tray);
    const Rect tileBox = top->getBoundingBox();
    const Rect dropRect = GameScene::getResizedHexRect(Rect(
        game->getBoardLayer()->convertToNodeSpace(piece(0)->convertToWorldSpace(tileBox.origin)),
        tileBox.size));
    ASSERT_TRUE(
        GameScene::getResizedHexRect(cell({6, 0})->getBoundingBox()).intersectsRect(dropRect));

    finger.lift();
    advance(0.5f);
    EXPECT_EQ(piece(0)->getLastPlacedArea(), PLACED_AREA_OPTIONS);
    EXPECT_EQ(piece(0)->getPosition(), piece(0)->getOptionsPos());
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(occupant({row, 0}), HEX_TYPE_NONE) << "row " << row;
    }
}

TEST_F(GameSceneDragTest, DragLockRefusesAnotherPieceUntilTheDropHasSettled) {
    openTwoRows();
    dropTileAt(tile(0, {0, 0}), cellTarget({0, 0}), 0.1f);
    EXPECT_TRUE(game->getDragLock());
    forgetSounds();
    Finger early(worldCentre(tile(2, {1, 0})));
    early.lift();
    EXPECT_EQ(countSound("Hex_PickUpBlocks"), 0u);
    advance(0.2f);
    EXPECT_FALSE(game->getDragLock());
    Finger later(worldCentre(tile(2, {1, 0})));
    EXPECT_EQ(countSound("Hex_PickUpBlocks"), 1u);
    EXPECT_TRUE(game->getDragLock());
    later.lift();
}

TEST_F(GameSceneDragTest, CancelledTouchClearsTheDragLockAndSendsThePieceBack) {
    openTwoRows();
    Finger fromTray = grab(tile(0, {0, 0}));
    fromTray.moveBy({40, 200});
    ASSERT_TRUE(game->getDragLock());
    fromTray.cancel();
    EXPECT_FALSE(game->getDragLock());
    advance(0.5f);
    EXPECT_EQ(piece(0)->getPosition(), piece(0)->getOptionsPos());

    place(2);
    const Vec2 spot = piece(2)->getPosition();
    Finger fromBoard = grab(tile(2, {1, 0}));
    fromBoard.moveBy({-100, -300});
    fromBoard.cancel();
    EXPECT_FALSE(game->getDragLock());
    advance(0.5f);
    EXPECT_EQ(piece(2)->getPosition(), spot);
    EXPECT_EQ(occupant({1, 0}), 2);
}

// The cells freed by one pick-up are not those of the next: a piece dropped on
// occupied cells goes back to its own old cells only.
TEST_F(GameSceneDragTest, EachPickUpFreesOnlyThatPiecesCells) {
    openTwoRows();
    place(0);
    place(1);
    // Piece 0 from the board to beside the cells: its cells stay free.
    dropTileAt(tile(0, {0, 0}), {60, 1000});
    ASSERT_EQ(piece(0)->getLastPlacedArea(), PLACED_AREA_OPTIONS);
    ASSERT_EQ(occupant({0, 0}), HEX_TYPE_NONE);
    // Piece 1 from the board onto its own occupied neighbours fails and goes home.
    place(2);
    dropTileAt(tile(1, {0, 2}), cellTarget({1, 0}));
    EXPECT_EQ(piece(1)->getLastPlacedArea(), PLACED_AREA_BOARD);
    EXPECT_EQ(occupant({0, 2}), 1);
    EXPECT_EQ(occupant({1, 1}), 1);
    EXPECT_EQ(occupant({1, 2}), 1);
    EXPECT_EQ(occupant({0, 0}), HEX_TYPE_NONE);
    EXPECT_EQ(occupant({0, 1}), HEX_TYPE_NONE);
    EXPECT_EQ(occupant({1, 0}), 2);
}

// A piece of two rows dropped one row below its solution keeps its shape on
// screen: the lower tile lands half a cell to the side the grid shifts, on the
// cell the translation rule names, whichever rows the grid type shifts.
struct OddRowDrop {
    int gridType;
    GridPos secondCell;  // where tile (1, 0) lands when tile (0, 0) comes to (1, 1)
    float sideways;      // the lower tile's offset from the upper, in cell half-widths
};

class OddRowDropTest : public GameSceneTest, public ::testing::WithParamInterface<OddRowDrop> {};

TEST_P(OddRowDropTest, KeepsThePiecesShape) {
    const OddRowDrop drop = GetParam();
    // Piece 0: (0, 0) over (1, 0); piece 1 fills the rest of three rows of three.
    writePuzzle(1, "[[0,1,1],[0,1,1],[1,1,1]," + std::to_string(drop.gridType) + "]");
    open(0, 0);
    const Vec2 upperBefore = worldCentre(tile(0, {0, 0}));
    const Vec2 lowerBefore = worldCentre(tile(0, {1, 0}));
    const Vec2 traySideways = lowerBefore - upperBefore;
    dropTileAt(tile(0, {0, 0}), cellTarget({1, 1}));
    ASSERT_EQ(piece(0)->getLastPlacedArea(), PLACED_AREA_BOARD);
    EXPECT_EQ(occupant({1, 1}), 0);
    EXPECT_EQ(occupant(drop.secondCell), 0);
    const float s = game->getBoardScale();
    const Vec2 upper = worldCentre(tile(0, {0, 0}));
    const Vec2 lower = worldCentre(tile(0, {1, 0}));
    EXPECT_NEAR(upper.x, cellTarget({1, 1}).x, 0.5f);
    EXPECT_NEAR(lower.x, cellTarget(drop.secondCell).x, 0.5f);
    EXPECT_NEAR(lower.x - upper.x, drop.sideways * BoardLayout::kHalfShift * s, 0.5f);
    EXPECT_NEAR(lower.y - upper.y, -BoardLayout::kPitchY * s, 0.5f);
    // The same side as in the tray.
    EXPECT_GT((lower.x - upper.x) * traySideways.x, 0);
}

INSTANTIATE_TEST_SUITE_P(GridTypes, OddRowDropTest,
                         ::testing::Values(OddRowDrop{0, {2, 2}, 1}, OddRowDrop{1, {2, 0}, -1}));

TEST_F(GameSceneDragTest, CoveringTheLastFreeCellCompletesThePuzzleAndTracksIt) {
    openTwoRows();
    place(0);
    place(1);
    EXPECT_FALSE(game->getIsCompleted());
    EXPECT_TRUE(javaCalls("trackEvent").empty());
    place(2, 0);
    EXPECT_TRUE(game->getIsCompleted());
    EXPECT_EQ(javaCalls("trackEvent"),
              (std::vector<std::string>{"puzzle_complete", "Stage Completed"}));
    const auto calls = driver->javaBridge().callsTo("trackEvent");
    EXPECT_EQ(calls[0].args[2].asInt(), 1);
    EXPECT_EQ(calls[1].args[2].asInt(), 2);
}

// What the delayed exit loads next, told apart by class and name.
void expectScreen(const engine::Scene* running, const engine::RefPtr<engine::Scene>& expected) {
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(typeid(*running), typeid(*expected));
    EXPECT_EQ(running->getName(), expected->getName());
}

struct ExitRule {
    const char* name;
    int frontierStage;  // of level 0
    int solvedStage;    // of level 0
    int levelAfter;
    int stageAfter;
    bool levelComplete;
};

class DelayedExitTest : public GameSceneTest, public ::testing::WithParamInterface<ExitRule> {};

TEST_P(DelayedExitTest, SolvedStageAdvancesTheProgressAsTheRulesSay) {
    const ExitRule rule = GetParam();
    LevelManager* levels = LevelManager::getInstance();
    const int stages = levels->getTotalStagesCount(0);
    const int frontier = rule.frontierStage < 0 ? stages - 1 : rule.frontierStage;
    const int solved = rule.solvedStage < 0 ? stages - 1 : rule.solvedStage;
    levels->setLastUnlockedStage(frontier);
    writePuzzle(solved + 1, "[[0,0],0]");
    open(0, solved);
    place(0, 0);
    ASSERT_TRUE(game->getIsCompleted());
    // The exit waits 0.3 s for the slot animation when no reward flies.
    advance(0.25f);
    EXPECT_EQ(runningScene(), game);
    advance(1.0f);
    EXPECT_EQ(levels->getLastUnlockedLevel(), rule.levelAfter);
    EXPECT_EQ(levels->getLastUnlockedStage(), rule.stageAfter);
    EXPECT_EQ(levels->getShowLevelCompleteAnim(), rule.levelComplete);
    const std::vector<std::string> events = javaCalls("trackEvent");
    const bool levelTracked = std::count(events.begin(), events.end(), "Level Completed") == 1 &&
                              std::count(events.begin(), events.end(), "Level 1 Completed") == 1;
    EXPECT_EQ(levelTracked, rule.levelComplete);
    GameConfig config;
    config.stage = solved;
    expectScreen(runningScene(), rule.levelComplete ? createLevelCompleteScreen(0)
                                                    : createStageCompleteScreen(config));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DelayedExitTest,
    ::testing::Values(ExitRule{"FrontierStageUnlocksTheNext", 0, 0, 0, 1, false},
                      ExitRule{"LastStageOfTheLevelUnlocksTheNextLevel", -1, -1, 1, 0, true},
                      ExitRule{"ReplayedStageChangesNothing", 3, 1, 0, 3, false},
                      ExitRule{"ReplayedLastStageChangesNothing", 3, -1, 0, 3, false}),
    [](const ::testing::TestParamInfo<ExitRule>& rule) { return std::string(rule.param.name); });

// Back once the puzzle is solved: the next screen is on its way and is not
// replaced, whether back comes by key, by the top bar's button, or from a
// single press still pending when the last piece lands.
enum class BackWay { KeyAtOnce, TopBarButtonAtOnce, KeyPendingAtTheDrop };

class BackAfterSolvingTest : public GameSceneTest, public ::testing::WithParamInterface<BackWay> {};

TEST_P(BackAfterSolvingTest, StageCompleteScreenStillShows) {
    writePuzzle(1, "[[0,0],0]");
    open(0, 0);
    if (GetParam() == BackWay::KeyPendingAtTheDrop) {
        driver->pressBack();
        advance(0.1f);
    }
    place(0, 0);
    ASSERT_TRUE(game->getIsCompleted());
    if (GetParam() == BackWay::KeyAtOnce) {
        driver->pressBack();
    } else if (GetParam() == BackWay::TopBarButtonAtOnce) {
        ASSERT_TRUE(driver->tap("back"));
    }
    advance(1.5f);
    GameConfig config;
    expectScreen(runningScene(), createStageCompleteScreen(config));
    EXPECT_EQ(countSound("Hex_Click"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, BackAfterSolvingTest,
                         ::testing::Values(BackWay::KeyAtOnce, BackWay::TopBarButtonAtOnce,
                                           BackWay::KeyPendingAtTheDrop));

// Quitting before the next screen opens (the 0.3 s slot wait, or the bee
// flights of a bee-coin stage) keeps the solved stage and the coins paid.
class QuitAfterSolvingTest : public GameSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuitAfterSolvingTest, RestartFindsTheNextStageCurrent) {
    const int stage = GetParam();
    LevelManager* levels = LevelManager::getInstance();
    levels->setLastUnlockedStage(stage);
    const bool beeCoins = levels->isStageContainsBeeCoins(0, stage);
    ASSERT_EQ(beeCoins, stage == 4);
    writePuzzle(stage + 1, "[[0,0],0]");
    open(0, stage);
    const int coinsBefore = GameManager::getInstance()->getCoins();
    place(0, 0);
    ASSERT_TRUE(game->getIsCompleted());
    driver->restart();
    levels = LevelManager::getInstance();
    EXPECT_EQ(levels->getLastUnlockedLevel(), 0);
    EXPECT_EQ(levels->getLastUnlockedStage(), stage + 1);
    EXPECT_EQ(levels->getCurStageBeeCoinsAllocated(), 0);
    EXPECT_EQ(levels->getCurStageBeeCoinsRewarded(), 0);
    // Both cells of the board carried a coin on the bee-coin stage.
    EXPECT_EQ(GameManager::getInstance()->getCoins(), coinsBefore + (beeCoins ? 2 : 0));
}

// Stage index 4 carries bee coins under the default schedule.
INSTANTIATE_TEST_SUITE_P(Stages, QuitAfterSolvingTest, ::testing::Values(0, 4));

}  // namespace
