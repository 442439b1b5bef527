// End-to-end: the headless game opens stages as a player would reach them and
// solves each with the `solve` command, through real touches.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Director.h"
#include "engine/backend/headless/TestDriver.h"
#include "engine/script/ScriptRunner.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameManager.h"
#include "game/app/GameServices.h"
#include "game/content/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/play/SolveCommand.h"

namespace {

// Boots the headless game once per test and plays campaign stages through it, checking how the
// unlock frontier moves. SetUp runs frames until the splash has finished, since the tests need the
// loaded game. Each test then calls play for one stage after another, and progress accumulates in
// the LevelManager singleton, so the order of stages matters.
class CampaignPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::TestDriver::Options options;
        options.makeApplication = [] { return std::make_unique<AppDelegate>(); };
        options.onReset = resetGameServices;
        options.searchPaths = {COMBWORK_ASSET_DIR};
        driver = std::make_unique<engine::TestDriver>(options);
        // The splash loads the sheets in the background, then hands over.
        for (int i = 0; i < 600 && !GameManager::getInstance()->splashFinished; ++i) {
            // At most 600 frames are run; the assertion after the loop turns a splash that never
            // finishes into a failure instead of a hang.
            driver->advanceFrames(1);
        }
        ASSERT_TRUE(GameManager::getInstance()->splashFinished);
        driver->advance(1);
    }
    void TearDown() override { driver.reset(); }

    // Opens the stage the way the stages screen does and solves it.
    void play(int level, int stage) {
        GameConfig config;
        config.level = level;
        config.stage = stage;
        GameManager::getInstance()->loadScene(GameScene::createScene(config));
        // Gives the scene change time to happen, as the cast below needs the new GameScene to be
        // the running one.
        driver->advance(0.6f);
        auto* scene = dynamic_cast<GameScene*>(driver->getRunningScene());
        ASSERT_NE(scene, nullptr) << "level " << level << " stage " << stage;
        ASSERT_FALSE(scene->getPieces().empty()) << "level " << level << " stage " << stage;
        engine::ScriptRunner runner;
        registerGameScriptCommands(runner);
        ASSERT_TRUE(runner.load("solve"));
        ASSERT_EQ(driver->runScript(runner, 120), engine::ScriptRunner::State::Finished)
            << "level " << level << " stage " << stage << ": " << runner.getError();
        EXPECT_TRUE(scene->getIsCompleted());
        // The delayed exit waits for the reward flights, then the fade.
        driver->advance(3);
        // Only the address is compared: the scene may already be destroyed after the exit, so it
        // must not be dereferenced here.
        EXPECT_NE(driver->getRunningScene(), scene) << "level " << level << " stage " << stage;
    }

    std::unique_ptr<engine::TestDriver> driver;
};

TEST_F(CampaignPlay, TheFirstThreeLevelsAdvanceStageByStage) {
    LevelManager* levels = LevelManager::getInstance();
    for (int level = 0; level < 3; ++level) {
        const int stages = levels->getTotalStagesCount(level);
        ASSERT_GT(stages, 0);
        for (int stage = 0; stage < stages; ++stage) {
            // The stage must be the frontier before it is played, otherwise solving it would count
            // as a replay and advance nothing.
            ASSERT_EQ(levels->getLastUnlockedLevel(), level);
            ASSERT_EQ(levels->getLastUnlockedStage(), stage);
            play(level, stage);
            // A fatal assertion inside play only returns from play, so the test has to stop itself
            // here.
            if (HasFatalFailure()) {
                return;
            }
            // With 10 stages, stage 8 moves the frontier to stage 9 of the same level, while stage
            // 9 moves it to stage 0 of the next.
            const bool lastOfLevel = stage + 1 == stages;
            EXPECT_EQ(levels->getLastUnlockedLevel(), lastOfLevel ? level + 1 : level);
            EXPECT_EQ(levels->getLastUnlockedStage(), lastOfLevel ? 0 : stage + 1);
            EXPECT_EQ(levels->getShowLevelCompleteAnim(), lastOfLevel);
            // Cleared by hand because the test goes straight to the next stage; left set, it would
            // fail the check after that stage.
            levels->setShowLevelCompleteAnim(false);
            EXPECT_EQ(levels->getCurStageBeeCoinsAllocated(), 0);
            EXPECT_EQ(levels->getCurStageBeeCoinsRewarded(), 0);
        }
    }
    // A replayed stage changes no progress.
    play(0, 2);
    EXPECT_EQ(levels->getLastUnlockedLevel(), 3);
    EXPECT_EQ(levels->getLastUnlockedStage(), 0);
}

TEST_F(CampaignPlay, EveryPuzzleOfTheCampaignIsSolved) {
    LevelManager* levels = LevelManager::getInstance();
    int solved = 0;
    int total = 0;
    for (int level = 0; level < levels->getTotalLevelsCount(); ++level) {
        total += levels->getTotalStagesCount(level);
        for (int stage = 0; stage < levels->getTotalStagesCount(level); ++stage) {
            play(level, stage);
            if (HasFatalFailure()) {
                return;
            }
            ++solved;
        }
    }
    EXPECT_EQ(solved, total);
    // Levels count from 0, so a finished campaign leaves the frontier one past the last valid
    // level.
    EXPECT_EQ(levels->getLastUnlockedLevel(), levels->getTotalLevelsCount());
    EXPECT_EQ(levels->getLastUnlockedStage(), 0);
}

}  // namespace
