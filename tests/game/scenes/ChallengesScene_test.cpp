/*
 * Drives the weekly challenge screen in a headless launch where the time server's answer is faked,
 * so the week, its stage list and the countdown are fixed by one constant. The tests need the
 * launch first, then the time answer, then the frontier stage, and the scene last; two helpers
 * keep that order. What the screen shows is read back from its node tree: cells by tag, labels by
 * child order. Taps, the back key and a notification then check which scene ends up running. The
 * last test swaps in an empty schedule.
 */
#include "game/scenes/ChallengesScene.h"

#include <filesystem>
#include <fstream>

#include "engine/backend/headless/FakeHttpTransport.h"
#include "engine/scene/Layer.h"
#include "game/content/ChallengeManager.h"
#include "game/play/GameScene.h"
#include "game/scenes/HomeScene.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "tests/game/ScopedTimeZone.h"
#include "tests/game/scenes/ScreenTest.h"

namespace {

// Sunday 2027-04-18 20:56:30 UTC, in week 457, whose list (457 mod 30 = 7) has
// 16 stages; 2 days, 3 hours and 3.5 minutes before the week ends.
constexpr int64_t kSundayOfWeek457 = 1808081790;
constexpr int kStagesOfWeek457 = 16;

// Nothing is launched in SetUp: each test launches through launchInWeek or open, so it can pass
// its own Launch settings and look at the managers before the scene exists.
class ChallengesSceneTest : public ScreenTest {
  protected:
    // Launches, lets the time server answer `serverTime` and puts the week's
    // frontier at `stage`.
    void launchInWeek(int64_t serverTime, int stage, Launch how = {}) {
        // The fatal checks below end this helper only, not the test that called it; gtest allows
        // them only in a function returning void, which is why open, with its return value, leaves
        // them here.
        launch(how);
        ASSERT_TRUE(driver->fakeHttp()->respond(
            "GET Time", 200, R"({"dateString":")" + std::to_string(serverTime) + R"("})"));
        // Two frames at 60 Hz let the faked answer reach ChallengeManager; the next check stops
        // the helper if the time was not taken in.
        driver->advance(2.0f / 60);
        ASSERT_TRUE(ChallengeManager::getInstance()->getNetworkTimeLoaded());
        ChallengeManager::getInstance()->setLastUnlockedStage(stage);
    }
    // The pointer is borrowed from the running scene, so fetch a new one after anything that
    // replaces the screen.
    ChallengesScene* open(int stage, Launch how = {}) {
        launchInWeek(kSundayOfWeek457, stage, how);
        return show(ChallengesScene::createScene());
    }
    // A cell's tag is its zero-based stage index, while the number drawn on it is one higher. The
    // result is null when there is no such cell, which the layout test uses to prove that a row
    // ends.
    static CButton* cell(ChallengesScene* scene, int stage) {
        return dynamic_cast<CButton*>(scene->getStageArea()->getChildByTag(stage));
    }
    // Looks at direct children only and keeps their order, so the expected lists in the tests also
    // pin the order in which the labels were added.
    static std::vector<std::string> textsOf(const engine::Node* node) {
        std::vector<std::string> texts;
        for (const auto& child : node->getChildren()) {
            if (const auto* label = dynamic_cast<const CLabel*>(child.get())) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }

    // Being a member, the zone holds for the whole test body, and the local time zone of the
    // machine cannot shift the countdown.
    const ScopedTimeZone utc{"UTC"};
};

TEST_F(ChallengesSceneTest, SixteenStagesMakeRowsOfEightSevenAndOneUnderTheTitleAndCountdown) {
    ChallengesScene* scene = open(0);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(ChallengeManager::getInstance()->getTotalStagesCount(), kStagesOfWeek457);
    EXPECT_EQ(scene->getTag(), ChallengesScene::kSceneTag);

    // Three rows take two pitches of 78 plus one cell height of 104, under a header of 326 and
    // above the banner area: 586 plus the banner height. The first row lies 378 below the top,
    // that is the header and half a cell.
    const float inner = 2 * 78 + 104 + 326 + scene->getBannerAreaHeight();
    const float firstRowY = inner - 378;
    // Eight cells of 90 fill 720 of the 800 points, leaving 40 on each side; half a cell more
    // gives 85 for the first column and 715 for the eighth. The row of seven starts 45 further
    // right, at 130.
    const float left = (800 - 720) / 2 + 45;
    EXPECT_EQ(cell(scene, 0)->getPosition(), engine::Vec2(left, firstRowY));
    EXPECT_EQ(cell(scene, 7)->getPosition(), engine::Vec2(left + 7 * 90, firstRowY));
    EXPECT_EQ(cell(scene, 8)->getPosition(), engine::Vec2(left + 45, firstRowY - 78));
    EXPECT_EQ(cell(scene, 14)->getPosition(), engine::Vec2(left + 45 + 6 * 90, firstRowY - 78));
    // The third row is back at the unshifted column. Its height works out as the banner height
    // plus 52, so the lower edge of the cell rests on the banner area.
    EXPECT_EQ(cell(scene, 15)->getPosition(), engine::Vec2(left, firstRowY - 2 * 78));
    EXPECT_EQ(cell(scene, 16), nullptr);

    // The title and the countdown sit above the cells and scroll with them.
    engine::ScrollView* area = scene->getStageArea();
    const CLabel* title = nullptr;
    // Cells and the timer layer are children here too; the cast skips them. If there were several
    // labels, the last one would be kept.
    for (const auto& child : area->getChildren()) {
        if (const auto* label = dynamic_cast<const CLabel*>(child.get())) {
            title = label;
        }
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Weekly Challenge");
    EXPECT_EQ(title->getAnchorPoint(), engine::Vec2(0.5f, 1));
    EXPECT_EQ(title->getPosition(), engine::Vec2(400, inner - 146));
    EXPECT_EQ(scene->getTimerLayer()->getParent(), area->getInnerContainer());
    EXPECT_EQ(scene->getTimerLayer()->getPosition(), engine::Vec2(0, inner - 326));
    EXPECT_EQ(scene->getTimerLayer()->getContentSize(), engine::Size(800, 90));

    // Fewer rows than the view holds: no bounce, and the area moves up by the difference.
    const float view = 1280 - scene->getTopBarHeight() + 106;
    EXPECT_EQ(area->getContentSize(), engine::Size(800, view));
    EXPECT_FALSE(area->isBounceEnabled());
    EXPECT_EQ(area->getPosition(), engine::Vec2(0, view - inner));
}

TEST_F(ChallengesSceneTest, TheSmallestScreensScaleTheContentDown) {
    ChallengesScene* scene = open(0, {.frame = {800, 1000}});
    ASSERT_EQ(scene->getScreenHeightType(), 1);
    EXPECT_FLOAT_EQ(scene->getContentLayer()->getScale(), 0.9f);
}

// Frontier at stage index 4 of 16; with the default schedule every third stage
// (indices 2, 5, 8 …) carries bee coins.
TEST_F(ChallengesSceneTest, EachCellShowsWhetherItIsDoneCurrentRewardingOrLocked) {
    // Stages 0 to 3 are done, 4 is current, 5 is ahead with bee coins and 6 is ahead without.
    // These are the four looks checked below.
    ChallengesScene* scene = open(4);
    GameManager* game = GameManager::getInstance();

    for (int done = 0; done < 4; ++done) {
        const CButton* completed = cell(scene, done);
        EXPECT_TRUE(hasChildShowing(completed, "stage_complete.png")) << done;
        EXPECT_EQ(completed->getColor(), engine::Color3B(254, 237, 3)) << done;
        EXPECT_EQ(numberOn(completed), nullptr) << done;
    }
    // Stage index 2 was a bee stage, but it is done: no bee, no shine.
    EXPECT_FALSE(hasChildShowing(cell(scene, 2), "reward_bee.png"));

    const CButton* current = cell(scene, 4);
    EXPECT_EQ(current->getTextureName(), game->getHexSprite(0));
    // White is the neutral tint, so the sprite keeps its own colours; the outline of the number
    // comes from the same index 0 as the sprite.
    EXPECT_EQ(current->getColor(), engine::Color3B::WHITE);
    EXPECT_TRUE(hasChildShowing(current, "hex_stroke_white.png"));
    ASSERT_NE(numberOn(current), nullptr);
    EXPECT_EQ(numberOn(current)->getString(), "5");
    EXPECT_EQ(numberOn(current)->getOutlineColor(),
              engine::Color4B(game->getHexOutlineColor(0), 255));

    // A rewarding stage ahead of the frontier has the same yellow tint and missing number as a
    // done one. Only the bee and the shine tell them apart, and it is still locked to taps.
    const CButton* bee = cell(scene, 5);
    EXPECT_TRUE(hasChildShowing(bee, "reward_bee.png"));
    EXPECT_TRUE(hasShine(bee));
    EXPECT_EQ(bee->getColor(), engine::Color3B(254, 237, 3));
    EXPECT_EQ(numberOn(bee), nullptr);

    const CButton* locked = cell(scene, 6);
    EXPECT_EQ(locked->getTextureName(), "hex_white.png");
    EXPECT_EQ(locked->getColor(), engine::Color3B(68, 10, 0));
    ASSERT_NE(numberOn(locked), nullptr);
    EXPECT_EQ(numberOn(locked)->getString(), "7");
    EXPECT_EQ(numberOn(locked)->getTextColor(), engine::Color4B(237, 187, 2, 255));
    EXPECT_FALSE(hasShine(locked));
}

// 2 days, 3 hours and 3.5 minutes left reads as 2 D 3 H 4 M, rounded up.
TEST_F(ChallengesSceneTest, TheCountdownReadsDaysHoursAndMinutesFlushRight) {
    ChallengesScene* scene = open(0);
    engine::Layer* timer = scene->getTimerLayer();
    // Children run from right to left, so read the list backwards: "Resets in 2 D 3 H 4 M".
    EXPECT_EQ(textsOf(timer),
              (std::vector<std::string>{"M", "4", "H", "3", "D", "2", "Resets in"}));

    // Built from the right: each label ends where the one before began, with
    // 10 points before each unit letter's number; numbers sit 5 lower, the text 7 higher.
    std::vector<const CLabel*> labels;
    for (const auto& child : timer->getChildren()) {
        labels.push_back(dynamic_cast<const CLabel*>(child.get()));
    }
    ASSERT_EQ(labels.size(), 7u);
    // The base line is 47.7, so numbers stand at 42.7 and the text at 54.7. The gap at index i
    // lies between label i and the one to its right, added before it.
    const float y0 = 90 * 0.53f;
    EXPECT_FLOAT_EQ(labels[0]->getBoundingBox().getMaxX(), 800 * 0.96f);
    const float gaps[] = {0, 0, 10, 0, 10, 0, 10};
    const float lifts[] = {0, -5, 0, -5, 0, -5, 7};
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_FLOAT_EQ(labels[i]->getPositionY(), y0 + lifts[i]) << i;
        if (i > 0) {
            EXPECT_FLOAT_EQ(labels[i]->getBoundingBox().getMaxX(),
                            labels[i - 1]->getBoundingBox().getMinX() - gaps[i])
                << i;
        }
    }

    // Redrawn only when a number changes: 20 s later the labels are the same ones.
    const CLabel* minutes = labels[1];
    // At first about 210 s remain beyond the whole hours. After 20 s some 190 are left, still 4
    // when rounded up; after 40 s some 170 are left, which reads 3. The time spent opening the
    // screen must stay under 10 s for the first half to hold.
    driver->advance(20);
    EXPECT_EQ(timer->getChildren()[1].get(), minutes);
    driver->advance(20);
    EXPECT_EQ(textsOf(timer),
              (std::vector<std::string>{"M", "3", "H", "3", "D", "2", "Resets in"}));
}

TEST_F(ChallengesSceneTest, TheCurrentAndCompletedStagesOpenTheirPuzzleAndLockedOnesDoNothing) {
    ChallengesScene* scene = open(4);
    for (const int locked : {5, 6}) {  // with and without bee coins
        // Clearing the records before each tap makes the sound check speak of this tap alone.
        clearRecords();
        ASSERT_TRUE(driver->tap(cell(scene, locked)));
        waitForFade();
        EXPECT_EQ(running<ChallengesScene>(), scene) << locked;
        EXPECT_FALSE(played("Hex_Click")) << locked;
    }

    // The loop variable hides the fixture's open method, so the second round builds its screen
    // with show. It has to, because the first tap replaced the old scene with the game; the
    // frontier is still 4, which makes stage 1 a completed one.
    for (const int open : {4, 1}) {
        if (open == 1) {
            scene = show(ChallengesScene::createScene());
        }
        clearRecords();
        ASSERT_TRUE(driver->tap(cell(scene, open)));
        waitForFade();
        auto* game = running<GameScene>();
        ASSERT_NE(game, nullptr) << open;
        EXPECT_EQ(game->getGameConfig().mode, 1);
        EXPECT_EQ(game->getGameConfig().stage, open);
        EXPECT_EQ(game->getGameConfig().level, 0);
        EXPECT_TRUE(played("Hex_Click"));
    }
}

TEST_F(ChallengesSceneTest, BackGoesHomeWhereTheExclamationMarkStaysCleared) {
    // Launching without open leaves a moment to see the mark set before showing the screen clears
    // it.
    launchInWeek(kSundayOfWeek457, 0);
    ChallengeManager* challenges = ChallengeManager::getInstance();
    ASSERT_TRUE(challenges->isExclaMarkEnabled());  // the first answer began a week
    ChallengesScene* scene = show(ChallengesScene::createScene());
    EXPECT_FALSE(challenges->isExclaMarkEnabled());

    clearRecords();
    ASSERT_TRUE(driver->tap(scene->getNavBar()->getChildByName("back")));
    waitForFade();
    ASSERT_NE(running<HomeScene>(), nullptr);
    EXPECT_TRUE(played("Hex_Click"));
    // The mark stays in the home scene's tree and is merely hidden, so the search must find it.
    const engine::Node* mark = running<HomeScene>()->findDescendantByName("excla_mark");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());

