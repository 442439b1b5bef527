/*
 * Checks which picture a sprite shows after each frame while an Animate plays an Animation on it.
 * The fixture gives the sprite a picture that is not in the animation, so "not started" and
 * "restored" can be told from every animation picture. Tests start the action, step it in 1/60 s
 * frames and compare SpriteFrame pointers, so the identity of a picture counts, not its content.
 * At 1/30 s per delay unit, one unit lasts two frames.
 */
#include <vector>

#include "ActionTest.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

constexpr float kPictureSec = 1 / 30.0f;

class AnimateTest : public ActionTest {
  protected:
    void SetUp() override {
        ActionTest::SetUp();
        for (int i = 0; i < 5; ++i) {
            pictures_.push_back(
                SpriteFrame::createWithTexture(nullptr, Rect(float(i) * 10, 0, 10, 10)));
        }
        // The fifth picture leaves the list to become the sprite's own, which leaves pictures 0 to
        // 3 for the animations.
        original_ = pictures_.back();
        pictures_.pop_back();
        sprite_ = Sprite::createWithSpriteFrame(original_);
        scene_->addChild(sprite_);
    }
    // The picture shown after each of `frames` frames.
    std::vector<SpriteFrame*> shownOver(int frames) {
        std::vector<SpriteFrame*> shown;
        for (int i = 0; i < frames; ++i) {
            runFrames(1);
            shown.push_back(sprite_->getSpriteFrame());
        }
        return shown;
    }
    SpriteFrame* picture(int i) const { return pictures_[size_t(i)]; }

    std::vector<RefPtr<SpriteFrame>> pictures_;
    RefPtr<SpriteFrame> original_;
    RefPtr<Sprite> sprite_;
};

TEST_F(AnimateTest, ShowsEachPictureInOrderForItsDelayAndKeepsTheLast) {
    auto animate = Animate::create(Animation::createWithSpriteFrames(pictures_, kPictureSec));
    EXPECT_FLOAT_EQ(animate->getDuration(), 4 * kPictureSec);
    sprite_->runAction(animate);
    // The first picture shows from runAction itself, before a frame has run.
    EXPECT_EQ(sprite_->getSpriteFrame(), picture(0));

    // Two 1/60 s frames per picture; the frame drawn right after the start shows the first.
    const std::vector<SpriteFrame*> expected{picture(0), picture(1), picture(1),
                                             picture(2), picture(2), picture(3),
                                             picture(3), picture(3), picture(3)};
    EXPECT_EQ(shownOver(9), expected);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalPictureAtTheEndWhenAsked) {
    auto animation = Animation::createWithSpriteFrames(pictures_, kPictureSec);
    animation->setRestoreOriginalFrame(true);
    sprite_->runAction(Animate::create(animation));
    const std::vector<SpriteFrame*> shown = shownOver(8);
    // Four pictures last 8 frames: frame 7 (index 6) still shows the last one, and frame 8 reaches
    // the end and puts the original back.
    EXPECT_EQ(shown[6], picture(3));
    EXPECT_EQ(shown[7], original_.get());
}

TEST_F(AnimateTest, LoopsAndPerPictureDelayUnits) {
    auto animation = Animation::create(
        {AnimationFrame::create(picture(0), 1), AnimationFrame::create(picture(1), 2)}, kPictureSec,
        2);
    EXPECT_FLOAT_EQ(animation->getDuration(), 3 * kPictureSec);
    auto animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 6 * kPictureSec);
    sprite_->runAction(animate);

    SpriteFrame* a = picture(0);
    SpriteFrame* b = picture(1);
    // One loop is 1 + 2 units, or 6 frames. Frame 2 turns to b, frame 6 starts the second loop
    // with a, frame 8 turns to b again, and frame 12 ends the action with b left showing.
    const std::vector<SpriteFrame*> expected{a, b, b, b, b, a, a, b, b, b, b, b};
    EXPECT_EQ(shownOver(12), expected);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, WaitsInASequenceAndLetsTheNextStepRunOnItsLastFrame) {
    bool done = false;
    auto animate = Animate::create(Animation::createWithSpriteFrames(pictures_, kPictureSec));
    sprite_->runAction(
        Sequence::create(DelayTime::create(0.5f), animate, CallFunc::create([&] { done = true; })));
    // The 0.5 s wait ends on frame 30, which already shows the first picture. The 8 frames of
    // pictures end on frame 38, and the call runs within that frame.
    runFrames(29);
    EXPECT_EQ(sprite_->getSpriteFrame(), original_.get());
    runFrames(1);
    EXPECT_EQ(sprite_->getSpriteFrame(), picture(0));
    runFrames(7);
    EXPECT_EQ(sprite_->getSpriteFrame(), picture(3));
    EXPECT_FALSE(done);
    runFrames(1);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace engine
