#include "game/play/BestFitRectManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Node.h"

using engine::Node;
using engine::RefPtr;

namespace {

class BestFitRectManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { manager = BestFitRectManager::create(); }

    Node* container(float width, float height) {
        tray = Node::create();
        tray->setContentSize({width, height});
        return tray.get();
    }
    Node* piece(float width, float height) {
        auto node = Node::create();
        node->setContentSize({width, height});
        tray->addChild(node);
        pieces.push_back(node.get());
        return node.get();
    }
    void layout(bool reserveHint = false) {
        manager->calculateBestFitRect(tray.get(), pieces, reserveHint);
    }

    BestFitRectManager* manager = nullptr;
    RefPtr<Node> tray;
    std::vector<Node*> pieces;
};

TEST_F(BestFitRectManagerTest, MarginWidensUntilNoFreeRectIsWiderThan90AndTallerThan104) {
    container(200, 110);
    Node* only = piece(100, 100);
    layout();
    // Each pass leaves one roomy rectangle right of the slot until it is exactly
    // 90 wide, which no longer counts: slot 110 = 100 + margin 10.
    EXPECT_EQ(manager->getMargin(), 10);
    EXPECT_FALSE(manager->isPackingFailed());
    EXPECT_EQ(only->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(only->getPosition(), engine::Vec2(55, 55));
}

TEST_F(BestFitRectManagerTest, AfterTheFirstFailureTheMarginStepsBackAndStops) {
    container(430, 110);
    Node* first = piece(100, 100);
    Node* second = piece(100, 100);
    layout();
    // Margins 1 … 10 fit; 11 makes a slot taller than the tray, so the pass fails
    // and the margin goes back to 10, where the layout ends.
    EXPECT_TRUE(manager->isPackingFailed());
    EXPECT_EQ(manager->getMargin(), 10);
    EXPECT_EQ(manager->getPassCount(), 12);
    EXPECT_EQ(first->getPosition(), engine::Vec2(55, 55));
    EXPECT_EQ(second->getPosition(), engine::Vec2(165, 55));
}

TEST_F(BestFitRectManagerTest, PiecesThatDoNotFitShrinkByFiveHundredthsAtMarginOne) {
    container(100, 100);
    Node* big = piece(150, 150);
    layout();
    // 150 × 0.65 + 1 = 98.5 is the first size that fits.
    EXPECT_NEAR(big->getScaleX(), 0.65f, 1e-4);
    EXPECT_EQ(big->getScaleX(), big->getScaleY());
    EXPECT_EQ(manager->getMargin(), 1);
}

TEST_F(BestFitRectManagerTest, LayoutEndsWhenNothingCanShrinkAnyFurther) {
    container(10, 10);
    Node* huge = piece(300, 300);
    layout();
    EXPECT_LE(huge->getScaleX(), 0.2f + 1e-6f);
    EXPECT_GT(huge->getScaleX(), 0.1f);
}

TEST_F(BestFitRectManagerTest, PiecesWithoutRoomEvenAtTheSmallestScaleWaitInTheMiddleOfTheTray) {
    container(300, 40);
    Node* fits = piece(100, 100);
    Node* second = piece(2000, 100);
    Node* third = piece(2000, 100);
    layout();
    // At scale 0.2 only the small piece finds a slot; the others are not left
    // parked off screen, where no one could drag them.
    EXPECT_LE(fits->getScaleX(), 0.2f + 1e-6f);
    EXPECT_GT(fits->getPositionX(), 0);
    for (const Node* homeless : {second, third}) {
        EXPECT_EQ(homeless->getPosition(), engine::Vec2(150, 20));
        EXPECT_EQ(homeless->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    }
}

TEST_F(BestFitRectManagerTest, NothingToPlaceEndsAfterOnePass) {
    container(760, 300);
    layout();
    // The whole tray stays free; widening a margin no node uses would never end.
    EXPECT_EQ(manager->getPassCount(), 1);
    EXPECT_EQ(manager->getMargin(), 1);
}

// The button and what it carries: a badge centred on its top edge reaches
// above it, and is kept free too.
TEST_F(BestFitRectManagerTest, ReservedHintRectangleStaysFreeWithItsBadge) {
    container(760, 300);
    auto hint = Node::create();
    hint->setContentSize({120, 120});
    hint->setAnchorPoint({0.5f, 0.5f});
    hint->setPosition(760 * 0.88f, 300 * 0.1f);
    hint->setName("hint");
    tray->addChild(hint);
    auto badge = Node::create();
    badge->setContentSize({52, 52});
    badge->setAnchorPoint({0.5f, 0.5f});
    badge->setPosition(60, 120);
    hint->addChild(badge);
    // Without the badge one of these would sit on it.
    for (int i = 0; i < 8; ++i) {
        piece(150, 80);
    }
    layout(true);
    const engine::Rect hintBox = hint->getBoundingBox();
    const engine::Rect badgeBox(hintBox.getMidX() - 26, hintBox.getMaxY() - 26, 52, 52);
    for (Node* node : pieces) {
        const engine::Rect box = node->getBoundingBox();
        for (const engine::Rect& kept : {hintBox, badgeBox}) {
            const bool overlaps = box.getMinX() < kept.getMaxX() &&
                                  kept.getMinX() < box.getMaxX() &&
                                  box.getMinY() < kept.getMaxY() && kept.getMinY() < box.getMaxY();
            EXPECT_FALSE(overlaps) << "piece at " << box.getMinX() << "," << box.getMinY();
        }
    }
}

TEST_F(BestFitRectManagerTest, PiecesNeverOverlapAndStayInsideTheTray) {
    container(760, 400);
    const float sizes[][2] = {{180, 104}, {90, 208}, {270, 182}, {135, 104}, {225, 260}, {90, 104}};
    for (const auto& size : sizes) {
        piece(size[0], size[1]);
    }
    layout();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const engine::Rect a = pieces[i]->getBoundingBox();
        EXPECT_GE(a.getMinX(), 0);
        EXPECT_GE(a.getMinY(), 0);
        EXPECT_LE(a.getMaxX(), 760);
        EXPECT_LE(a.getMaxY(), 400);
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const engine::Rect b = pieces[j]->getBoundingBox();
            EXPECT_FALSE(a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() &&
                         a.getMinY() < b.getMaxY() && b.getMinY() < a.getMaxY())
                << i << " overlaps " << j;
        }
    }
}