    show(ChallengesScene::createScene());
    driver->pressBack();
    // The back key takes effect only after the single-press delay, so time has to pass beyond it
    // before the fade can be waited for.
    driver->advance(BaseScene::kSinglePressDelaySec + 0.1f);
    waitForFade();
    EXPECT_NE(running<HomeScene>(), nullptr);
}

TEST_F(ChallengesSceneTest, ANewWeekBuildsTheScreenAnew) {
    ChallengesScene* scene = open(3);
    // The running scene has the same type before and after, so only a different pointer shows that
    // the screen was rebuilt.
    GameManager::getInstance()->triggerNotification("notif_2");
    waitForFade();
    ChallengesScene* fresh = running<ChallengesScene>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, scene);
}

TEST_F(ChallengesSceneTest, AWeekWithoutStagesShowsOnlyTheNoChallengesText) {
    // The process id keeps test processes running side by side out of each other's directory.
    const std::filesystem::path fixtures = std::filesystem::temp_directory_path() /
                                           ("combwork-challenges-" + std::to_string(::getpid()));
    std::filesystem::create_directories(fixtures / "puzzleFiles");
    // One list with no stages: any week number modulo 1 is 0, so week 457 lands on it. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // launch.
    std::ofstream(fixtures / "puzzleFiles" / "weekly_challenges.json") << "[[]]";
    Launch how;
    how.beforeStart = [&fixtures] {
        // The fixture directory comes first and hides the real schedule, while other files are
        // still found in the asset directory.
        engine::FileUtils::getInstance()->setSearchPaths({fixtures.string(), COMBWORK_ASSET_DIR});
    };
    launchInWeek(kSundayOfWeek457, 0, how);
    // The schedule must have been read during the launch. Were it looked up later, the search
    // would fall through to the real file and stages would appear.
    std::filesystem::remove_all(fixtures);
    ChallengesScene* scene = show(ChallengesScene::createScene());
    ASSERT_NE(scene, nullptr);

    EXPECT_EQ(scene->getStageArea(), nullptr);
    EXPECT_EQ(scene->getTimerLayer(), nullptr);
    const std::vector<std::string> texts = textsOf(scene->getContentLayer());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "No challenges right now.\nCome back soon!");
    const auto* text =
        dynamic_cast<const CLabel*>(scene->getContentLayer()->getChildren().back().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getAnchorPoint(), engine::Vec2(0.5f, 1));
    EXPECT_EQ(text->getPosition(), engine::Vec2(400, 1280 * 0.7f));
    // With no timer layer there is nothing for the countdown update to redraw, so it must not be
    // running.
    EXPECT_FALSE(scene->isScheduled("updateTimer"));
}

}  // namespace
