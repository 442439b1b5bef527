/*
 * Drives a piece of hex tiles through pick-up, drag and drop, and checks its position, scale, tile
 * look and sounds at each stage. The fixture puts a two-tile piece in the running scene, and the
 * tests feed it onTouchBegan, onTouchMoved and onTouchEnded in that order, the last with the area
 * it was dropped on. Drops start animations, so advance must move time past their end before final
 * positions and looks are checked. Sounds pile up between steps, and forgetSounds clears them so
 * that a check sees only those of the drop. Other tests cover the content size, trimming and tile
 * removal.
 */
#include "game/play/OptionLayer.h"

#include <gtest/gtest.h>

#include "tests/game/HeadlessGameTest.h"

namespace {

using engine::Vec2;

// The two scales differ so that a check on the piece's scale tells board from tray.
constexpr float kBoardScale = 0.6f;
constexpr float kTrayScale = 0.5f;

class OptionLayerTest : public HeadlessGameTest {
  protected:
    // A two-tile piece in the running scene, trimmed, at its tray slot `slot`.
    OptionLayer* trayPiece(Vec2 slot = {300, 300}) {
        auto layer = OptionLayer::create(1, kBoardScale, kTrayScale);
        for (const Vec2 at : {Vec2(145, 152), Vec2(235, 152)}) {
            auto tile = Hex::create(1, {0, 0}, 0);
            tile->setPosition(at);
            layer->addHex(tile);
        }
        // Trimming moves the tiles and records their tray homes, so it runs once all tiles are
        // added and before the tests read any position.
        layer->trimEmptySpace();
        layer->setPosition(slot);
        layer->setOptionsPos(slot);
        // The local pointer ends with this function, so from then on the scene keeps the piece
        // alive; the fixture holds only a raw pointer to it.
        runningScene()->addChild(layer);
        piece = layer.get();
        tiles = piece->getVtrHex();
        // The board spots are 90 apart, the same spacing as 235 - 145 in the tray.
        tiles[0]->setBoardPosition({20, 30});
        tiles[1]->setBoardPosition({110, 30});
        return piece;
    }
    // The same piece placed on the board at `spot`, its animations over.
    void placeOnBoard(Vec2 spot) {
        // Sets position and scale by hand and ends a touch that never began, so no lift or pick-up
        // sound is involved. Half a second outlasts the settling animation of 4/15 s, and clearing
        // the sounds leaves later checks with only their own.
        trayPiece();
        piece->setPosition(spot);
        piece->setScale(kBoardScale);
        piece->onTouchEnded(PLACED_AREA_BOARD);
        advance(0.5f);
        forgetSounds();
    }
    void expectTrayLook() const {
        EXPECT_FLOAT_EQ(piece->getScale(), kTrayScale);
        for (const auto& tile : tiles) {
            EXPECT_FLOAT_EQ(tile->getScale(), OptionLayer::kTrayTileScale);
            EXPECT_EQ(tile->getPosition(), tile->getOptionsPosition());
            EXPECT_TRUE(tile->getChildByName("shadow")->isVisible());
        }
    }
    // Leaves out the piece's scale and the tile positions; callers check those themselves where
    // they matter.
    void expectBoardLook() const {
        for (const auto& tile : tiles) {
            EXPECT_FLOAT_EQ(tile->getScale(), OptionLayer::kBoardTileScale);
            EXPECT_FALSE(tile->getChildByName("shadow")->isVisible());
        }
    }

    OptionLayer* piece = nullptr;
    // A copy of the piece's list that holds its own references, so a tile can still be examined
    // after removeHex has taken it out of the piece.
    std::vector<engine::RefPtr<Hex>> tiles;
};

// Tile positions are centres, 45 apart across (190 - 145) and 78 apart in height (152 - 74). Half
// a tile sticks out at either end, which adds one whole tile at its tray scale.
TEST_F(OptionLayerTest, TrimmedInTheTrayTheContentSizeSpansTheTilesAsDrawnThere) {
    auto layer = OptionLayer::create(2, kBoardScale, kTrayScale);
    auto left = Hex::create(2, {0, 0}, 0);
    auto right = Hex::create(2, {1, 0}, 0);
    const engine::Size tile = left->getContentSize();
    left->setPosition(145, 152);
    right->setPosition(190, 74);
    layer->addHex(left);
    layer->addHex(right);
    layer->trimEmptySpace();
    const float drawn = OptionLayer::kTrayTileScale;
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 45 + tile.width * drawn);
    EXPECT_FLOAT_EQ(layer->getContentSize().height, 78 + tile.height * drawn);
}

