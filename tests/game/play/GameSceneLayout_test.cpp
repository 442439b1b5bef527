// Set-up of the game scene: board size and scale, tray, hint button, pieces,
// the decoy of harder stages, and what leaving the scene asks of the ad layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/content/LevelManager.h"
#include "game/services/LocalizationManager.h"
#include "game/ui/CLabel.h"
#include "tests/game/play/GameSceneTest.h"

namespace {

using engine::Vec2;

// 7 × 7 positions, nearly all blocked: two 2-tile pieces and a 1-tile piece.
constexpr const char* kSevenBySeven =
    "[[0,0,1,1,2,22,22],[22,22,22,22,22,22,22],[22,22,22,22,22,22,22],[22,22,22,22,22,22,22],"
    "[22,22,22,22,22,22,22],[22,22,22,22,22,22,22],[22,22,22,22,22,22,22],0]";
// Two full rows of nine columns, six pieces of three tiles each: wide but low, so the width limits
// the scale.
constexpr const char* kNineColumns = "[[0,0,0,1,1,1,2,2,2],[3,3,3,4,4,4,5,5,5],0]";
// Pieces of 3, 2 and 3 tiles over three rows of grid type 1.
constexpr const char* kThreePieces = "[[0,0,1],[0,2,1],[2,2,22],1]";

class GameSceneLayoutTest : public GameSceneTest {};

TEST_F(GameSceneLayoutTest, SevenBySevenBoardOn800x1280FitsTheAvailableHeight) {
    writePuzzle(1, kSevenBySeven);
    open(0, 0);
    // 361 is the height available for the board and 572 the height of a seven-row grid: 104 for
    // one row plus 6 × 78. The grid's width, 7 × 90 + 45 = 675, is below 760 and sets no limit.
    const float s = 361.0f / 572.0f;
    EXPECT_FLOAT_EQ(game->getTopBarHeight(), 175);
    EXPECT_NEAR(game->getBoardScale(), s, 1e-6);
    const engine::LayerColor* board = game->getBoardLayer();
    // The size is in unscaled units, with the available width of 760 but the grid's height of 572.
    // Scaled by s, that height becomes 361 on screen.
    EXPECT_EQ(board->getContentSize(), engine::Size(760, 572));
    EXPECT_NEAR(board->getBoundingBox().getMinY(), 704, 1e-3);
    // The bar takes 175 of 1280, leaving 1105; the board's top edge lies 40 below that, at 1065,
    // and its bottom edge 361 lower, at 704.
    EXPECT_NEAR(board->getBoundingBox().getMaxY(), 1065, 1e-3);
    EXPECT_EQ(game->getGameConfig().gridRows, 7);
    EXPECT_EQ(game->getGameConfig().gridColumns, 7);
    EXPECT_EQ(game->getCells().size(), 49u);

    const engine::LayerColor* tray = game->getTrayLayer();
    // The tray stands on 120 and ends 40 below the board: 704 - 120 - 40 = 544.
    EXPECT_NEAR(tray->getContentSize().height, 704 - 120 - 40, 1e-3);
    EXPECT_FLOAT_EQ(tray->getContentSize().width, 760);
    EXPECT_EQ(tray->getPosition(), Vec2(400, 120));
    // The anchor is the middle of the bottom edge, so the position (400, 120) is where the tray
    // stands, not its centre.
    EXPECT_EQ(tray->getAnchorPoint(), Vec2(0.5f, 0));

    for (const auto& [type, layer] : game->getPieces()) {
        // Pieces in the tray are drawn at 0.85 of the board's scale, here about 0.536, and keep
        // the board's own scale beside it for the time they lie on the board.
        EXPECT_NEAR(layer->getOptionsScale(), 0.85f * s, 1e-6) << "piece " << type;
        EXPECT_FLOAT_EQ(layer->getScale(), layer->getOptionsScale());
        EXPECT_EQ(layer->getOptionsPos(), layer->getPosition());
        EXPECT_FLOAT_EQ(layer->getBoardScale(), game->getBoardScale());
    }
}

// The 7 x 7 board on other shapes: the visible height sets the available
// height and the scale, the tall bars of types 4 and 5 take 13 % of it, and on
// type 5 the board moves down by a third of the top bar.
struct BoardPlace {
    engine::Size window;
    float centreY;
    float scale;
};

class BoardPlaceTest : public GameSceneTest, public ::testing::WithParamInterface<BoardPlace> {};

// The screen is 800 units wide for each window, so the window's shape sets the visible height. The
// 1080 × 2160 case: 1600 - 208 - 40 = 1352 is the board's top edge, and half of 472 lower lies the
// centre, 1116. On type 5 the shift comes off as well: 225.33 × 0.33 = 74.36.
TEST_P(BoardPlaceTest, BoardSitsWhereTheScreenShapeSays) {
    const BoardPlace place = GetParam();
    // Starts again with the window of this case; the puzzle and the scene must come after it, as
    // the layout depends on the window.
    start(place.window);
    GameManager::getInstance()->setTutorialCompleted();
    writePuzzle(1, kSevenBySeven);
    open(0, 0);
    EXPECT_NEAR(game->getBoardScale(), place.scale, 1e-4);
    EXPECT_NEAR(game->getBoardLayer()->getPosition().y, place.centreY, 0.05);
    EXPECT_FLOAT_EQ(game->getBoardLayer()->getPosition().x, 400);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BoardPlaceTest,
    ::testing::Values(
        // Type 2: avail 361 of 572.
        BoardPlace{{800, 1280}, 884.5f, 361.0f / 572},
        // Type 4 (2160 / 1080 = 2.0): visible 1600, bar 208, avail 472; no shift.
        BoardPlace{{1080, 2160}, 1116.0f, 472.0f / 572},
        // Type 5: visible 1733.33, bar 225.33, avail 514.67, shifted by 74.36.
        BoardPlace{{1080, 2340}, 1136.31f, 514.6667f / 572},
        // Type 5: visible 1777.78, bar 231.11, avail 528.89, shifted by 76.27.
        BoardPlace{{1440, 3200}, 1165.95f, 528.8889f / 572}));

TEST_F(GameSceneLayoutTest, BlockedTilesCoverTheirCellsForGood) {
    writePuzzle(1, kSevenBySeven);
    open(0, 0);
    EXPECT_EQ(occupant({3, 3}), HEX_TYPE_BLOCKED);
    EXPECT_EQ(occupant({0, 0}), HEX_TYPE_NONE);
    int blockedTiles = 0;
    for (const auto& child : game->getBoardLayer()->getChildren()) {
        // The board has other children than tiles, so the cast picks out the tiles and the type
        // then picks the blocked ones.
        const auto* blocked = dynamic_cast<const Hex*>(child.get());
        if (blocked != nullptr && blocked->getType() == HEX_TYPE_BLOCKED) {
            ++blockedTiles;
            EXPECT_EQ(blocked->getLocalZOrder(), 2);
            EXPECT_TRUE(blocked->getChildByName("outline")->isVisible());
        }
    }
    // 49 positions less the 5 tiles of the three pieces. Blocked tiles belong to no piece, so they
    // add neither a tray piece nor a hint layer.
    EXPECT_EQ(blockedTiles, 44);
    EXPECT_EQ(game->getPieces().size(), 3u);
    EXPECT_EQ(game->getHintLayers().size(), 3u);
}

TEST_F(GameSceneLayoutTest, NineColumnsNarrowTheBoardToTheTrayWidth) {
    writePuzzle(1, kNineColumns);
    open(0, 0);
    // gridW = 9 × 90 + 45 = 855 > 760; the grid is low enough for its height.
    EXPECT_NEAR(game->getBoardScale(), 760.0f / 855.0f, 1e-6);
    // Here the grid's width exceeds 760 and sets the content width, while its height of 182 is
    // below the available 361, which then sets the content height. In the seven-row test it is the
    // other way round.
    EXPECT_EQ(game->getBoardLayer()->getContentSize(), engine::Size(855, 361));
    EXPECT_NEAR(game->getBoardLayer()->getBoundingBox().size.width, 760, 1e-3);
}

TEST_F(GameSceneLayoutTest, HintButtonSitsInTheTrayWithItsCostAndNoPieceCoversIt) {
    writePuzzle(1, kSevenBySeven);
    open(0, 0);
    const engine::Node* hint = game->getTrayLayer()->getChildByName("hint");
    ASSERT_NE(hint, nullptr);
    const engine::Size tray = game->getTrayLayer()->getContentSize();
    // The place is a share of the tray's size: 0.88 × 760 = 668.8 across and 0.1 × 544 = 54.4 up.
    EXPECT_NEAR(hint->getPosition().x, tray.width * 0.88f, 1e-3);
    EXPECT_NEAR(hint->getPosition().y, tray.height * 0.1f, 1e-3);
    EXPECT_EQ(hint->getLocalZOrder(), 1);
    bool costShown = false;
    for (const auto& child : hint->getChildren()) {
        for (const auto& grandChild : child->getChildren()) {
            const auto* label = dynamic_cast<const CLabel*>(grandChild.get());
            costShown = costShown || (label != nullptr && label->getString() == "5");
        }
    }
    EXPECT_TRUE(costShown);
    // Pieces and button share the tray as parent, so their bounding boxes can be compared
    // directly.
    for (const auto& [type, layer] : game->getPieces()) {
        EXPECT_FALSE(layer->getBoundingBox().intersectsRect(hint->getBoundingBox()))
            << "piece " << type;
    }
}

TEST_F(GameSceneLayoutTest, OneTilePieceGetsAnInvisibleLargerTouchTile) {
    writePuzzle(1, kSevenBySeven);
    open(0, 0);
    const OptionLayer* single = piece(2);
    ASSERT_EQ(single->getVtrHex().size(), 1u);
    const Hex* touchTile = nullptr;
    for (const auto& child : single->getChildren()) {
        // The touch tile is a child of the piece but not in its tile list, so code that walks the
        // list to place or count tiles doesn't meet it.
        if (child != single->getVtrHex().front()) {
            touchTile = dynamic_cast<const Hex*>(child.get());
        }
    }
    ASSERT_NE(touchTile, nullptr);
    EXPECT_EQ(touchTile->getOpacity(), 0);
    // The 800 × 1280 screen is of height type 2, below 3.
    EXPECT_FLOAT_EQ(touchTile->getScale(), 2.0f);
    EXPECT_EQ(touchTile->getPosition(),
              Vec2(single->getContentSize().width / 2, single->getContentSize().height / 2));

    // Touching the edge of the enlarged area picks the piece up.
    const Vec2 edge = touchTile->convertToWorldSpace({4, touchTile->getContentSize().height / 2});
    // The point lies outside the visible tile, so the pick-up below can be due only to the
    // enlarged one.
    EXPECT_FALSE(single->getVtrHex().front()->getBoundingBox().containsPoint(
        single->convertToNodeSpace(edge)));
    Finger finger(edge);
    EXPECT_TRUE(game->getDragLock());
    finger.lift();
}

TEST_F(GameSceneLayoutTest, TitleShowsLevelAndStageOneBased) {
    // Level 2, stage 4 is global stage 12 + 13 + 5 = 30 of the campaign's list.
    writePuzzle(30, kThreePieces);
    open(2, 4);
    // Both indices are zero-based, so open(2, 4) is shown as 3 - 5.
    const std::string expected =
        LocalizationManager::create()->getLocalizedString("kLevel", false) + " 3 - 5";
    bool found = false;
    for (const auto& child : game->getNavBar()->getChildren()) {
        for (const auto& grandChild : child->getChildren()) {
            const auto* label = dynamic_cast<const CLabel*>(grandChild.get());
            found = found || (label != nullptr && label->getString() == expected);
        }
    }
    EXPECT_TRUE(found) << expected;
}

TEST_F(GameSceneLayoutTest, MissingPuzzleLeavesTheTopBarOnly) {
    // A stage far past the campaign's end names a puzzle that does not exist.
    open(0, 99999);
    // Without a puzzle there is no board, so code using getBoardLayer() must allow for null. The
    // back button is still there as a way out.
    EXPECT_EQ(game->getBoardLayer(), nullptr);
    EXPECT_TRUE(game->getPieces().empty());
    EXPECT_EQ(driver->find("hint"), nullptr);
    EXPECT_NE(driver->find("back"), nullptr);
    // Asserted rather than expected, because back() on an empty list is undefined.
    ASSERT_FALSE(driver->platform().messageBoxes().empty());
    EXPECT_EQ(driver->platform().messageBoxes().back().title, "Error!");
}

// The types in play, the type of the piece to copy, and the type the decoy should get.
struct DecoyCase {
    std::set<int> pieces;
    int first;
    int decoy;
};

// Needs no scene: the choice is a static function of the first type and the map of pieces.
class DecoyTypeTest : public ::testing::TestWithParam<DecoyCase> {};

// The search goes upwards from the first type and wraps after 19. From 19 with 18, 19 and 0 taken,
// it passes 0 and gives 1. A first type outside 0 to 19 does not wrap by remainder: 25 gives 1,
// not 6.
TEST_P(DecoyTypeTest, IsTheFirstFreeTypeAfterTheFirstPiece) {
    const DecoyCase decoy = GetParam();
    std::unordered_map<int, engine::RefPtr<OptionLayer>> pieces;
    for (const int type : decoy.pieces) {
        pieces[type] = OptionLayer::create(type, 1, 1);
    }
    EXPECT_EQ(GameScene::decoyPieceType(decoy.first, pieces), decoy.decoy);
}

INSTANTIATE_TEST_SUITE_P(Types, DecoyTypeTest,
                         ::testing::Values(DecoyCase{{0, 1, 2}, 0, 3},
                                           DecoyCase{{18, 19, 0}, 19, 1},
                                           DecoyCase{{18, 19, 0}, 18, 1}, DecoyCase{{5, 7}, 5, 6},
                                           DecoyCase{{25, 0}, 25, 1},
                                           // Every colour taken: there is no type for a decoy.
                                           DecoyCase{{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                      10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
                                                     4,
                                                     HEX_TYPE_NONE}));

TEST_F(GameSceneLayoutTest, HarderStageAddsADecoyCopyOfTheFirstPieceWithOneTileMore) {
    writePuzzle(1, kThreePieces);
    // The string "1" covers the stage that open(0, 0) opens, so this must be set before the scene
    // is built.
    LevelManager::getInstance()->setIncreaseDifficultyStages("1");
    open(0, 0);
    ASSERT_EQ(game->getPieces().size(), 4u);
    std::unordered_map<int, engine::RefPtr<OptionLayer>> puzzlePieces;
    const OptionLayer* decoy = nullptr;
    for (const auto& [type, layer] : game->getPieces()) {
        // A decoy is no part of the solution and has no hint layer, which is what tells it from
        // the puzzle's pieces.
        if (!game->getHintLayers().contains(type)) {
            decoy = layer.get();
        } else {
            puzzlePieces[type] = layer;
        }
    }
    ASSERT_NE(decoy, nullptr);
    const std::vector<engine::RefPtr<Hex>> tiles = decoy->getVtrHex();
    // The copied piece is the one whose solution positions the decoy repeats.
    const OptionLayer* model = nullptr;
    // Which piece is copied is not fixed, so the test looks for it: one tile fewer than the decoy,
    // and the same grid positions in the same order.
    for (const auto& [type, layer] : puzzlePieces) {
        const std::vector<engine::RefPtr<Hex>> own = layer->getVtrHex();
        if (own.size() + 1 == tiles.size() &&
            std::equal(own.begin(), own.end(), tiles.begin(), [](const auto& a, const auto& b) {
                return a->getGridPos() == b->getGridPos();
            })) {
            model = layer.get();
        }
    }
    ASSERT_NE(model, nullptr);
    // The map passed in leaves the decoy out; with it, the decoy's own type would count as taken
    // and the search would go past it.
    EXPECT_EQ(decoy->getHexType(), GameScene::decoyPieceType(model->getHexType(), puzzlePieces));
    for (const auto& tile : tiles) {
        EXPECT_EQ(tile->getType(), decoy->getHexType());
    }

    // The extra tile goes one column past the largest column seen while walking
    // down the rows, beside the tile that set it (for piece 0 that is (0, 1),
    // though the extra tile's row is 1).
    struct Extra {
        GridPos pos;
        size_t besideTile;
    };
    // When two tiles share the largest column, the later one counts. Piece 1 has (0,2) and (1,2),
    // so the extra tile goes beside index 1, at (1,3). Piece 2 has (1,1), (2,0) and (2,1), so it
    // goes beside index 2, at (2,2).
    const std::unordered_map<int, Extra> extras{
        {0, {{1, 2}, 1}}, {1, {{1, 3}, 1}}, {2, {{2, 2}, 2}}};
    const Extra expected = extras.at(model->getHexType());
    EXPECT_EQ(tiles.back()->getGridPos(), expected.pos);
    // One cell width to the right, with no change in height.
    EXPECT_EQ(tiles.back()->getPosition() - tiles[expected.besideTile]->getPosition(), Vec2(90, 0));
}

TEST_F(GameSceneLayoutTest, HarderStageWithEveryColourTakenHasNoDecoy) {
    writePuzzle(1, "[[0,1,2,3,4,5,6,7,8,9],[10,11,12,13,14,15,16,17,18,19],0]");
    LevelManager::getInstance()->setIncreaseDifficultyStages("1");
    open(0, 0);
    // The twenty pieces use up types 0 to 19, so no type is left for a decoy and the count stays
    // at 20.
    EXPECT_EQ(game->getPieces().size(), 20u);
}

TEST_F(GameSceneLayoutTest, BoardWithoutPiecesStillOpensWithAnEmptyTray) {
    writePuzzle(1, "[[22,22],[22,-1],0]");
    open(0, 0);
    // The -1 position gets no cell at all, while the three blocked positions do: 4 - 1 = 3.
    EXPECT_EQ(game->getCells().size(), 3u);
    EXPECT_TRUE(game->getPieces().empty());
    EXPECT_NE(driver->find("hint"), nullptr);
}

struct ExitCase {
    int mode;
    int level;
    int stage;
    bool ad;
};

class ExitAdTest : public GameSceneTest, public ::testing::WithParamInterface<ExitCase> {};

// Stage indices start at 0, so index 4 is the fifth stage and asks for nothing, while index 5 is
// the sixth and does. The first stage of level 1 and a challenge stage ask too, although their
// index is 0.
TEST_P(ExitAdTest, LeavingAnUnsolvedPuzzleAsksForAFullScreenAdFromTheSixthStageOn) {
    const ExitCase exit = GetParam();
    GameConfig config;
    config.mode = exit.mode;
    config.level = exit.level;
    config.stage = exit.stage;
    open(config);
    // Nothing may be asked for while the scene opens, so the request found later stems from
    // leaving.
    EXPECT_TRUE(javaCalls("showFullscreenAd").empty());
    leave();
    EXPECT_EQ(javaCalls("showFullscreenAd"),
              exit.ad ? std::vector<std::string>{"PUZZLE_EXITED"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Stages, ExitAdTest,
                         ::testing::Values(ExitCase{0, 0, 2, false}, ExitCase{0, 0, 4, false},
                                           ExitCase{0, 0, 5, true}, ExitCase{0, 1, 0, true},
                                           ExitCase{1, 0, 0, true}));

TEST_F(GameSceneLayoutTest, LeavingASolvedPuzzleAsksForNoAd) {
    // Stage 6 of level 1 would ask for one if left unsolved.
    writePuzzle(6, "[[0,0],0]");
    open(0, 5);
    place(0, 0);
    ASSERT_TRUE(game->getIsCompleted());
    advance(1.0f);
    // The scene must really have been left; otherwise an empty list of ad requests would say
    // nothing.
    EXPECT_NE(runningScene(), game);
    EXPECT_TRUE(javaCalls("showFullscreenAd").empty());
}

TEST_F(GameSceneLayoutTest, ThePlayTimerReportsEachMilestoneOnceWhenItsMarkIsReached) {
    writePuzzle(1, kThreePieces);
    open(0, 0);  // entered 0.6 s ago
    // Lists all tracked events so far, not only milestones, so an unrelated or repeated event
    // makes the comparison fail.
    const auto milestones = [&] {
        std::vector<std::string> names;
        for (const auto& call : driver->javaBridge().callsTo("trackEvent")) {
            EXPECT_EQ(call.args[2].asInt(), 1) << call.args[0].asString();
            names.push_back(call.args[0].asString());
        }
        return names;
    };
    struct Mark {
        float at;  // seconds after entering
        std::vector<std::string> reported;
    };
    // The times lie half a second either side of a mark, so both an early and a late report show
    // up. The last one, far past 120 s, shows that nothing more follows.
    const Mark marks[] = {
        {14.5f, {}},
        {15.5f, {"15SecondsInPuzzle"}},
        {30.5f, {"15SecondsInPuzzle", "30SecondsInPuzzle"}},
        {59.5f, {"15SecondsInPuzzle", "30SecondsInPuzzle"}},
        {60.5f, {"15SecondsInPuzzle", "30SecondsInPuzzle", "60SecondsInPuzzle"}},
        {119.5f, {"15SecondsInPuzzle", "30SecondsInPuzzle", "60SecondsInPuzzle"}},
        {120.5f,
         {"15SecondsInPuzzle", "30SecondsInPuzzle", "60SecondsInPuzzle", "120SecondsInPuzzle"}},
        {300,
         {"15SecondsInPuzzle", "30SecondsInPuzzle", "60SecondsInPuzzle", "120SecondsInPuzzle"}},
    };
    float now = 0.6f;
    for (const Mark& mark : marks) {
        // advance() takes a span, while the marks count from entering: the first step is 14.5 -
        // 0.6 = 13.9 s.
        advance(mark.at - now);
        now = mark.at;
        EXPECT_EQ(milestones(), mark.reported) << "at " << mark.at << " s";
    }
    // The count stops at the last milestone, although 300 s have passed, and the timer has
    // unscheduled itself.
    EXPECT_NEAR(game->getSecondsInPuzzle(), 120, 0.2f);
    EXPECT_FALSE(game->isScheduled("in_puzzle"));
}

}  // namespace
