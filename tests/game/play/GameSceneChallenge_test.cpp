// The game scene in weekly-challenge mode: set-up from the week's list, the
// weekly bee coins, the way back, and what solving a stage does to the week.
#include <algorithm>
#include <string>
#include <vector>

#include "game/content/ChallengeManager.h"
#include "game/content/LevelManager.h"
#include "game/scenes/ChallengesScene.h"
#include "game/scenes/StageCompleteScene.h"
#include "game/services/LocalizationManager.h"
#include "game/ui/CLabel.h"
#include "tests/game/play/GameSceneTest.h"

namespace {

// Two rows of three cells followed by the grid type, 0. Piece 0 covers (0,0) and (0,1), piece 1
// covers (0,2), (1,1) and (1,2), and piece 2 only (1,0). solve() relies on this split, so a
// different puzzle here needs a different solve().
constexpr const char* kTwoRows = "[[0,0,1],[2,1,1],0]";

// A week of three challenge stages, puzzles 901 to 903.
class GameSceneChallengeTest : public GameSceneTest {
  protected:
    // The week's list and its three puzzles are written before a test opens a scene. All three
    // share one layout, so solve() works whichever stage a test picks.
    void SetUp() override {
        GameSceneTest::SetUp();
        writeFixture("puzzleFiles/weekly_challenges.json", "[[901, 902, 903]]");
        for (int puzzle = 901; puzzle <= 903; ++puzzle) {
            writePuzzle(puzzle, kTwoRows);
        }
    }
    // Mode 1 selects the weekly challenge. The stage is a zero-based index into the week, so
    // openChallenge(1) opens the stage titled 2; the level keeps its default.
    GameScene* openChallenge(int stage) {
        GameConfig config;
        config.mode = 1;
        config.stage = stage;
        return open(config);
    }
    // Places the three pieces, which together cover all six cells. The last call passes 0, as the
    // tests that time the exit themselves do, and leaves the waiting to the caller's advance(). A
    // failed ASSERT_TRUE returns from this helper only, not from the test that called it.
    void solve() {
        place(0);
        place(1);
        place(2, 0);
        ASSERT_TRUE(game->getIsCompleted());
    }
    // Collects the text of the labels that sit exactly two levels below the navigation bar, in
    // child order. The cast skips other nodes, and a bar without such labels gives an empty list.
    [[nodiscard]] std::vector<std::string> titles() const {
        std::vector<std::string> texts;
        for (const auto& child : game->getNavBar()->getChildren()) {
            for (const auto& grandChild : child->getChildren()) {
                if (const auto* label = dynamic_cast<const CLabel*>(grandChild.get())) {
                    texts.push_back(label->getString());
                }
            }
        }
        return texts;
    }
    [[nodiscard]] int rewardableCells() const {
        return int(std::count_if(game->getCells().begin(), game->getCells().end(),
                                 [](const auto& entry) { return entry.second->isRewardable(); }));
    }
};

TEST_F(GameSceneChallengeTest, AChallengeStageShowsItsNumberAndMarksTheWeekStarted) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    // The flag must start out false, or finding it true after opening would prove nothing.
    ASSERT_FALSE(challenges->getCurWeekChallengesStarted());
    openChallenge(1);
    ASSERT_EQ(game->getCells().size(), 6u);
    const std::string stage = LocalizationManager::create()->getLocalizedString("kStage", false);
    const std::vector<std::string> shown = titles();
    EXPECT_NE(std::find(shown.begin(), shown.end(), stage + " 2"), shown.end());
    EXPECT_TRUE(challenges->getCurWeekChallengesStarted());
}

TEST_F(GameSceneChallengeTest, TheWeeklyScheduleDecidesTheBeeCoinsAndSolvingPaysThem) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    challenges->setRewardSchedule("1,1,2,2");  // every stage, two coins
    // The main schedule is zeroed so that the two coins can come only from the challenge schedule,
    // and the main counter can be checked to stay at 0.
    LevelManager::getInstance()->setRewardSchedule("0,0,0,0");
    // The balance is read before the scene opens, so the later check measures the gain of 2 rather
    // than a fixed total.
    const int coins = GameManager::getInstance()->getCoins();
    openChallenge(0);
    EXPECT_EQ(rewardableCells(), 2);
    EXPECT_EQ(game->getGameConfig().beeCoinsAllocated, 2);
    EXPECT_EQ(challenges->getCurStageBeeCoinsAllocated(), 2);
    EXPECT_EQ(LevelManager::getInstance()->getCurStageBeeCoinsAllocated(), 0);

    solve();
    advance(4);
    EXPECT_EQ(GameManager::getInstance()->getCoins(), coins + 2);
    auto* complete = dynamic_cast<StageCompleteScene*>(runningScene());
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->getGameConfig().mode, 1);
    // The config handed to the next scene still carries the solved stage's 2 coins, although the
    // manager's own counters are already back at 0 for the next stage.
    EXPECT_EQ(complete->getGameConfig().beeCoinsAllocated, 2);
    // The next stage starts with its own allotment.
    EXPECT_EQ(challenges->getLastUnlockedStage(), 1);
    EXPECT_EQ(challenges->getCurStageBeeCoinsAllocated(), 0);
    EXPECT_EQ(challenges->getCurStageBeeCoinsRewarded(), 0);
}

