/*
 * Checks how a Hex tile picks its sprite and outline colour, how it builds its outline and shadow
 * children, and how a HexCell positions and marks itself. Tiles and cells are created directly,
 * without a board, and then inspected through their child nodes, which the tests find by name.
 * Decorations appear as children once they are switched on, so each test enables one before
 * looking it up. Sprite checks compare against frames in the shared SpriteFrameCache.
 */
#include "game/play/Hex.h"

#include <gtest/gtest.h>

#include "engine/scene/SpriteFrameCache.h"
#include "game/play/HexCell.h"
#include "tests/game/HeadlessGameTest.h"

namespace {

using engine::Color3B;
using engine::Vec2;

class HexTest : public HeadlessGameTest {
  protected:
    // Callers compare the returned pointer, so a match means the very same cached frame object,
    // not just an equal picture.
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // Counts direct children only. It exposes a duplicate that getChildByName, which returns a
    // single node, would not reveal.
    static int childrenNamed(const engine::Node& node, const std::string& name) {
        int count = 0;
        for (const auto& child : node.getChildren()) {
            count += child->getName() == name ? 1 : 0;
        }
        return count;
    }
};

// One row of the look table. Only the sum of type and colorOffset matters: 0 + 25 and 25 + 0 both
// expect hex_5.png, since 25 mod 20 is 5.
struct Look {
    int type;
    int colorOffset;
    const char* frame;
    Color3B outline;
};

class HexLookTest : public HexTest, public ::testing::WithParamInterface<Look> {};

TEST_P(HexLookTest, ArtworkAndOutlineFollowTypePlusColourOffset) {
    const Look look = GetParam();
    auto tile = Hex::create(look.type, {0, 0}, look.colorOffset);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getSpriteFrame(), frame(look.frame));
    tile->setOutlineEnabled(true);
    const engine::Node* outline = tile->getChildByName("outline");
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->getColor(), look.outline);
}

// n = type + offset: hex_(n mod 20) and the (n mod 20)-th outline colour, except
// n = 22, the blocked tile's own artwork and grey.
INSTANTIATE_TEST_SUITE_P(Offsets, HexLookTest,
                         ::testing::Values(Look{0, 20, "hex_0.png", Color3B::fromRGB(0x0073C4)},
                                           Look{0, 21, "hex_1.png", Color3B::fromRGB(0x80247C)},
                                           Look{0, 22, "hex_22.png", Color3B(23, 23, 23)},
                                           Look{0, 25, "hex_5.png", Color3B::fromRGB(0x008271)},
                                           Look{25, 0, "hex_5.png", Color3B::fromRGB(0x008271)},
                                           Look{22, 0, "hex_22.png", Color3B(23, 23, 23)}));

TEST_F(HexTest, OutlineIsMadeOnceThenOnlyShownOrHidden) {
    auto tile = Hex::create(3, {1, 2}, 0);
    tile->setOutlineEnabled(true);
    tile->setOutlineEnabled(true);
    EXPECT_EQ(childrenNamed(*tile, "outline"), 1);
    const engine::Node* outline = tile->getChildByName("outline");
    EXPECT_TRUE(outline->isVisible());
    EXPECT_EQ(outline->getLocalZOrder(), 0);
    // A child's position is in its parent's own coordinates, so half the content size is the
    // middle of the tile.
    EXPECT_EQ(outline->getPosition(),
              Vec2(tile->getContentSize().width / 2, tile->getContentSize().height / 2));
    tile->setOutlineEnabled(false);
    EXPECT_EQ(childrenNamed(*tile, "outline"), 1);
    EXPECT_FALSE(outline->isVisible());
}

TEST_F(HexTest, ShadowLiesBehindTheTileUntintedAndFadesWithIt) {
    auto tile = Hex::create(3, {1, 2}, 0);
    // Switching the shadow off first must neither leave a second shadow behind nor keep the later
    // call from showing it.
    tile->setShadowEnabled(false);
    tile->setShadowEnabled(true);
    EXPECT_EQ(childrenNamed(*tile, "shadow"), 1);
    const engine::Node* shadow = tile->getChildByName("shadow");
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(shadow->getLocalZOrder(), -1);
    EXPECT_EQ(shadow->getColor(), Color3B::WHITE);
    tile->setOpacity(100);
    // Displayed opacity includes what the parent passes down, so 100 means the tile's fade reaches
    // the shadow in full.
    EXPECT_EQ(shadow->getDisplayedOpacity(), 100);
}

TEST_F(HexTest, CellAimsTilesEightPointsAboveItsNodePosition) {
    auto cell = HexCell::create({3, 4});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getSpriteFrame(), frame("hex_cell_pop_in_14.png"));
    cell->setPosition(100, 200);
    EXPECT_EQ(cell->getPosition(), Vec2(100, 208));
    // The qualified call bypasses HexCell's own getPosition and reads the stored node position,
    // which stays at 200 while the cell reports 200 + 8 = 208.
    EXPECT_EQ(cell->Node::getPosition(), Vec2(100, 200));
    EXPECT_EQ(cell->getOccupiedType(), HEX_TYPE_NONE);
    EXPECT_FALSE(cell->isRewardable());
}

TEST_F(HexTest, RewardableCellShowsDiscAndBeeWhichStayWhenTheFlagGoesOff) {
    auto cell = HexCell::create({0, 0});
    cell->setRewardable(true);
    EXPECT_TRUE(cell->isRewardable());
    const engine::Node* disc = cell->getChildByName("reward");
    const engine::Node* bee = cell->getChildByName("bee");
    ASSERT_NE(disc, nullptr);
    ASSERT_NE(bee, nullptr);
    const Vec2 centre(cell->getContentSize().width / 2, cell->getContentSize().height / 2 + 8);
    EXPECT_EQ(disc->getPosition(), centre);
    EXPECT_EQ(bee->getPosition(), centre);
    // The bee is drawn over the disc.
    EXPECT_GT(bee->getOrderOfArrival(), disc->getOrderOfArrival());
    EXPECT_EQ(dynamic_cast<const engine::Sprite*>(bee)->getSpriteFrame(), frame("reward_bee.png"));

    cell->setRewardable(false);
    EXPECT_FALSE(cell->isRewardable());
    // Both decorations remain as children after the flag is cleared, so isRewardable, not the
    // presence of a disc or bee, tells whether a cell is rewardable.
    EXPECT_EQ(cell->getChildrenCount(), 2u);
}

}  // namespace
