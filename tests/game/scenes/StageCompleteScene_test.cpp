/*
 * Drives the headless game through the screen that follows a solved puzzle: its coin reward, its
 * ways out, the reward video offer, the ad on leaving and the tutorial. The tests launch the
 * application, put the screen up through the game's own fade, then tap nodes or trigger
 * notifications. Results are read back from the running scene, the sounds played and the recorded
 * Java calls. Those records pile up from the launch on, so clearRecords has to run just before the
 * action whose effects are checked. Coins, unlocked levels and settings live in singletons, so a
 * test touches them only after launch.
 */
#include "game/scenes/StageCompleteScene.h"

#include "engine/ui/ImageView.h"
#include "game/content/ChallengeManager.h"
#include "game/content/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/scenes/ChallengesScene.h"
#include "game/scenes/CompletionAnimations.h"
#include "game/scenes/StagesScene.h"
#include "game/ui/Bee.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "tests/game/scenes/ScreenTest.h"

namespace {

// Mode 0 is a stage of the main campaign and mode 1 a weekly challenge, as the screens reached
// from them show. Level and stage count from zero, so configOf(0, 1, 2) is the third stage of the
// second level.
GameConfig configOf(int mode, int level, int stage, int beeCoins = 0) {
    GameConfig config;
    config.mode = mode;
    config.level = level;
    config.stage = stage;
    config.beeCoinsAllocated = beeCoins;
    return config;
}

class StageCompleteSceneTest : public ScreenTest {
  protected:
    // The result is null if some other kind of scene is running after the fade. Tests that must
    // change the unlocked levels between start and screen call launch and show themselves.
    StageCompleteScene* open(const GameConfig& config, Launch how = {}) {
        launch(how);
        return show(StageCompleteScene::createScene(config));
    }
    // ASSERT_TRUE needs a function returning void, and a failed tap ends only this helper, not the
    // calling test. Once it returns, another screen should be running, so don't go on using the
    // scene pointer.
    void leaveByBack(StageCompleteScene* scene) {
        ASSERT_TRUE(driver->tap(scene->getNavBar()->getChildByName("back")));
        waitForFade();
    }
    // Finds the coin by its texture among the direct children of the content layer. Null means the
    // stage paid nothing, which the test without bee coins relies on.
    static engine::Node* rewardCoin(StageCompleteScene* scene) {
        for (const auto& child : scene->getContentLayer()->getChildren()) {
            const auto* button = dynamic_cast<const CButton*>(child.get());
            if (button && button->getTextureName() == "bee_coin_with_shadow.png") {
                return child.get();
            }
        }
        return nullptr;
    }
    // Counts direct children only. showsFrame compares the frame object with the cached one, so
    // labels, buttons with other art and sprites without a frame add nothing.
    static int flyingCoins(StageCompleteScene* scene) {
        int count = 0;
        for (const auto& child : scene->getContentLayer()->getChildren()) {
            count += showsFrame(child, "hex_reward.png") ? 1 : 0;
        }
        return count;
    }
};

// configOf leaves the coins at 0 here. The panel must be missing from the tree, not merely hidden,
// hence the checks for null rather than for visibility.
TEST_F(StageCompleteSceneTest, AStageWithoutBeeCoinsShowsNoCoinAmountOrPanel) {
    StageCompleteScene* scene = open(configOf(0, 1, 2));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getTag(), StageCompleteScene::kSceneTag);
    EXPECT_TRUE(played("Hex_StageComplete"));
    EXPECT_EQ(scene->getContentLayer()->getChildByName("box"), nullptr);
    EXPECT_EQ(scene->findDescendantByName("watch_ad"), nullptr);
    EXPECT_EQ(rewardCoin(scene), nullptr);
    EXPECT_NE(scene->getContentLayer()->getChildByName("continue"), nullptr);
    EXPECT_NE(scene->getContentLayer()->getChildByName("lbl_complete"), nullptr);
}

