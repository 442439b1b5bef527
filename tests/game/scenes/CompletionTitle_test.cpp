/*
 * Measures where the two title lines of a completion screen end up relative to its Continue button
 * and its coin counter. A case launches the game on a given frame, opens one of the two screens
 * and lets time run until nothing moves. The lines are then found by their localized text, and the
 * drawn letters, not the label's own box, are measured on screen. The overlap checks work on those
 * boxes, while the position checks compare the labels' coordinates with a formula on the visible
 * height.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/scenes/LevelCompleteScene.h"
#include "game/scenes/StageCompleteScene.h"
#include "game/services/LocalizationManager.h"
#include "game/ui/CLabel.h"
#include "tests/game/scenes/ScreenTest.h"

namespace {

// One frame shape on one of the two screens. `lifted` is the expected outcome, not an input: true
// where the lines must stand above their rule places.
struct TitleCase {
    const char* name;
    engine::Size frame;
    bool levelComplete;
    bool lifted;
};

// The two title lines and Continue of both completion screens, once every
// animation has ended, on the window shapes the game is played on.
class CompletionTitleTest : public ScreenTest, public ::testing::WithParamInterface<TitleCase> {
  protected:
    FavoScene* open() {
        Launch how;
        how.frame = GetParam().frame;
        launch(how);
        FavoScene* scene = nullptr;
        if (GetParam().levelComplete) {
            scene = show(LevelCompleteScene::createScene(1));
        } else {
            GameConfig config;
            config.level = 1;
            config.stage = 2;
            scene = show(StageCompleteScene::createScene(config));
        }
        // Positions are compared exactly later on, so a line caught in the middle of a move would
        // fail the test.
        driver->advance(2.5f);
        return scene;
    }
    // Searches direct children of the content layer only, for an exact match with the localized
    // text, and returns the first hit. Null means no such label, which the caller has to check.
    static const CLabel* labelSaying(const FavoScene* scene, const std::string& key) {
        const std::string text = LocalizationManager::create()->getLocalizedString(key, false);
        for (const auto& child : scene->getContentLayer()->getChildren()) {
            const auto* label = dynamic_cast<const CLabel*>(child.get());
            if (label != nullptr && label->getString() == text) {
                return label;
            }
        }
        return nullptr;
    }
    // What the label draws, on screen: its letters' union.
    static engine::Rect lettersBox(const CLabel* label) {
        auto* letters = const_cast<CLabel*>(label);
        engine::Rect box;
        // The first drawn letter replaces the default rectangle instead of being united with it,
        // so that rectangle never stretches the result. A label with no drawn letter returns it
        // unchanged.
        bool first = true;
        for (int i = 0; i < letters->getStringLength(); ++i) {
            const engine::Sprite* letter = letters->getLetter(i);
            if (letter == nullptr || letter->getBoundingBox().size.height <= 0) {
                continue;  // a space
            }
            const engine::Rect local = letter->getBoundingBox();
            const engine::Vec2 low = label->convertToWorldSpace(local.origin);
            const engine::Vec2 high =
                label->convertToWorldSpace({local.getMaxX(), local.getMaxY()});
            // The size comes from two converted corners, so it already includes the scale of the
            // layers above the label.
            const engine::Rect onScreen(low, engine::Size(high.x - low.x, high.y - low.y));
            box = first ? onScreen : box.unionWithRect(onScreen);
            first = false;
        }
        return box;
    }
};

// Where the rule's places leave "Complete!" clear of Continue, the lines stay
// exactly there; on 3 : 4 they go up just enough for its letters to keep 10
// points above the button, and stay under the top bar's coin counter.
TEST_P(CompletionTitleTest, CompleteStaysClearOfContinueAndUnderTheTopBar) {
    FavoScene* scene = open();
    ASSERT_NE(scene, nullptr);
    const CLabel* first = labelSaying(scene, GetParam().levelComplete ? "kLevel" : "kStage");
    const CLabel* second = labelSaying(scene, "kComplete");
    const engine::Node* button = scene->getContentLayer()->getChildByName("continue");
    const engine::Node* counter = scene->getNavBar()->getChildByName("coins");
    ASSERT_TRUE(first && second && button && counter);

    const float scale = scene->getContentLayer()->getScale();
    const float gap = lettersBox(second).getMinY() - worldBox(button).getMaxY();
    EXPECT_GT(gap, 0);
    EXPECT_LE(lettersBox(first).getMaxY(), worldBox(counter).getMinY());

    const float h = scene->getVisibleSize().height;
    const float ruleFirstY = 0.56f * h + 12;  // after its last move up
    const float ruleSecondY = 0.56f * h - second->getContentSize().height / 2 - 10;
    const float lift = first->getPositionY() - ruleFirstY;
    // Both lines must be off by the same amount, which keeps their spacing at 22 plus half the
    // second line's height, lifted or not.
    EXPECT_FLOAT_EQ(second->getPositionY() - ruleSecondY, lift);
    if (GetParam().lifted) {
        // The gap was measured on screen, so the 10 points are scaled to match. Checking nearness
        // rather than a minimum also fails a title lifted too far.
        EXPECT_NEAR(gap, 10 * scale, 0.01f);
    } else {
        EXPECT_FLOAT_EQ(first->getPositionY(), ruleFirstY);
        EXPECT_FLOAT_EQ(second->getPositionY(), ruleSecondY);
    }
}

// The lifted cases are those with a width to height ratio of 0.75 (576 / 768, 1536 / 2048). The
// narrower ones, 0.625 and about 0.46, expect no lift.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CompletionTitleTest,
    ::testing::Values(TitleCase{"StageDesktopLandscape", {576, 768}, false, true},
                      TitleCase{"LevelDesktopLandscape", {576, 768}, true, true},
                      TitleCase{"StageTablet", {1536, 2048}, false, true},
                      TitleCase{"Stage800x1280", {800, 1280}, false, false},
                      TitleCase{"Level800x1280", {800, 1280}, true, false},
                      TitleCase{"Stage450x720", {450, 720}, false, false},
                      TitleCase{"Level1080x2340", {1080, 2340}, true, false},
                      TitleCase{"Stage1080x2340", {1080, 2340}, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
