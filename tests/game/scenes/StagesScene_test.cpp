/*
 * Checks how a level's stages are split into rows, and how the stages screen lays them out, draws
 * them and reacts to taps. The split is a static function tested without starting the game; the
 * rest runs the headless application. There the look of a cell and its response depend on the
 * frontier, the last unlocked level and stage, which the fixture sets after the launch and before
 * the screen is created. Cells are looked up by their stage index, which serves as their tag.
 */
#include "game/scenes/StagesScene.h"

#include "engine/ui/ImageView.h"
#include "game/content/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/scenes/LevelsScene.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "tests/game/scenes/ScreenTest.h"

namespace {

struct RowSplitCase {
    const char* name;
    int stages;
    int screenHeightType;
    std::vector<int> rows;
};

// A plain parameterized test is enough, because splitIntoRows needs neither a scene nor a running
// application.
class StagesRowSplit : public ::testing::TestWithParam<RowSplitCase> {};

TEST_P(StagesRowSplit, FillsRowsGreedilyFromTheTop) {
    EXPECT_EQ(StagesScene::splitIntoRows(GetParam().stages, GetParam().screenHeightType),
              GetParam().rows);
}

// Rows take 8 and 7 in turn, and the last one takes what is left: 20 becomes 8, 7 and 5. Height
// type 5 uses rows of 5 instead, and no stages give an empty list rather than a row of 0.
INSTANTIATE_TEST_SUITE_P(Counts, StagesRowSplit,
                         ::testing::Values(RowSplitCase{"Fifteen", 15, 2, {8, 7}},
                                           RowSplitCase{"Sixteen", 16, 2, {8, 7, 1}},
                                           RowSplitCase{"Twenty", 20, 4, {8, 7, 5}},
                                           RowSplitCase{"TwentyOnTheTallest", 20, 5, {5, 5, 5, 5}},
                                           RowSplitCase{"Seven", 7, 1, {7}},
                                           RowSplitCase{"None", 0, 3, {}}),
                         [](const auto& test) { return std::string(test.param.name); });

class StagesSceneTest : public ScreenTest {
  protected:
    // Launches with the frontier at (lastLevel, lastStage) and opens `level`.
    StagesScene* open(int level, int lastLevel, int lastStage, Launch how = {}) {
        // The order matters: the launch starts the services, the frontier is then set on them, and
        // only then is the screen built from it.
        launch(how);
        LevelManager* levels = LevelManager::getInstance();
        levels->setLastUnlockedLevel(lastLevel);
        levels->setLastUnlockedStage(lastStage);
        return show(StagesScene::createScene(level));
    }
    // Null when the area has no child with this tag, which is also how a test shows that a level
    // ends where it should.
    static CButton* cell(StagesScene* scene, int stage) {
        return dynamic_cast<CButton*>(scene->getStageArea()->getChildByTag(stage));
    }
    // The first stage after `from` of the frontier level that carries bee coins.
    static int firstBeeStageAfter(int level, int from) {
        // The search starts behind `from` and ends with the level, giving -1 when no later stage
        // carries coins. Callers need a real index before they pass it to cell.
        LevelManager* levels = LevelManager::getInstance();
        for (int stage = from + 1; stage < levels->getTotalStagesCount(level); ++stage) {
            if (levels->isStageContainsBeeCoins(level, stage)) {
                return stage;
            }
        }
        return -1;
    }
};

TEST_F(StagesSceneTest, SixteenStagesMakeAHoneycombOfEightSevenAndOne) {
    constexpr int kLevelWithSixteen = 4;
    StagesScene* scene = open(kLevelWithSixteen, kLevelWithSixteen, 0);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(LevelManager::getInstance()->getTotalStagesCount(kLevelWithSixteen), 16);
    EXPECT_EQ(scene->getTag(), StagesScene::kSceneTag);
    // Three rows 78 apart with cells 104 high need 2 * 78 + 104 = 260 points, plus 146 above them
    // and the banner area below. The first row's centre is half a cell, 52, under the top margin,
    // which puts the third row's centre 52 above the banner area.
    const float inner = 146 + (2 * 78 + 104) + scene->getBannerAreaHeight();
    const float firstRowY = inner - 146 - 52;
    // Eight cells of 90 fill 720 of the 800 points, leaving 40 on either side. The first centre is
    // at 40 + 45 = 85 and the eighth at 85 + 630 = 715, its mirror image.
    const float left = (800 - 720) / 2 + 45;
    EXPECT_EQ(cell(scene, 0)->getPosition(), engine::Vec2(left, firstRowY));
    EXPECT_EQ(cell(scene, 7)->getPosition(), engine::Vec2(left + 7 * 90, firstRowY));
    // The row of seven is shifted by half a cell so that it fits into the gaps: it runs from 130
    // to 670, again centred in 800.
    EXPECT_EQ(cell(scene, 8)->getPosition(), engine::Vec2(left + 45, firstRowY - 78));
    EXPECT_EQ(cell(scene, 14)->getPosition(), engine::Vec2(left + 45 + 6 * 90, firstRowY - 78));
    // The one stage of the third row starts it at the left, like the first row.
    EXPECT_EQ(cell(scene, 15)->getPosition(), engine::Vec2(left, firstRowY - 2 * 78));
    EXPECT_EQ(cell(scene, 16), nullptr);

    // Fewer stages than the view holds: no bounce, and the area moves up by the difference.
    engine::ScrollView* area = scene->getStageArea();
    const float view = 1280 - scene->getTopBarHeight() + 106;
    EXPECT_FALSE(area->isBounceEnabled());
    EXPECT_EQ(area->getPosition(), engine::Vec2(0, view - inner));
}

TEST_F(StagesSceneTest, TheTallestScreenScalesTheContentAndUsesRowsOfFive) {
    StagesScene* scene = open(8, 8, 0, {.frame = {1080, 2340}});
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getScreenHeightType(), 5);
    ASSERT_EQ(LevelManager::getInstance()->getTotalStagesCount(8), 20);
    EXPECT_FLOAT_EQ(scene->getContentLayer()->getScale(), 1.18f);
    // Five cells and the half-cell shift of every second row take 5.5 * 90 = 495 points, so the
    // first centre is at 152.5 + 45 = 197.5. The positions are local to the parent and so don't
    // include the 1.18 scale.
    const float left = (800 - 495) / 2.0f + 45;
    EXPECT_FLOAT_EQ(cell(scene, 0)->getPositionX(), left);
    EXPECT_FLOAT_EQ(cell(scene, 5)->getPositionX(), left + 45);
    // With five to a row, stage 15 opens the fourth row, three steps of 78 below stage 0.
    EXPECT_FLOAT_EQ(cell(scene, 0)->getPositionY() - cell(scene, 15)->getPositionY(), 3 * 78);
}

