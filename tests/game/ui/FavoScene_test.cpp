/*
 * Checks the bar at the top of a scene: its layout on different screen shapes, the banner band,
 * the coin counter with its earn-coin animation, the bee's idle timing and which touches the bar
 * takes. Tests show a small scene with the bar, change the balance or banner size through
 * GameManager, and read the resulting nodes. Storing a value and telling the scene about it are
 * separate steps in several tests, so the counter can be seen before and after it catches up.
 * Timed checks move the game clock in known steps.
 */
#include "game/ui/FavoScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/GameManager.h"
#include "game/ui/Bee.h"
#include "game/ui/CLabel.h"
#include "tests/game/HeadlessGameTest.h"
#include "tests/game/ui/TopBarScene.h"

namespace {

using engine::Vec2;

// One step of the game clock at 60 frames a second, and so the precision of the measured times.
constexpr float kFrameSec = 1.0f / 60;

class FavoSceneTest : public HeadlessGameTest {
  protected:
    // A test that needs another screen shape or banner size must set it before this call, as the
    // bar is laid out for what it finds.
    TopBarScene* showTopBar() {
        screen = show(TopBarScene::create(), kFrameSec);
        return screen;
    }
    [[nodiscard]] engine::Node* navChild(const std::string& name) const {
        return screen->getNavBar()->getChildByName(name);
    }
    // The coin sprites of the earn-coin animation.
    [[nodiscard]] std::vector<engine::Sprite*> flyingCoins() const {
        std::vector<engine::Sprite*> coins;
        for (const auto& child : screen->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            // Coins are told from the scene's other sprites by their z-order of 7, so a change of
            // that order in the animation has to be made here too.
            if (sprite != nullptr && child->getLocalZOrder() == 7) {
                coins.push_back(sprite);
            }
        }
        return coins;
    }
    // Seconds until the counter shows `text`; -1 when not within `limit`.
    [[nodiscard]] float secondsUntilCounterShows(const std::string& text, float limit) const {
        // The label is read after each step, so the earliest possible result is one frame, and a
        // change is noticed up to one frame late.
        for (float t = kFrameSec; t < limit; t += kFrameSec) {
            advance(kFrameSec);
            if (screen->getCoinsLabel()->getString() == text) {
                return t;
            }
        }
        return -1;
    }

    TopBarScene* screen = nullptr;
};

// One screen shape and the layout expected on it. The frame is in pixels, while the other measures
// are in scene units, where the visible width is 800.
struct Shape {
    engine::Size frame;
    int heightType;
    bool tallBars;   // bar heights from the visible height
    float buttonsY;  // back and menu
    // Added to the counter's base height of 107.5 below the bar's top. With a bar of 175 and an
    // offset of 10 the counter sits at 175 - 107.5 + 10 = 77.5.
    float counterOffset;
    float counterScale;
};

class ScreenShapeTest : public FavoSceneTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(ScreenShapeTest, TopBarFollowsTheScreenShape) {
    const Shape shape = GetParam();
    start(shape.frame);
    showTopBar();
    const float h = screen->getVisibleSize().height;
    ASSERT_EQ(screen->getScreenHeightType(), shape.heightType);
    // On tall screens the bar grows with the height: 1600 gives 0.13 × 1600 = 208, and the banner
    // area 0.15 × 1600 = 240. Shorter screens keep 175 and 120.
    const float bar = shape.tallBars ? 0.13f * h : 175;
    EXPECT_NEAR(screen->getTopBarHeight(), bar, 1e-3);
    EXPECT_NEAR(screen->getBannerAreaHeight(), shape.tallBars ? 0.15f * h : 120, 1e-3);
    const engine::Node* nav = screen->getNavBar();
    EXPECT_EQ(nav->getName(), "nav-bar");
    EXPECT_EQ(nav->getContentSize(), engine::Size(800, bar));
    // Whatever its height, the bar's top edge meets the top of the visible area.
    EXPECT_NEAR(nav->getBoundingBox().getMaxY(), h, 1e-3);
    EXPECT_EQ(navChild("back")->getPosition(), Vec2(95, shape.buttonsY));
    EXPECT_EQ(navChild("menu")->getPosition(), Vec2(705, shape.buttonsY));
    const engine::Node* counter = navChild("coins");
    EXPECT_NEAR(counter->getPosition().y, bar - 107.5f + shape.counterOffset, 1e-3);
    EXPECT_FLOAT_EQ(counter->getScale(), shape.counterScale);
    // Being a child of the counter, the bee moves and scales with it; its position is the
    // counter's middle.
    EXPECT_EQ(screen->getBee()->getParent(), counter);
    EXPECT_EQ(screen->getBee()->getPosition(),
              Vec2(counter->getContentSize().width / 2, counter->getContentSize().height / 2));
    EXPECT_EQ(screen->getCoinsLabel()->getString(),
              std::to_string(GameManager::getInstance()->getCoins()));
}

// One row for each height type from 1 to 5; the bars start to follow the screen height at type 4.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest,
                         ::testing::Values(Shape{{800, 1100}, 1, false, 125, 10, 0.88f},
                                           Shape{{800, 1280}, 2, false, 125, 5, 0.95f},
                                           Shape{{800, 1333}, 3, false, 125, 0, 1},
                                           Shape{{800, 1600}, 4, true, 125, 0, 1},
                                           Shape{{1080, 2340}, 5, true, 161, -30, 1}));