TEST_F(BestFitRectManagerTest, OnATieTheEarlierNodeIsPlacedFirst) {
    container(300, 110);
    Node* first = piece(100, 100);
    Node* second = piece(100, 100);
    layout();
    EXPECT_LT(first->getPositionX(), second->getPositionX());
}

TEST(BestFitRectManagerSteps, SplitAppendsTheFourSidesAroundTheUsedRectangle) {
    BestFitRectManager* manager = BestFitRectManager::create();
    auto tray = Node::create();
    tray->setContentSize({0, 0});
    manager->calculateBestFitRect(tray.get(), {}, false);
    ASSERT_TRUE(manager->split_free_node({0, 0, 100, 100}, {20, 30, 10, 10}));
    EXPECT_FALSE(manager->split_free_node({0, 0, 100, 100}, {100, 0, 10, 10}));  // only touches
    const std::vector<engine::Rect> expected = {
        {0, 0, 0, 0}, {0, 0, 100, 30}, {0, 40, 100, 60}, {0, 0, 20, 100}, {30, 0, 70, 100}};
    EXPECT_EQ(manager->getFreeRects(), expected);
}

// After (0, 0, 100, 100) in a 200 x 200 bin the free space is the band above and
// the band to the right. Placing (100, 0, 100, 100) cuts the right band down to
// the square above the new slot, which lies inside the band above: it goes.
TEST_F(BestFitRectManagerTest, PlacingDropsFreeRectanglesThatLieInsideOthers) {
    container(200, 200);
    layout();  // nothing to place: the whole bin is free
    ASSERT_EQ(manager->getFreeRects().size(), 1u);
    manager->place_rect({0, 0, 100, 100});
    ASSERT_EQ(manager->getFreeRects().size(), 2u);
    manager->place_rect({100, 0, 100, 100});
    ASSERT_EQ(manager->getFreeRects().size(), 1u);
    EXPECT_EQ(manager->getFreeRects().front().origin, engine::Vec2(0, 100));
    EXPECT_EQ(manager->getFreeRects().front().size, engine::Size(200, 100));
}

TEST(BestFitRectManagerSteps, EqualRectanglesContainEachOther) {
    EXPECT_TRUE(BestFitRectManager::is_contained_in({1, 2, 3, 4}, {1, 2, 3, 4}));
    EXPECT_TRUE(BestFitRectManager::is_contained_in({2, 3, 1, 1}, {1, 2, 3, 4}));
    EXPECT_FALSE(BestFitRectManager::is_contained_in({0, 2, 3, 4}, {1, 2, 3, 4}));
}

}  // namespace