TEST_F(StagesSceneTest, CellsShowCompletedCurrentBeeRewardAndLockedLooks) {
    // With the frontier at stage 3 of level 1, stages 0 to 2 are completed, 3 is current and the
    // later ones are locked.
    StagesScene* scene = open(1, 1, 3);
    ASSERT_NE(scene, nullptr);
    GameManager* game = GameManager::getInstance();
    const int bee = firstBeeStageAfter(1, 3);
    ASSERT_GT(bee, 3);

    for (int stage : {0, 2}) {
        EXPECT_EQ(cell(scene, stage)->getTextureName(), "hex_white.png");
        EXPECT_EQ(cell(scene, stage)->getColor(), engine::Color3B(254, 237, 3));
        EXPECT_TRUE(hasChildShowing(cell(scene, stage), "stage_complete.png")) << stage;
        EXPECT_EQ(numberOn(cell(scene, stage)), nullptr);
    }
    CButton* current = cell(scene, 3);
    EXPECT_EQ(current->getTextureName(), game->getHexSprite(1));
    EXPECT_EQ(current->getColor(), engine::Color3B::WHITE);
    ASSERT_NE(numberOn(current), nullptr);
    // Indexes count from zero but the player sees numbers from one, so stage 3 reads "4".
    EXPECT_EQ(numberOn(current)->getString(), "4");
    EXPECT_EQ(numberOn(current)->getOutlineColor(),
              engine::Color4B(game->getHexOutlineColor(1), 255));

    CButton* reward = cell(scene, bee);
    EXPECT_TRUE(hasChildShowing(reward, "reward_bee.png"));
    EXPECT_TRUE(hasShine(reward));
    EXPECT_EQ(numberOn(reward), nullptr);

    // Picks a locked stage without coins. If the first bee stage is 4, the next one is tried and
    // the assertion below confirms that it carries none; otherwise 4 lies before the first bee
    // stage and is plain.
    const int locked = bee == 4 ? 5 : 4;
    ASSERT_FALSE(LevelManager::getInstance()->isStageContainsBeeCoins(1, locked));
    EXPECT_EQ(cell(scene, locked)->getColor(), engine::Color3B(68, 10, 0));
    ASSERT_NE(numberOn(cell(scene, locked)), nullptr);
    EXPECT_EQ(numberOn(cell(scene, locked))->getTextColor(), engine::Color4B(237, 187, 2, 255));
    EXPECT_FALSE(hasShine(cell(scene, locked)));
}

