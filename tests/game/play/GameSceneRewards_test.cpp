// Bee-coin rewards on the board: where they are placed, paying them by a drop
// or a tap, the flights to the counter, and the count kept across re-entry.
#include <gtest/gtest.h>

#include "game/content/LevelManager.h"
#include "game/ui/CLabel.h"
#include "tests/game/play/GameSceneTest.h"

namespace {

using engine::Vec2;

// One piece over the two free cells (0,1) and (0,2).
constexpr const char* kOnePiece = "[[22,0,0],0]";
// Piece 0 over (0,1) (0,2), piece 1 over (1,0) (1,1): four free cells.
constexpr const char* kTwoPieces = "[[22,0,0],[1,1,22],0]";
constexpr float kFrameSec = 1.0f / 60;

class GameSceneRewardsTest : public GameSceneTest {
  protected:
    // Every stage of the level carries exactly `coins` bee coins.
    void openWithBeeCoins(const char* puzzle, int coins) {
        writePuzzle(1, puzzle);
        const std::string count = std::to_string(coins);
        LevelManager::getInstance()->setRewardSchedule("1,1," + count + "," + count);
        open(0, 0);
    }
    [[nodiscard]] int rewardableCells() const {
        int count = 0;
        for (const auto& [pos, candidate] : game->getCells()) {
            count += candidate->isRewardable() ? 1 : 0;
        }
        return count;
    }
    void tapCell(GridPos pos) const {
        driver->tap(game->getBoardLayer()->convertToWorldSpace(cell(pos)->Node::getPosition()));
        advance(0.1f);
    }
    // Seconds the reward's flight to the coin counter takes from this cell.
    [[nodiscard]] float flightSec(GridPos pos) const {
        const engine::Node* counter = game->getNavBar()->getChildByName("coins");
        const Vec2 target = cell(pos)->convertToNodeSpace(
            game->getNavBar()->convertToWorldSpace(counter->getPosition()));
        return cell(pos)->getChildByName("bee")->getPosition().distance(target) / 1050;
    }
    // Drags piece 0 onto its cells and lets go; the drop has just happened.
    void dropPieceZero() {
        const Hex* first = tile(0, {0, 1});
        Finger finger = grab(first);
        finger.moveBy(cellTarget({0, 1}) - worldCentre(first));
        advance(kFrameSec);
        finger.lift();
    }
    static int coins() { return GameManager::getInstance()->getCoins(); }
    static LevelManager* levels() { return LevelManager::getInstance(); }
};

TEST_F(GameSceneRewardsTest, ACountLargerThanTheCandidatesPlacesWhatFits) {
    openWithBeeCoins(kTwoPieces, 5);
    EXPECT_EQ(rewardableCells(), 4);
    EXPECT_FALSE(cell({0, 0})->isRewardable());
    EXPECT_FALSE(cell({1, 2})->isRewardable());
    EXPECT_EQ(game->getGameConfig().beeCoinsAllocated, 5);
}

TEST_F(GameSceneRewardsTest, TwoRewardsUnderOneDropPayTwoCoinsAndFlyAtZeroAndAFifthOfASecond) {
    openWithBeeCoins(kTwoPieces, 5);
    const int before = coins();
    // Held here: the bees remove themselves once they have arrived.
    const engine::RefPtr<engine::Node> firstBee(cell({0, 1})->getChildByName("bee"));
    const engine::RefPtr<engine::Node> secondBee(cell({0, 2})->getChildByName("bee"));
    const CLabel* counter = game->getCoinsLabel();
    // The counter waits d, then B − 0.4 with B = d + 43/30 s + flight; d = 0.2.
    const float pulseAt = 0.2f + (0.2f + 43.0f / 30 + flightSec({0, 2})) - 0.4f;
    forgetSounds();

    dropPieceZero();
    EXPECT_EQ(coins(), before + 2);
    EXPECT_EQ(levels()->getCurStageBeeCoinsRewarded(), 2);
    EXPECT_FALSE(cell({0, 1})->isRewardable());
    EXPECT_FALSE(cell({0, 2})->isRewardable());
    EXPECT_EQ(counter->getString(), std::to_string(before));

    float firstStart = -1;
    float secondStart = -1;
    float balanceShown = -1;
    std::vector<float> pulses;
    bool swelling = false;
    for (float t = kFrameSec; t < 3.5f; t += kFrameSec) {
        advance(kFrameSec);
        if (firstStart < 0 && firstBee->getScale() != 1.0f) {
            firstStart = t;
        }
        if (secondStart < 0 && secondBee->getScale() != 1.0f) {
            secondStart = t;
        }
        if (balanceShown < 0 && counter->getString() == std::to_string(before + 2)) {
            balanceShown = t;
        }
        if (!swelling && counter->getScale() > 1.0001f) {
            pulses.push_back(t);
        }
        swelling = counter->getScale() > 1.0001f;
    }
    EXPECT_NEAR(firstStart, 0, 2 * kFrameSec);
    EXPECT_NEAR(secondStart, 0.2f, 2 * kFrameSec);
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_NEAR(pulses[0], pulseAt, 2 * kFrameSec);
    EXPECT_NEAR(balanceShown, pulseAt + 0.1333f, 2 * kFrameSec);
    EXPECT_FLOAT_EQ(counter->getScale(), 1.0f);
    EXPECT_EQ(countSound("Hex_GetBeeBlock"), 1u);
    EXPECT_EQ(firstBee->getParent(), nullptr);
    EXPECT_EQ(secondBee->getParent(), nullptr);
}

TEST_F(GameSceneRewardsTest, CompletionWaitsForTheLaterDiscToArrive) {
    openWithBeeCoins(kOnePiece, 2);
    ASSERT_EQ(rewardableCells(), 2);
    // The disc's flight ends at R = d + 35/30 s + flight; the later one has d = 0.2.
    const float exitAt = 0.2f + 35.0f / 30 + flightSec({0, 2});
    dropPieceZero();
    ASSERT_TRUE(game->getIsCompleted());
    float replaced = -1;
    for (float t = kFrameSec; t < 3 && replaced < 0; t += kFrameSec) {
        advance(kFrameSec);
        if (runningScene() != game) {
            replaced = t;
        }
    }
    EXPECT_GE(replaced, exitAt);
    EXPECT_LE(replaced, exitAt + 3 * kFrameSec);
}

TEST_F(GameSceneRewardsTest, ATappedRewardIsPaidOnceEvenWhenCoveredLater) {
    openWithBeeCoins(kOnePiece, 2);
    const int before = coins();
    tapCell({0, 1});
    EXPECT_EQ(coins(), before + 1);
    EXPECT_EQ(levels()->getCurStageBeeCoinsRewarded(), 1);
    EXPECT_FALSE(cell({0, 1})->isRewardable());
    tapCell({0, 1});
    EXPECT_EQ(coins(), before + 1);
    EXPECT_EQ(levels()->getCurStageBeeCoinsRewarded(), 1);
    advance(2);
    dropPieceZero();
    // The other cell's coin; the drop also solved the stage, which moved the
    // frontier on and cleared the stage's count.
    EXPECT_EQ(coins(), before + 2);
}

TEST_F(GameSceneRewardsTest, ReEnteringOffersOnlyTheCoinsLeftOnFreshCells) {
    openWithBeeCoins(kOnePiece, 2);
    tapCell({0, 1});
    advance(2);

    open(0, 0);
    EXPECT_EQ(rewardableCells(), 1);
    EXPECT_EQ(levels()->getCurStageBeeCoinsAllocated(), 2);
    EXPECT_EQ(levels()->getCurStageBeeCoinsRewarded(), 1);
    for (const auto& [pos, candidate] : game->getCells()) {
        if (candidate->isRewardable()) {
            tapCell(pos);
        }
    }
    advance(2);

    open(0, 0);
    EXPECT_EQ(rewardableCells(), 0);
    EXPECT_EQ(levels()->getCurStageBeeCoinsRewarded(), 2);
}

}  // namespace
