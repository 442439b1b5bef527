/*
 * Plays the bee's animations in a headless scene and checks which sprite frame is showing and
 * which animation counts as running. A request is accepted while the bee is free; from then until
 * the last frame, any start delay included, further requests are dropped rather than queued. When
 * an animation ends, its last frame stays on show.
 */
#include "game/ui/Bee.h"

#include <gtest/gtest.h>

#include "engine/scene/SpriteFrameCache.h"
#include "tests/game/HeadlessGameTest.h"

namespace {

class BeeTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        auto made = Bee::create();
        // A fatal assertion, since the lines after it use the bee.
        ASSERT_NE(made, nullptr);
        runningScene()->addChild(made);
        bee = made.get();
    }
    // Compares frame objects, not names, so it relies on the bee taking its frames from the same
    // shared cache.
    [[nodiscard]] bool shows(const std::string& frame) const {
        return bee->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    Bee* bee = nullptr;
};

// Wiggle lasts 28 / 30 = 0.933 s, so the checks at 0.9 s and 0.97 s lie on either side of its end.
// Flutter has 40 frames, 1.333 s, and gets 0.05 s of margin.
TEST_F(BeeTest, ARequestWhileAnAnimationPlaysIsDroppedAndOneAfterItPlays) {
    EXPECT_TRUE(shows("bee_flutter_0.png"));
    bee->showAnim(BEE_ANIM_WIGGLE, 0);
    bee->showAnim(BEE_ANIM_FLUTTER, 0);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_WIGGLE);
    // 28 frames of 1/30 s.
    advance(0.9f);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_WIGGLE);
    advance(0.07f);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_NONE);
    EXPECT_TRUE(shows("bee_wiggle_27.png"));

    bee->showAnim(BEE_ANIM_FLUTTER, 0);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_FLUTTER);
    advance(40.0f / 30 + 0.05f);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_NONE);
    EXPECT_TRUE(shows("bee_flutter_39.png"));
}

TEST_F(BeeTest, TheDelayBeforeAnAnimationAlreadyCountsAsBusy) {
    bee->showAnim(BEE_ANIM_FLUTTER, 1.0f);
    bee->showAnim(BEE_ANIM_WIGGLE, 0);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_FLUTTER);
    advance(0.9f);
    EXPECT_TRUE(shows("bee_flutter_0.png"));
    bee->showAnim(BEE_ANIM_WIGGLE, 0);
    advance(0.5f);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_FLUTTER);
    EXPECT_FALSE(shows("bee_flutter_0.png"));
}

TEST_F(BeeTest, NoneShowsNothingAndLeavesTheBeeFree) {
    bee->showAnim(BEE_ANIM_NONE, 0);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_NONE);
    advance(0.2f);
    EXPECT_TRUE(shows("bee_flutter_0.png"));
    bee->showAnim(BEE_ANIM_WIGGLE, 0);
    EXPECT_EQ(bee->getCurRunningAnim(), BEE_ANIM_WIGGLE);
}

// The star's own opacity is untouched; the displayed value is the one that includes the parent's
// 64.
TEST_F(BeeTest, FadingTheBeeFadesWhatIsAddedToIt) {
    auto star = engine::Sprite::createWithSpriteFrameName("bee_flutter_1.png");
    bee->addChild(star);
    bee->setOpacity(64);
    EXPECT_EQ(star->getDisplayedOpacity(), 64);
}

}  // namespace