TEST_F(StagesSceneTest, ALockedStageDoesNothingEvenWithABeeReward) {
    StagesScene* scene = open(1, 1, 3);
    const int bee = firstBeeStageAfter(1, 3);
    const int locked = bee == 4 ? 5 : 4;
    clearRecords();
    ASSERT_TRUE(driver->tap(cell(scene, bee)));
    ASSERT_TRUE(driver->tap(cell(scene, locked)));
    // Leaves time for a scene change to show up, so that a stage opened by mistake would be
    // caught.
    waitForFade();
    EXPECT_EQ(running<StagesScene>(), scene);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(StagesSceneTest, TheCurrentStageStartsItsPuzzle) {
    StagesScene* scene = open(1, 1, 3);
    clearRecords();
    ASSERT_TRUE(driver->tap(cell(scene, 3)));
    waitForFade();
    auto* game = running<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getGameConfig().mode, 0);
    EXPECT_EQ(game->getGameConfig().level, 1);
    EXPECT_EQ(game->getGameConfig().stage, 3);
    EXPECT_EQ(sounds().front(), "Hex_Click");
}

TEST_F(StagesSceneTest, AnEarlierLevelShowsEveryStageCompletedAndPlayable) {
    // The frontier's stage 0 belongs to level 2. It must not limit level 0, where even the last
    // stage is complete and can be played.
    StagesScene* scene = open(0, 2, 0);
    const int count = LevelManager::getInstance()->getTotalStagesCount(0);
    for (int stage = 0; stage < count; ++stage) {
        EXPECT_TRUE(hasChildShowing(cell(scene, stage), "stage_complete.png")) << stage;
    }
    ASSERT_TRUE(driver->tap(cell(scene, count - 1)));
    waitForFade();
    auto* game = running<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getGameConfig().level, 0);
    EXPECT_EQ(game->getGameConfig().stage, count - 1);
}

TEST_F(StagesSceneTest, BackReturnsToTheLevels) {
    StagesScene* scene = open(0, 0, 0);
    ASSERT_TRUE(driver->tap(scene->getNavBar()->getChildByName("back")));
    waitForFade();
    EXPECT_NE(running<LevelsScene>(), nullptr);
}

TEST_F(StagesSceneTest, TheTutorialHighlightsTheFirstStageAndItsButtonStartsIt) {
    // The frontier at stage 2 leaves stage 1 playable, so only the overlay can be what stops the
    // tap on it further down.
    StagesScene* scene = open(0, 0, 2, {.tutorialsCompleted = false});
    driver->advance(StagesScene::kTutorialDelaySec);
    engine::ImageView* overlay = scene->getTutorialOverlay();
    EXPECT_EQ(overlay->getOpacity(), 163);
    auto* button = dynamic_cast<CButton*>(overlay->getChildByName("stage"));
    ASSERT_NE(button, nullptr);
    // The cell's position is local to the scrolling container, so it is converted to world space
    // before it is compared with the highlighted button.
    const engine::Vec2 first = scene->getStageArea()->getInnerContainer()->convertToWorldSpace(
        cell(scene, 0)->getPosition());
    // The copy wears the level's own hexagon, although stage 0 lies behind the frontier and its
    // real cell has the completed look.
    EXPECT_EQ(button->getTextureName(), GameManager::getInstance()->getHexSprite(0));
    // The copy covers the real cell exactly, and keeps covering it.
    driver->advance(1);
    EXPECT_EQ(button->getPosition(), first);
    // The cell is measured again because the copy would come apart from it if the stage area moved
    // under the overlay.
    EXPECT_EQ(scene->getStageArea()->getInnerContainer()->convertToWorldSpace(
                  cell(scene, 0)->getPosition()),
              first);

    // The second stage is open, but under the shade it cannot be reached.
    driver->tap(cell(scene, 1));
    waitForFade();
    EXPECT_EQ(running<StagesScene>(), scene);
    ASSERT_TRUE(driver->tap(button));
    waitForFade();
    auto* game = running<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getGameConfig().stage, 0);
}

}  // namespace