TEST_F(OptionLayerTest, ContentSizeSpansTheTilesBoxes) {
    auto layer = OptionLayer::create(2, kBoardScale, kTrayScale);
    auto left = Hex::create(2, {0, 0}, 0);
    auto right = Hex::create(2, {1, 0}, 0);
    const engine::Size tile = left->getContentSize();
    left->setPosition(145, 152);
    right->setPosition(190, 74);
    layer->addHex(left);
    layer->addHex(right);
    // Without a trim the tiles count at full size, and adding them is enough to bring the content
    // size up to date.
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 45 + tile.width);
    EXPECT_FLOAT_EQ(layer->getContentSize().height, 78 + tile.height);
    EXPECT_FLOAT_EQ(layer->getScale(), kTrayScale);
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0, 0));
}

// boxStart is the lower left corner of the tile's box on both axes, and shift is how far trimming
// must move the children. A corner at -10.7 truncates to -10 and gives a shift of 10; rounding
// down would give 11.
struct Trim {
    float boxStart;
    float shift;
};

class TrimTest : public OptionLayerTest, public ::testing::WithParamInterface<Trim> {};

// In the tray the box is the tile's as drawn there, at the tray's tile scale.
TEST_P(TrimTest, TrimShiftsEveryChildByTheBoxCornerTruncatedTowardZero) {
    const Trim trim = GetParam();
    auto layer = OptionLayer::create(2, kBoardScale, kTrayScale);
    auto tile = Hex::create(2, {0, 0}, 0);
    const engine::Size size = tile->getContentSize();
    const float half = OptionLayer::kTrayTileScale / 2;
    // The tile is positioned by its centre, so half its drawn size is added to put the box corner
    // exactly at boxStart.
    const Vec2 start(trim.boxStart + size.width * half, trim.boxStart + size.height * half);
    tile->setPosition(start);
    layer->addHex(tile);
    // A plain node that is not added through addHex shows that trimming moves all children, not
    // just the tiles.
    auto decoration = engine::Node::create();
    decoration->setPosition(5, 5);
    layer->addChild(decoration);

    layer->trimEmptySpace();
    EXPECT_EQ(tile->getPosition(), start + Vec2(trim.shift, trim.shift));
    EXPECT_EQ(decoration->getPosition(), Vec2(5 + trim.shift, 5 + trim.shift));
    // Still in the tray: the tray look, and this spot is the tile's tray home.
    EXPECT_EQ(tile->getOptionsPosition(), tile->getPosition());
    EXPECT_FLOAT_EQ(tile->getScale(), OptionLayer::kTrayTileScale);
    EXPECT_TRUE(tile->getChildByName("outline")->isVisible());
    EXPECT_TRUE(tile->getChildByName("shadow")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Corners, TrimTest,
                         ::testing::Values(Trim{10.7f, -10}, Trim{-10.7f, 10}, Trim{0, 0}));

TEST_F(OptionLayerTest, RemovingAForeignTileKeepsTheTilesButStillTakesItFromItsParent) {
    trayPiece();
    auto elsewhere = engine::Node::create();
    auto stranger = Hex::create(1, {0, 0}, 0);
    elsewhere->addChild(stranger);
    piece->calculateContentSize();
    const engine::Size computed = piece->getContentSize();
    // A deliberately wrong size: getting the computed one back proves that removeHex recalculates
    // even when the tile was not in the piece.
    piece->setContentSize({1, 1});

    piece->removeHex(stranger);
    EXPECT_EQ(stranger->getParent(), nullptr);
    EXPECT_EQ(piece->getVtrHex(), tiles);
    EXPECT_EQ(piece->getContentSize(), computed);

    piece->removeHex(tiles[1]);
    EXPECT_EQ(piece->getVtrHex().size(), 1u);
    EXPECT_EQ(tiles[1]->getParent(), nullptr);
    EXPECT_LT(piece->getContentSize().width, computed.width);
}

TEST_F(OptionLayerTest, PickUpInTheTrayLiftsAndWobblesThenTheFirstMoveLiftsAgainAtBoardScale) {
    trayPiece({300, 300});
    piece->onTouchBegan();
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_PickUpBlocks"});
    EXPECT_EQ(piece->getLocalZOrder(), 2);
    EXPECT_EQ(piece->getPosition(), Vec2(300, 400));
    EXPECT_FLOAT_EQ(piece->getScale(), kTrayScale);
    EXPECT_GT(tiles[0]->getNumberOfRunningActions(), 0u);
    // Leaves the wobble partway through, so the next move has a running action to stop.
    advance(0.1f);

    // The first move only lifts and rescales; its delta is dropped.
    piece->onTouchMoved(0, {30, 40});
    EXPECT_EQ(piece->getPosition(), Vec2(300, 500));
    EXPECT_FLOAT_EQ(piece->getScale(), kBoardScale);
    EXPECT_TRUE(piece->isDragging());
    for (const auto& tile : tiles) {
        EXPECT_EQ(tile->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(tile->getScale(), OptionLayer::kDragTileScale);
        EXPECT_TRUE(tile->getChildByName("shadow")->isVisible());
    }
    // From the second move on the delta counts: 300 + 30 = 330 and 500 + 40 = 540.
    piece->onTouchMoved(0, {30, 40});
    EXPECT_EQ(piece->getPosition(), Vec2(330, 540));
}

TEST_F(OptionLayerTest, WobbleOfSixMovesEndsWhereItStartedAfterTwoSeconds) {
    trayPiece();
    const Vec2 start = tiles[0]->getPosition();
    piece->onTouchBegan();
    advance(1.0f);
    EXPECT_NE(tiles[0]->getPosition(), start);
    // Brings the total to 2.05 s, just past the end of the wobble. The small tolerance below
    // absorbs rounding from the summed moves.
    advance(1.05f);
    EXPECT_NEAR(tiles[0]->getPosition().x, start.x, 1e-3);
    EXPECT_NEAR(tiles[0]->getPosition().y, start.y, 1e-3);
    EXPECT_EQ(tiles[0]->getNumberOfRunningActions(), 0u);
}

TEST_F(OptionLayerTest, PickUpOnTheBoardLiftsOnlyAtTheFirstMove) {
    placeOnBoard({200, 700});
    piece->onTouchBegan();
    EXPECT_EQ(piece->getPosition(), Vec2(200, 700));
    EXPECT_EQ(tiles[0]->getNumberOfRunningActions(), 0u);
    piece->onTouchMoved(0, {5, 5});
    // Only the lift of 100 shows, 700 to 800; the delta of (5, 5) is dropped, as it is for a piece
    // from the tray.
    EXPECT_EQ(piece->getPosition(), Vec2(200, 800));
}

TEST_F(OptionLayerTest, DropOnTheBoardSlotsAndSettlesTheTilesInFourFifteenthsOfASecond) {
    trayPiece();
    piece->onTouchBegan();
    piece->onTouchMoved(0, {});
    forgetSounds();
    piece->onTouchEnded(PLACED_AREA_BOARD);
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_SlotBlock"});
    EXPECT_EQ(piece->getLocalZOrder(), 1);
    EXPECT_EQ(piece->getLastPlacedArea(), PLACED_AREA_BOARD);
    EXPECT_TRUE(piece->getIsAnimRunning());
    // 4/15 s is about 0.267 s, so the piece must still be animating at 0.25 s and be done at 0.30
    // s.
    advance(0.25f);
    EXPECT_TRUE(piece->getIsAnimRunning());
    advance(0.05f);
    EXPECT_FALSE(piece->getIsAnimRunning());
    expectBoardLook();
    EXPECT_EQ(tiles[0]->getPosition(), tiles[0]->getBoardPosition());
    EXPECT_EQ(tiles[1]->getPosition(), tiles[1]->getBoardPosition());
    EXPECT_FLOAT_EQ(piece->getScale(), kBoardScale);
}

TEST_F(OptionLayerTest, DropToTheTrayGlidesToTheSlotInAFifthOfASecondThenTakesTheTrayLook) {
    trayPiece({300, 300});
    piece->onTouchBegan();
    piece->onTouchMoved(0, {});
    // The two lifts have brought the piece to (300, 500), so this move puts it at (400, 750), well
    // away from its slot.
    piece->onTouchMoved(0, {100, 250});
    forgetSounds();
    piece->onTouchEnded(PLACED_AREA_OPTIONS);
    advance(0.1f);
    EXPECT_TRUE(piece->getIsAnimRunning());
    EXPECT_GT(piece->getPosition().y, 300);
    // The drop sound belongs to the arrival, so nothing is heard halfway through the glide.
    EXPECT_TRUE(sounds().empty());
    advance(0.12f);
    EXPECT_FALSE(piece->getIsAnimRunning());
    EXPECT_EQ(piece->getPosition(), Vec2(300, 300));
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_DropBlocks"});
    EXPECT_EQ(piece->getLastPlacedArea(), PLACED_AREA_OPTIONS);
    expectTrayLook();
}

TEST_F(OptionLayerTest, InvalidDropFromTheTrayGoesBackToWhereTheTouchBeganBeforeTheLift) {
    trayPiece({300, 300});
    // A tray home elsewhere shows which of the two the piece goes back to.
    piece->setOptionsPos({600, 250});
    piece->onTouchBegan();
    piece->onTouchMoved(0, {});
    piece->onTouchMoved(0, {50, 300});
    forgetSounds();
    piece->onTouchEnded(PLACED_AREA_INVALID);
    advance(0.25f);
    EXPECT_EQ(piece->getPosition(), Vec2(300, 300));
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_DropBlocks"});
    // The invalid area is not stored: the piece counts as placed in the area it came from.
    EXPECT_EQ(piece->getLastPlacedArea(), PLACED_AREA_OPTIONS);
    EXPECT_FALSE(piece->getIsAnimRunning());
    expectTrayLook();
}

TEST_F(OptionLayerTest, InvalidDropFromTheBoardGoesBackToItsBoardSpotWithTheBoardLook) {
    placeOnBoard({200, 700});
    piece->onTouchBegan();
    piece->onTouchMoved(0, {});
    // Moves the lifted piece from (200, 800) to (120, 500), so the return to (200, 700) is a real
    // change on both axes.
    piece->onTouchMoved(0, {-80, -300});
    forgetSounds();
    piece->onTouchEnded(PLACED_AREA_INVALID);
    advance(0.1f);
    EXPECT_TRUE(piece->getIsAnimRunning());
    advance(0.12f);
    EXPECT_FALSE(piece->getIsAnimRunning());
    EXPECT_EQ(piece->getPosition(), Vec2(200, 700));
    // Returning to the board plays the slotting sound, not the tray's drop sound.
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_SlotBlock"});
    EXPECT_EQ(piece->getLastPlacedArea(), PLACED_AREA_BOARD);
    EXPECT_FLOAT_EQ(piece->getScale(), kBoardScale);
    expectBoardLook();
}

TEST_F(OptionLayerTest, TouchEndingWithoutAMoveKeepsTheTrayScaleAndGoesHome) {
    trayPiece({300, 300});
    piece->onTouchBegan();
    EXPECT_EQ(piece->getPosition(), Vec2(300, 400));
    EXPECT_FLOAT_EQ(piece->getScale(), kTrayScale);
    // Dragging starts with the first move, not with the touch, so the piece has had one lift and
    // no rescale.
    EXPECT_FALSE(piece->isDragging());
    piece->onTouchEnded(PLACED_AREA_OPTIONS);
    advance(0.25f);
    EXPECT_EQ(piece->getPosition(), Vec2(300, 300));
    EXPECT_FLOAT_EQ(piece->getScale(), kTrayScale);
    EXPECT_FALSE(piece->getIsAnimRunning());
    // The pick-up wobble ends with the return, so the tiles stay on their spots.
    EXPECT_EQ(tiles[0]->getNumberOfRunningActions(), 0u);
    // Two more seconds cover a whole wobble, so one that was still running or restarted would have
    // had time to act on the tiles.
    advance(2);
    EXPECT_EQ(tiles[0]->getPosition(), tiles[0]->getOptionsPosition());
    EXPECT_FLOAT_EQ(tiles[0]->getScale(), OptionLayer::kTrayTileScale);
}

}  // namespace