// One way of leaving the scene. The lambdas capture nothing, so they convert to a plain function
// pointer; those that don't need the scene ignore the argument.
struct WayOutCase {
    const char* name;
    void (*leave)(GameScene*);
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ChallengeWayOut : public GameSceneChallengeTest,
                        public ::testing::WithParamInterface<WayOutCase> {};

TEST_P(ChallengeWayOut, LeadsBackToTheChallengesScreen) {
    openChallenge(0);
    GetParam().leave(game);
    advance(1);
    EXPECT_NE(dynamic_cast<ChallengesScene*>(runningScene()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ChallengeWayOut,
    ::testing::Values(WayOutCase{"TopBarBack",
                                 [](GameScene* scene) {
                                     scene->onClick(scene->getNavBar()->getChildByName("back"));
                                 }},
                      WayOutCase{"BackKey", [](GameScene*) { engine::TestDriver::pressBack(); }},
                      WayOutCase{"NewWeek",
                                 [](GameScene*) {
                                     GameManager::getInstance()->triggerNotification("notif_2");
                                 }}),
    [](const auto& test) { return std::string(test.param.name); });

// Counterpart of the NewWeek case above: the same notification and the same one-second wait, but
// in a main stage, where the scene must stay.
TEST_F(GameSceneChallengeTest, ANewWeekLeavesAMainStageAlone) {
    writePuzzle(1, kTwoRows);
    open(0, 0);
    GameManager::getInstance()->triggerNotification("notif_2");
    advance(1);
    EXPECT_EQ(runningScene(), game);
}

// The frontier is the last unlocked stage index before and after the solve. With three stages the
// indices run from 0 to 2, so a frontier of 3 means the week is done.
struct CompletionCase {
    const char* name;
    int frontier;
    int solved;
    int frontierAfter;
    bool weekCompleted;
};

class ChallengeCompletion : public GameSceneChallengeTest,
                            public ::testing::WithParamInterface<CompletionCase> {};

// Only solving the frontier stage moves the frontier. With frontier 2, solving 2 gives 3 and
// reports the week completed; solving 0 leaves it at 2 and reports just the stage.
TEST_P(ChallengeCompletion, SolvingAdvancesTheWeekAsTheRulesSay) {
    const CompletionCase& test = GetParam();
    ChallengeManager* challenges = ChallengeManager::getInstance();
    challenges->setLastUnlockedStage(test.frontier);
    openChallenge(test.solved);
    solve();
    advance(4);  // stage index 2 carries bee coins: the exit waits for their flight
    EXPECT_EQ(challenges->getLastUnlockedStage(), test.frontierAfter);
    const std::vector<std::string> events = javaCalls("trackEvent");
    // Counting, rather than searching, also catches an event that is sent twice, and one sent on a
    // replay.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Weekly Challenge Completed"),
              test.weekCompleted ? 1 : 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Stage Completed"), 1);
    auto* complete = dynamic_cast<StageCompleteScene*>(runningScene());
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->getGameConfig().mode, 1);
    // The completion screen gets the stage that was played, not the one just unlocked.
    EXPECT_EQ(complete->getGameConfig().stage, test.solved);
    // The main levels are not touched.
    EXPECT_EQ(LevelManager::getInstance()->getLastUnlockedLevel(), 0);
    EXPECT_EQ(LevelManager::getInstance()->getLastUnlockedStage(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ChallengeCompletion,
    ::testing::Values(CompletionCase{"FrontierStageUnlocksTheNext", 0, 0, 1, false},
                      CompletionCase{"LastStageCompletesTheWeek", 2, 2, 3, true},
                      CompletionCase{"ReplayedStageChangesNothing", 2, 0, 2, false},
                      CompletionCase{"ReplayAfterTheWeekIsDone", 3, 2, 3, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
