// Hints through the hint button: the cost, which piece is revealed, when a
// hint is refused, the sounds, the row-by-row reveal and the idle shake.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ui/CLabel.h"
#include "tests/game/play/GameSceneTest.h"

namespace {

// Grid type 0. Piece 0 has 4 tiles (row 0), piece 1 has 2, piece 2 has 3
// ((1,2) (1,3) (2,3)) and piece 3 has 5.
constexpr const char* kFourPieces = "[[0,0,0,0],[1,1,2,2],[3,3,3,2],[22,3,3,22],0]";

// Starts each test with the four-piece puzzle open and no sounds recorded. The piece sizes 4, 2, 3
// and 5 are all different, so the order in which hints come is fixed: 1, 2, 0, 3.
class GameSceneHintsTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        writePuzzle(1, kFourPieces);
        open(0, 0);
        // Forgetting comes after open(), so sounds played while the scene opens don't count.
        forgetSounds();
    }

    [[nodiscard]] engine::Node* hintButton() const {
        return game->getTrayLayer()->getChildByName("hint");
    }
    // The short advance lets the tap take effect. Tests that time the reveal itself tap the button
    // directly, so their clock starts at the tap.
    void tapHint() const {
        ASSERT_TRUE(driver->tap(hintButton()));
        advance(0.1f);
    }
    // Keeps the order of play and drops everything but the hint sounds.
    [[nodiscard]] std::vector<std::string> hintSounds() const {
        std::vector<std::string> played = sounds();
        played.erase(std::remove_if(played.begin(), played.end(),
                                    [](const std::string& name) {
                                        // rfind with start 0 can match only at the very beginning,
                                        // so this is a prefix test; a nonzero result marks the
                                        // name for removal.
                                        return name.rfind("Hex_UseHint_", 0) != 0;
                                    }),
                     played.end());
        return played;
    }
    static int coins() { return GameManager::getInstance()->getCoins(); }
};

// A hint costs 5, as the drop from 20 to 15 in the next test shows, so 3 coins must leave balance,
// hints, sounds and tracking untouched.
TEST_F(GameSceneHintsTest, WithThreeCoinsTheHintButtonChangesNothing) {
    GameManager::getInstance()->setCoins(3);
    tapHint();
    EXPECT_EQ(coins(), 3);
    EXPECT_TRUE(shownHints().empty());
    EXPECT_TRUE(hintSounds().empty());
    EXPECT_TRUE(javaCalls("trackEvent").empty());
}

TEST_F(GameSceneHintsTest, TheSmallestPieceIsRevealedFirstForTheHintCost) {
    GameManager::getInstance()->setCoins(20);
    tapHint();
    EXPECT_EQ(shownHints(), std::vector<int>{1});
    EXPECT_EQ(coins(), 15);
    EXPECT_EQ(game->getCoinsLabel()->getString(), "15");
    EXPECT_EQ(hintSounds(), std::vector<std::string>{"Hex_UseHint_1"});
    const auto calls = driver->javaBridge().callsTo("trackEvent");
    ASSERT_EQ(calls.size(), 2u);
    // One hint sends the same event twice, told apart by the third argument: 1 in the first call,
    // 2 in the second.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(calls[size_t(i)].args[0].asString(), "Hint Used");
        EXPECT_EQ(calls[size_t(i)].args[1].asString(), "");
        EXPECT_EQ(calls[size_t(i)].args[2].asInt(), i + 1);
    }
}

TEST_F(GameSceneHintsTest, APieceWhoseCellsAreAllCoveredIsPassedOver) {
    GameManager::getInstance()->setCoins(20);
    place(1);
    tapHint();
    EXPECT_EQ(shownHints(), std::vector<int>{2});
}

// The second tap is refused while piece 1's area is open: the balance stays at 15 and no second
// sound plays. Once place(1) covers that area, the third tap pays again, 15 to 10.
TEST_F(GameSceneHintsTest, ARevealedHintBlocksFurtherHintsUntilItsAreaIsCovered) {
    GameManager::getInstance()->setCoins(20);
    tapHint();
    tapHint();
    EXPECT_EQ(shownHints(), std::vector<int>{1});
    EXPECT_EQ(coins(), 15);
    EXPECT_EQ(hintSounds().size(), 1u);
    place(1);
    tapHint();
    EXPECT_EQ(shownHints(), (std::vector<int>{1, 2}));
    EXPECT_EQ(coins(), 10);
}

TEST_F(GameSceneHintsTest, TheThirdAndEveryLaterHintPlayTheThirdSound) {
    GameManager::getInstance()->setCoins(100);
    // Each revealed piece is placed before the next tap, since an uncovered hint would block it.
    // The order 1, 2, 0 follows the sizes 2, 3, 4 and leaves piece 3 for the fourth hint.
    for (const int type : {1, 2, 0}) {
        tapHint();
        place(type);
    }
    tapHint();
    EXPECT_EQ(shownHints(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(hintSounds(), (std::vector<std::string>{"Hex_UseHint_1", "Hex_UseHint_2",
                                                      "Hex_UseHint_3", "Hex_UseHint_3"}));
}

TEST_F(GameSceneHintsTest, TheRevealGrowsRowByRowFromTheBottomRow) {
    GameManager::getInstance()->setCoins(20);
    // With piece 1 covered, the hint falls on piece 2, whose tiles span rows 1 and 2, enough to
    // see one row appear before the other.
    place(1);
    ASSERT_TRUE(driver->tap(hintButton()));
    const HintLayer* hint = game->getHintLayers().at(2).get();
    EXPECT_TRUE(hint->isVisible());
    // True when no copy in the given row is hidden, which also holds for a row without copies.
    auto shown = [&](int row) {
        bool all = true;
        for (const auto& copy : hint->getVtrHex()) {
            all = all && (copy->getGridPos().first != row || copy->isVisible());
        }
        return all;
    };
    // Measured from the tap, row 2 appears between 0.3 s and 0.35 s, and row 1 between 0.35 s and
    // 0.5 s.
    advance(0.3f);
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(shown(1));
    advance(0.05f);
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(1));
    advance(0.15f);
    EXPECT_TRUE(shown(1));
    // The growing circles are gone; only the translucent copies remain.
    advance(0.1f);
    EXPECT_EQ(hint->getChildrenCount(), hint->getVtrHex().size());
    for (const auto& copy : hint->getVtrHex()) {
        EXPECT_EQ(copy->getOpacity(), HintLayer::kTileOpacity);
    }
}

TEST_F(GameSceneHintsTest, TheButtonShakesEveryTenSecondsUntilAHintIsUsed) {
    GameManager::getInstance()->setCoins(20);
    // The scene was entered 0.6 s ago.
    advance(9.3f);
    EXPECT_EQ(hintButton()->getOpacity(), 255);
    advance(0.2f);
    EXPECT_EQ(hintButton()->getOpacity(), 0);
    advance(1.3f);
    EXPECT_EQ(hintButton()->getOpacity(), 255);
    advance(8.9f);
    EXPECT_EQ(hintButton()->getOpacity(), 0);
    advance(1.3f);
    tapHint();
    advance(1.3f);
    EXPECT_FALSE(game->isScheduled("hint_shake"));
    advance(10);
    EXPECT_EQ(hintButton()->getOpacity(), 255);
}

}  // namespace
