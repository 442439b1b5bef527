/*
 * Checks the list of levels: its rows and spacers, the emblems drawn from the player's progress,
 * what taps do, the animation after a finished level and the tutorial shade. Progress lives in the
 * shared LevelManager and has to be set after launch() and before the scene is created, because
 * the rows are built from it. Levels count from 0, but list item 0 is a spacer, so item n belongs
 * to level n - 1 throughout. Tests reach into a row by the names of its parts and compare image
 * names, and the animation tests also depend on the exact time since the scene began to run.
 */
#include "game/scenes/LevelsScene.h"

#include "engine/ui/ImageView.h"
#include "game/content/LevelManager.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/StagesScene.h"
#include "tests/game/scenes/ScreenTest.h"

namespace {

// Sets up the player's progress for a test and finds rows and their parts by list item.
class LevelsSceneTest : public ScreenTest {
  protected:
    // Launches with the frontier at stage 0 of `lastUnlocked`, then opens the screen.
    LevelsScene* open(int lastUnlocked, bool animationPending = false, Launch how = {}) {
        launch(how);
        LevelManager* levels = LevelManager::getInstance();
        // The frontier is a level index: with 2, levels 0 and 1 are completed, level 2 is open and
        // level 3 is locked.
        levels->setLastUnlockedLevel(lastUnlocked);
        levels->setShowLevelCompleteAnim(animationPending);
        return show(LevelsScene::createScene());
    }
    // The item number includes the top spacer, so item 3 is the row of level 2. The part may sit
    // at any depth in the row; null comes back when the row does not exist.
    static engine::Node* rowPart(LevelsScene* scene, int item, const std::string& name) {
        engine::Widget* row = scene->getLevelList()->getItem(item);
        return row ? row->findDescendantByName(name) : nullptr;
    }
    static int levelCount() { return LevelManager::getInstance()->getTotalLevelsCount(); }
};

struct ListShapeCase {
    // Becomes the end of the test's name, where the framework accepts letters and digits but no
    // spaces.
    const char* name;
    engine::Size frame;
};

class LevelsListShape : public LevelsSceneTest,
                        public ::testing::WithParamInterface<ListShapeCase> {};

TEST_P(LevelsListShape, HoldsARowPerLevelBetweenTwoSpacers) {
    LevelsScene* scene = open(0, false, {.frame = GetParam().frame});
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getTag(), LevelsScene::kSceneTag);
    const int count = levelCount();
    engine::ListView* list = scene->getLevelList();
    // One row per level plus the spacer at each end, so the last level is item count and the
    // bottom spacer is item count + 1.
    ASSERT_EQ(int(list->getItems().size()), count + 2);
    const float width = scene->getVisibleSize().width;
    // The list is 106 points taller than the space the top bar leaves free.
    EXPECT_EQ(list->getContentSize(),
              engine::Size(width, scene->getVisibleSize().height - scene->getTopBarHeight() + 106));
    EXPECT_EQ(list->getItem(0)->getContentSize(),
              engine::Size(width, LevelsScene::kTopSpacerHeight));
    EXPECT_FALSE(list->getItem(0)->isTouchEnabled());
    // The bottom spacer is as high as the banner area, so the last row can be scrolled clear of
    // it.
    EXPECT_EQ(list->getItem(count + 1)->getContentSize(),
              engine::Size(width, scene->getBannerAreaHeight()));
    EXPECT_FALSE(list->getItem(count + 1)->isTouchEnabled());
    for (int item = 1; item <= count; ++item) {
        EXPECT_EQ(list->getItem(item)->getContentSize(),
                  engine::Size(width, LevelsScene::kRowHeight));
        // Only level 0 is open here, yet all rows take touches: a locked row has to notice the tap
        // in order to bounce.
        EXPECT_TRUE(list->getItem(item)->isTouchEnabled());
        ASSERT_NE(rowPart(scene, item, "hex"), nullptr) << item;
        // Image numbers follow the level and not the item, so item 1 shows hex_0.png.
        EXPECT_TRUE(
            showsFrame(rowPart(scene, item, "hex"), "hex_" + std::to_string(item - 1) + ".png"));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelsListShape,
                         ::testing::Values(ListShapeCase{"Design", {800, 1280}},
                                           // Tall screens keep 15 % of the height for the banner.
                                           ListShapeCase{"Tallest", {1080, 2340}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LevelsSceneTest, EmblemsShowCompletedLevelsTheCurrentOneAndLockedOnes) {
    LevelsScene* scene = open(2);
    EXPECT_TRUE(showsFrame(rowPart(scene, 1, "emblem"), "0_completed.png"));
    EXPECT_TRUE(showsFrame(rowPart(scene, 2, "emblem"), "1_completed.png"));
    EXPECT_TRUE(showsFrame(rowPart(scene, 3, "emblem"), "2_unlocked.png"));
    EXPECT_TRUE(showsFrame(rowPart(scene, 4, "emblem"), "3_locked.png"));
}

// With the frontier at 0, item 2 is level 1 and locked. The tap is accepted, but it may only move
// the hexagon.
TEST_F(LevelsSceneTest, ALockedRowOnlyBounces) {
    LevelsScene* scene = open(0);
    engine::Node* hex = rowPart(scene, 2, "hex");
    clearRecords();
    ASSERT_TRUE(driver->tap(scene->getLevelList()->getItem(2)));
    driver->advanceFrames(3);  // into the swell (0.06 s) and on
    EXPECT_GT(hex->getScale(), LevelsScene::kHexScale);
    // Waits as long as a scene change would need, so a wrongly opened screen would show up; by
    // then the bounce must also be back at its resting scale.
    waitForFade();
    EXPECT_FLOAT_EQ(hex->getScale(), LevelsScene::kHexScale);
    EXPECT_EQ(running<LevelsScene>(), scene);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(LevelsSceneTest, AnOpenRowOpensItsStagesWithAClick) {
    LevelsScene* scene = open(1);
    clearRecords();
    ASSERT_TRUE(driver->tap(scene->getLevelList()->getItem(1)));
    waitForFade();
    auto* stages = running<StagesScene>();
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->getLevel(), 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_Click"});
}

// The frontier is already 3, but the rows are drawn as if it were 2, so that the animation has
// something to change. Without it, item 3 would show 2_completed.png and item 4 3_unlocked.png.
TEST_F(LevelsSceneTest, WhileTheAnimationIsPendingTheListShowsTheOldProgress) {
    LevelsScene* scene = open(3, true);
    EXPECT_TRUE(showsFrame(rowPart(scene, 2, "emblem"), "1_completed.png"));
    EXPECT_TRUE(showsFrame(rowPart(scene, 3, "emblem"), "2_unlocked.png"));
    EXPECT_TRUE(showsFrame(rowPart(scene, 4, "emblem"), "3_locked.png"));
    // The flag is used up once the screen is shown, so the animation does not play again on the
    // next visit.
    EXPECT_FALSE(LevelManager::getInstance()->getShowLevelCompleteAnim());
}

TEST_F(LevelsSceneTest, TheLevelCompleteAnimationSwapsEmblemsAndOpensTheLock) {
    LevelsScene* scene = open(3, true);
    EXPECT_TRUE(played("Hex_Unlock"));
    // Both old emblems are fetched before the clock moves on, because the animation adds the new
    // ones beside them in the same rows.
    engine::Node* finished = rowPart(scene, 3, "emblem");
    engine::Node* locked = rowPart(scene, 4, "emblem");
    ASSERT_NE(finished, nullptr);
    ASSERT_NE(locked, nullptr);
    driver->advance(4);
    // The old emblems stay under the new ones: faded out, and on the last lock frame.
    EXPECT_EQ(finished->getOpacity(), 0);
    EXPECT_TRUE(showsFrame(locked, "lock_unlock_19.png"));
    // A new emblem is added to the parent of the old one and is its last child, which is how the
    // test finds it.
    const auto& finishedParts = finished->getParent()->getChildren();
    EXPECT_TRUE(showsFrame(finishedParts.back(), "2_completed.png"));
    EXPECT_EQ(finishedParts.back()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(finishedParts.back()->getScale(), 1.0f);
    const auto& openedParts = locked->getParent()->getChildren();
    EXPECT_TRUE(showsFrame(openedParts.back(), "3_unlocked.png"));
    EXPECT_EQ(openedParts.back()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(openedParts.back()->getScale(), 1.0f);
}

// Does not use open(), because show() lets time pass before it returns. This test needs the moment
// the scene starts running as its zero.
TEST_F(LevelsSceneTest, TheLockOpensOnlyOnceTheCompletedEmblemHasSettled) {
    launch();
    LevelManager::getInstance()->setLastUnlockedLevel(3);
    LevelManager::getInstance()->setShowLevelCompleteAnim(true);
    auto scene = LevelsScene::createScene();
    engine::Node* locked = rowPart(scene, 4, "emblem");
    GameManager::getInstance()->loadScene(scene);
    // Steps one frame at a time, so the start is known to within a frame.
    while (!scene->isRunning()) {
        driver->advanceFrames(1);
    }
    // The completed emblem's entry lasts 4/3 s from the moment the screen runs.
    driver->advance(4.0f / 3.0f - 0.05f);
    // About 1.28 s in, just before the emblem's entry ends at 1.33 s: the lock must not have
    // moved.
    EXPECT_TRUE(showsFrame(locked, "3_locked.png"));
    driver->advance(0.1f);
    // About 0.05 s after the entry ended. Frames do not fall exactly on that moment, so either of
    // the first two lock images is right.
    EXPECT_TRUE(showsFrame(locked, "lock_unlock_0.png") || showsFrame(locked, "lock_unlock_1.png"));
}

TEST_F(LevelsSceneTest, FinishingTheLastLevelAnimatesOnlyTheFinishedRow) {
    launch();
    const int count = levelCount();
    LevelManager* levels = LevelManager::getInstance();
    // One past the last level index, as after finishing everything. The finished row is item
    // count, and item count + 1 is the spacer, so there is no lock to open.
    levels->setLastUnlockedLevel(count);
    levels->setShowLevelCompleteAnim(true);
    LevelsScene* scene = show(LevelsScene::createScene());
    ASSERT_NE(scene, nullptr);
    driver->advance(4);
    EXPECT_EQ(rowPart(scene, count, "emblem")->getOpacity(), 0);
    EXPECT_FALSE(levels->getShowLevelCompleteAnim());
}

TEST_F(LevelsSceneTest, BackReturnsHome) {
    LevelsScene* scene = open(0);
    clearRecords();
    ASSERT_TRUE(driver->tap(scene->getNavBar()->getChildByName("back")));
    waitForFade();
    EXPECT_NE(running<HomeScene>(), nullptr);
    // The home screen may play sounds of its own after the fade, so only the first one is
    // compared.
    EXPECT_EQ(sounds().front(), "Hex_Click");
}

TEST_F(LevelsSceneTest, NothingReactsWhileInteractionIsOff) {
    LevelsScene* scene = open(1);
    GameManager::getInstance()->setUserIntractionEnabled(false);
    clearRecords();
    // Item 1 is the completed level 0, which opens its stages when interaction is on, so the row
    // itself is no reason for nothing to happen.
    driver->tap(scene->getLevelList()->getItem(1));
    driver->tap(scene->getNavBar()->getChildByName("back"));
    driver->pressBack();
    driver->advance(1);
    EXPECT_EQ(running<LevelsScene>(), scene);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(LevelsSceneTest, TheTutorialShadesAllButTheFirstRowAndItsButtonOpensLevelOne) {
    LevelsScene* scene = open(1, false, {.tutorialsCompleted = false});
    driver->advance(LevelsScene::kTutorialDelaySec);
    engine::ImageView* overlay = scene->getTutorialOverlay();
    // The overlay is fully transparent itself but takes touches, which keeps them from the list
    // below; the visible shade is drawn by its children.
    EXPECT_TRUE(overlay->isTouchEnabled());
    EXPECT_EQ(overlay->getOpacity(), 0);
    engine::Node* button = overlay->getChildByName("tutorial_play");
    ASSERT_NE(button, nullptr);
    engine::Widget* firstRow = scene->getLevelList()->getItem(1);
    // The row's position is relative to the list's scrolling container, so it is converted to
    // world coordinates before the overlay's button is compared with it.
    const engine::Vec2 rowCorner =
        scene->getLevelList()->getInnerContainer()->convertToWorldSpace(firstRow->getPosition());
    EXPECT_EQ(button->getPosition(), rowCorner);
    EXPECT_EQ(button->getContentSize(), firstRow->getContentSize());
    // The shade stops 200 points under the row and fades out towards it.
    EXPECT_FLOAT_EQ(overlay->getChildren().front()->getContentSize().height, rowCorner.y - 200);

    // The second row is open, but under the shade a tap there reaches nothing.
    driver->tap(scene->getLevelList()->getItem(2));
    waitForFade();
    EXPECT_EQ(running<LevelsScene>(), scene);
    // The overlay's button stands in for the first row, so it must open the same stages as a tap
    // on that row: those of level 0.
    ASSERT_TRUE(driver->tap(button));
    waitForFade();
    auto* stages = running<StagesScene>();
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->getLevel(), 0);
}

}  // namespace