TEST_F(FavoSceneTest, BannerBandComesAndGoesWithTheBannerSize) {
    // Visible 800 × 1733.3 on a frame 2340 pixels high.
    start({1080, 2340});
    GameManager::getInstance()->setBannerAdSize({0, 0});
    showTopBar();
    EXPECT_EQ(screen->getChildByName("banner_space"), nullptr);

    GameManager::getInstance()->setBannerAdSize({1080, 150});
    // Setting the size just stores it; the notification makes the scene build or remove the band.
    GameManager::getInstance()->triggerNotification("notif_6");
    const engine::Node* band = screen->getChildByName("banner_space");
    ASSERT_NE(band, nullptr);
    // Pixels are converted to scene units, plus a margin of 6: 150 / 2340 × 1733.3 is about 111.1,
    // so the band is about 117.1 high.
    EXPECT_NEAR(band->getContentSize().height, 6 + 150.0f / 2340 * screen->getVisibleSize().height,
                1e-3);
    EXPECT_FLOAT_EQ(band->getContentSize().width, 800);
    EXPECT_EQ(band->getPosition(), Vec2(0, 0));
    EXPECT_EQ(band->getLocalZOrder(), 4);
    EXPECT_EQ(band->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(band->getOpacity(), 255);

    GameManager::getInstance()->setBannerAdSize({0, 0});
    GameManager::getInstance()->triggerNotification("notif_6");
    EXPECT_EQ(screen->getChildByName("banner_space"), nullptr);
}

TEST_F(FavoSceneTest, ThirtyEarnedCoinsShowTwelveInDistinctCellsAndTheBalanceOnArrival) {
    showTopBar();
    const int before = GameManager::getInstance()->getCoins();
    // The balance rises first, while the counter keeps the old number until the animation brings
    // it up to date.
    GameManager::getInstance()->addCoins(30, false);
    screen->showEarnCoinAnim(30);
    const std::vector<engine::Sprite*> coins = flyingCoins();
    ASSERT_EQ(coins.size(), 12u);
    std::set<int> cells;
    // Positions are read before the clock moves on, since the sprites are gone once the animation
    // has ended.
    for (const engine::Sprite* coin : coins) {
        const Vec2 at = coin->getPosition();
        // The area above the banner is a grid of 4 columns and 3 rows with cells of 200. A coin at
        // x = 450 and 250 above the banner area is in column 2, row 1, which makes cell 1 × 4 + 2
        // = 6.
        const int column = int(std::floor(at.x / 200));
        const int row = int(std::floor((at.y - screen->getBannerAreaHeight()) / 200));
        EXPECT_GE(column, 0);
        EXPECT_LT(column, 4);
        EXPECT_GE(row, 0);
        EXPECT_LT(row, 3);
        cells.insert(row * 4 + column);
    }
    // Twelve coins in twelve different cells fill the grid, so no two share a place.
    EXPECT_EQ(cells.size(), 12u);
    EXPECT_EQ(screen->getCoinsLabel()->getString(), std::to_string(before));

    // Shown when the shade starts fading: 0.2 s in, plus the last flight (2/3 s
    // + up to 11/15 s of wait, 0.6 s of flight) less 0.4 s.
    const float shown = secondsUntilCounterShows(std::to_string(before + 30), 3);
    // About 1.07 s at the earliest and 1.82 s at the latest, including one frame of measuring
    // error. A counter that never changes gives -1 and fails here.
    EXPECT_GE(shown, 0.2f + 2.0f / 3 + 0.6f - 0.4f);
    EXPECT_LE(shown, 0.2f + 2.0f / 3 + 11.0f / 15 + 0.6f - 0.4f + kFrameSec);
    advance(1.5f);
    EXPECT_TRUE(flyingCoins().empty());
}

TEST_F(FavoSceneTest, NoEarnedCoinsStillDarkenAndShowTheBalanceAfterTheFadeIn) {
    showTopBar();
    const int before = GameManager::getInstance()->getCoins();
    // One coin is added though the animation is told of none, because the counter needs a new
    // number for its update to be noticed.
    GameManager::getInstance()->addCoins(1, false);
    screen->showEarnCoinAnim(0);
    EXPECT_TRUE(flyingCoins().empty());
    const float shown = secondsUntilCounterShows(std::to_string(before + 1), 1);
    EXPECT_NEAR(shown, 0.2f, 2 * kFrameSec);
}

TEST_F(FavoSceneTest, BeeWigglesSixSecondsAfterEntryThenEveryFiveUnlessBusy) {
    showTopBar();
    Bee* bee = screen->getBee();
    // The steps add up to about 5.9, 6.05, 7.05, 10.5, 11.1, 12 and 16.05 s after entry.
    advance(5.9f);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_NONE);
    advance(0.15f);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_WIGGLE);
    advance(1.0f);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_NONE);
    // A flutter from 10.5 s to 11.8 s swallows the wiggle due at 11 s.
    advance(3.45f);
    bee->showAnim(BEE_ANIM_FLUTTER, 0);
    advance(0.6f);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_FLUTTER);
    advance(0.9f);
    // At 12 s the bee is at rest, so the missed wiggle isn't made up for after the flutter. The
    // next one comes on the old beat, at 16 s.
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_NONE);
    advance(4.05f);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_WIGGLE);
}