TEST_F(StageCompleteSceneTest, BeeCoinsBringTheCoinTheAmountAndTheDoubleRewardOffer) {
    StageCompleteScene* scene = open(configOf(0, 1, 2, 7));
    ASSERT_NE(scene, nullptr);
    driver->advance(1.5f);  // every pop-in has ended
    engine::Node* coin = rewardCoin(scene);
    ASSERT_NE(coin, nullptr);
    engine::Node* box = scene->getContentLayer()->getChildByName("box");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
    EXPECT_EQ(box->getOpacity(), 255);
    // Both nodes are children of the content layer, so their coordinates compare directly. The
    // bounding box follows the coin's scale, which is why this holds only after the pop-ins: the
    // panel then sits 75 points below the coin's lower edge.
    EXPECT_FLOAT_EQ(box->getPositionY(), coin->getBoundingBox().getMinY() - 75);
    EXPECT_NE(box->getChildByName("watch_ad"), nullptr);
    bool amountShown = false;
    // The amount is found by its text: 7 allocated coins must appear as "+7" on some label of the
    // layer.
    for (const auto& child : scene->getContentLayer()->getChildren()) {
        const auto* label = dynamic_cast<const CLabel*>(child.get());
        amountShown = amountShown || (label && label->getString() == "+7");
    }
    EXPECT_TRUE(amountShown);
}

TEST_F(StageCompleteSceneTest, ContinueStartsTheNextStageWithoutItsBeeCoins) {
    StageCompleteScene* scene = open(configOf(0, 1, 2, 7));
    // Drops the completion sound played on opening, so that the click can be the first name in the
    // list. Anything played during the following second would also land in front of it and fail
    // the last check.
    clearRecords();
    driver->advance(1);
    ASSERT_TRUE(driver->tap(scene->getContentLayer()->getChildByName("continue")));
    waitForFade();
    auto* game = running<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getGameConfig().level, 1);
    EXPECT_EQ(game->getGameConfig().stage, 3);
    EXPECT_EQ(sounds().front(), "Hex_Click");
}

TEST_F(StageCompleteSceneTest, ContinueOnTheLastStageOfAReplayedLevelOpensItsStages) {
    launch();
    // With the frontier at level 2, level 0 counts as a replay. This has to be set before Continue
    // is tapped, as it decides where the button leads.
    LevelManager::getInstance()->setLastUnlockedLevel(2);
    const int last = LevelManager::getInstance()->getTotalStagesCount(0) - 1;
    StageCompleteScene* scene = show(StageCompleteScene::createScene(configOf(0, 0, last)));
    driver->advance(1);
    ASSERT_TRUE(driver->tap(scene->getContentLayer()->getChildByName("continue")));
    waitForFade();
    auto* stages = running<StagesScene>();
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->getLevel(), 0);
}

TEST_F(StageCompleteSceneTest, ContinueOnTheWeeksLastChallengeOpensTheChallenges) {
    launch();
    // With no challenges loaded the count is 0, and the max keeps the stage index at 0 instead of
    // -1.
    const int last = std::max(0, ChallengeManager::getInstance()->getTotalStagesCount() - 1);
    StageCompleteScene* scene = show(StageCompleteScene::createScene(configOf(1, 0, last)));
    driver->advance(1);
    ASSERT_TRUE(driver->tap(scene->getContentLayer()->getChildByName("continue")));
    waitForFade();
    EXPECT_NE(running<ChallengesScene>(), nullptr);
}

// The name becomes the suffix of the generated test, so it must be unique and hold only letters,
// digits and underscores.
struct AdRuleCase {
    const char* name;
    GameConfig config;
    bool adExpected;
};

// ScreenTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class StageCompleteAdRule : public StageCompleteSceneTest,
                            public ::testing::WithParamInterface<AdRuleCase> {};