TEST_F(FavoSceneTest, TheCoinCounterFollowsTheBalanceOnNotification) {
    showTopBar();
    const int before = GameManager::getInstance()->getCoins();
    GameManager::getInstance()->addCoins(7, false);
    EXPECT_EQ(screen->getCoinsLabel()->getString(), std::to_string(before));
    GameManager::getInstance()->triggerNotification("notif_1");
    EXPECT_EQ(screen->getCoinsLabel()->getString(), std::to_string(before + 7));
    // Unlike addCoins() with false, setCoins() brings the counter up to date without a
    // notification from the test.
    GameManager::getInstance()->setCoins(77);
    EXPECT_EQ(screen->getCoinsLabel()->getString(), "77");
}

// A tap on the honey of the bar must not reach content scrolled under it; a
// tap below the bar does.
TEST_F(FavoSceneTest, TheBarTakesTheTouchesOnItsHoneyAndLeavesTheRestToTheContent) {
    showTopBar();
    auto under = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    screen->getContentLayer()->addChild(under);
    int touched = 0;
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&touched](engine::Touch*, engine::Event*) {
        ++touched;
        // Claims the touch, as real content would; the count goes up for each touch that gets this
        // far.
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, under.get());
    const float top = screen->getVisibleSize().height;
    // On the honey: left of the back button's row, and between the counter and the menu.
    for (const Vec2 honey : {Vec2(250, top - 30), Vec2(560, top - 90)}) {
        driver->tap(honey);
        EXPECT_EQ(touched, 0) << honey.x << ", " << honey.y;
    }
    // Also proves that the listener works, without which the zero counts above would mean nothing.
    // At 250 below the top the tap misses even the highest bar in the shape table, about 225.
    driver->tap(Vec2(250, top - 250));
    EXPECT_EQ(touched, 1);
}

}  // namespace