// The whole list of arguments is compared, so a second ad request would fail as surely as a
// missing one.
TEST_P(StageCompleteAdRule, LeavingAsksForAFullScreenAdExceptEarlyInTheFirstLevel) {
    StageCompleteScene* scene = open(GetParam().config);
    clearRecords();
    leaveByBack(scene);
    EXPECT_EQ(javaTextArgs("showFullscreenAd"), GetParam().adExpected
                                                    ? std::vector<std::string>{"PUZZLE_COMPLETED"}
                                                    : std::vector<std::string>{});
}

// The cases sit on both sides of the limit: in level 0, stage index 5 brings no ad and index 6
// does. Stage 0 of level 1 and stage 0 of a challenge both bring one, so the exemption depends on
// mode and level as well as on the stage.
INSTANTIATE_TEST_SUITE_P(Stages, StageCompleteAdRule,
                         ::testing::Values(AdRuleCase{"FirstStage", configOf(0, 0, 0), false},
                                           AdRuleCase{"SixthStage", configOf(0, 0, 5), false},
                                           AdRuleCase{"SeventhStage", configOf(0, 0, 6), true},
                                           AdRuleCase{"SecondLevel", configOf(0, 1, 0), true},
                                           AdRuleCase{"Challenge", configOf(1, 0, 0), true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(StageCompleteSceneTest, BackLeadsToTheStagesOrTheChallenges) {
    StageCompleteScene* scene = open(configOf(0, 1, 2));
    leaveByBack(scene);
    ASSERT_NE(running<StagesScene>(), nullptr);
    EXPECT_EQ(running<StagesScene>()->getLevel(), 1);

    // Runs in the same application, without a second launch: the new screen simply replaces the
    // stages screen left by the first half.
    leaveByBack(show(StageCompleteScene::createScene(configOf(1, 0, 0))));
    EXPECT_NE(running<ChallengesScene>(), nullptr);
}

TEST_F(StageCompleteSceneTest, WatchAdStoresTheRewardAndAsksForTheVideo) {
    StageCompleteScene* scene = open(configOf(0, 1, 2, 6));
    driver->advance(1.5f);
    clearRecords();
    ASSERT_TRUE(driver->tap(scene->findDescendantByName("watch_ad")));
    // The offer is saved before the video runs, so the coins can be matched to it later. The saved
    // reward type and the name passed to Java are two different strings, and each has to stay as
    // it is.
    const RewardVideoParams saved = GameManager::getInstance()->getRewardVideoSavedParams();
    EXPECT_EQ(saved.rewardType, "DOUBLE_YOUR_REWARD");
    EXPECT_EQ(saved.coins, 6);
    EXPECT_EQ(javaTextArgs("showRewardVideo"), std::vector<std::string>{"DOUBLE_REWARD"});
    // Until the video pays, the offer stays.
    driver->advance(2);
    EXPECT_TRUE(scene->getContentLayer()->getChildByName("box")->isVisible());
}

TEST_F(StageCompleteSceneTest, TheDoubledRewardFliesToTheCounterAndShowsWhenItArrives) {
    StageCompleteScene* scene = open(configOf(0, 1, 2, 6));
    driver->advance(1.5f);
    GameManager* game = GameManager::getInstance();
    // Taken before the credit, because the label has to keep showing this old total while the
    // coins are in the air.
    const int before = game->getCoins();
    game->addCoins(6, false);  // the platform credits the video's coins unannounced
    clearRecords();
    GameManager::getInstance()->triggerNotification("notif_12");
    // No frame has run since the notification, so the coins must be created at once, not one by
    // one as they take off.
    EXPECT_EQ(flyingCoins(scene), kFlightCoinCount);

    // The start delay plus one interval per coin, the time by which the counter must show the new
    // total.
    const float total =
        StageCompleteScene::kDoubleCoinStartSec + kFlightCoinCount * kFlightCoinIntervalSec;
    driver->advanceFrames(3);
    EXPECT_FALSE(scene->getContentLayer()->getChildByName("box")->isVisible());
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_Coins"});
    // At 70 percent of the flight the label must still be old. The later 30 percent completes the
    // total, and the three frames already run put the second check slightly past it, so rounding
    // cannot make it too early.
    driver->advance(0.7f * total);
    EXPECT_EQ(scene->getBee()->getCurRunningAnim(), BEE_ANIM_FLUTTER);
    EXPECT_EQ(scene->getCoinsLabel()->getString(), std::to_string(before));
    driver->advance(0.3f * total);
    EXPECT_EQ(scene->getCoinsLabel()->getString(), std::to_string(before + 6));
    // The coins must leave the layer afterwards, since flyingCoins would count hidden ones too.
    driver->advance(1);
    EXPECT_EQ(flyingCoins(scene), 0);
}

// The same notification is sent to both modes. A main stage must keep the very same scene object,
// while a challenge result gives way to the challenges screen.
TEST_F(StageCompleteSceneTest, ANewChallengeWeekLeavesAMainStageAlone) {
    StageCompleteScene* scene = open(configOf(0, 1, 2));
    GameManager::getInstance()->triggerNotification("notif_2");
    waitForFade();
    EXPECT_EQ(running<StageCompleteScene>(), scene);

    show(StageCompleteScene::createScene(configOf(1, 0, 0)));
    GameManager::getInstance()->triggerNotification("notif_2");
    waitForFade();
    EXPECT_NE(running<ChallengesScene>(), nullptr);
}

TEST_F(StageCompleteSceneTest, NothingReactsWhileInteractionIsOff) {
    StageCompleteScene* scene = open(configOf(0, 1, 2, 3));
    driver->advance(1.5f);
    GameManager::getInstance()->setUserIntractionEnabled(false);
    clearRecords();
    // The results of these taps are ignored on purpose: what counts is that no sound, video
    // request or scene change follows.
    driver->tap(scene->getContentLayer()->getChildByName("continue"));
    driver->tap(scene->findDescendantByName("watch_ad"));
    driver->pressBack();
    driver->advance(1);
    EXPECT_EQ(running<StageCompleteScene>(), scene);
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(javaCalls("showRewardVideo").empty());
}

TEST_F(StageCompleteSceneTest, TheTutorialsOkCompletesTheTutorial) {
    StageCompleteScene* scene = open(configOf(0, 0, 0), {.tutorialsCompleted = false});
    // The overlay comes up only after this delay. It then takes touches, which is what shields the
    // buttons beneath it.
    driver->advance(StageCompleteScene::kTutorialDelaySec);
    engine::ImageView* overlay = scene->getTutorialOverlay();
    EXPECT_EQ(overlay->getOpacity(), 135);
    EXPECT_TRUE(overlay->isTouchEnabled());
    // Continue lies under the overlay until the tutorial is done.
    driver->tap(scene->getContentLayer()->getChildByName("continue"));
    // Gives a wrongly started scene change time to finish. Without the wait the next check would
    // pass even if Continue had worked.
    waitForFade();
    ASSERT_EQ(running<StageCompleteScene>(), scene);

    clearRecords();
    ASSERT_TRUE(driver->tap("tutorial_ok"));
    EXPECT_TRUE(GameManager::getInstance()->isTutorialsCompleted());
    // The overlay node stays in place after the tutorial, emptied, transparent and with touch off.
    // If touch stayed on, it would go on blocking Continue though nobody could see it.
    EXPECT_EQ(overlay->getChildrenCount(), 0u);
    EXPECT_EQ(overlay->getOpacity(), 0);
    EXPECT_FALSE(overlay->isTouchEnabled());
    EXPECT_EQ(javaCalls("showBannerAd").size(), 1u);
    ASSERT_TRUE(driver->tap(scene->getContentLayer()->getChildByName("continue")));
    waitForFade();
    EXPECT_NE(running<GameScene>(), nullptr);
}

}  // namespace
