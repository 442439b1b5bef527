/*
 * Checks an action that one node runs but another node is moved by. The runner's sequence has to
 * wait for the wrapped action, leave the runner itself in place and keep several targets in step
 * when they share a spawn and an easing.
 */
#include <cmath>

#include "ActionTest.h"

namespace engine {
namespace {

using TargetedActionTest = ActionTest;

TEST_F(TargetedActionTest, DrivesTheOtherNodeForTheDurationOfItsAction) {
    Node* runner = addNode();
    Node* moved = addNode();
    bool calledAfter = false;
    auto targeted = TargetedAction::create(moved, MoveTo::create(0.5f, {50, 0}));
    EXPECT_FLOAT_EQ(targeted->getDuration(), 0.5f);
    runner->runAction(Sequence::create(targeted, CallFunc::create([&] { calledAfter = true; })));

    // 0.5 s is 30 frames: the callback must still wait after 29, then run in the same frame that
    // ends the move.
    runFrames(29);
    EXPECT_FALSE(calledAfter);
    runFrames(1);
    EXPECT_EQ(moved->getPosition(), Vec2(50, 0));
    EXPECT_EQ(runner->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(calledAfter);
    EXPECT_EQ(moved->getNumberOfRunningActions(), 0u);
}

TEST_F(TargetedActionTest, EasedSpawnOfTwoTargetsScalesBothAlongOneCurve) {
    Node* tile = addNode();
    Node* stencil = addNode();
    Node* outline = addNode();
    stencil->setScale(0);
    outline->setScale(0);
    // A hint reveal: hide, wait, scale two other nodes together eased in, show.
    auto together = EaseIn::create(
        Spawn::create(TargetedAction::create(stencil, ScaleTo::create(0.325f, 0.9f)),
                      TargetedAction::create(outline, ScaleTo::create(0.325f, 0.9f))),
        0.6f);
    auto reveal =
        Sequence::create(Hide::create(), DelayTime::create(0.15f), together, Show::create());
    // Hide and Show take no time, which leaves 0.15 + 0.325.
    EXPECT_FLOAT_EQ(reveal->getDuration(), 0.475f);
    tile->runAction(reveal);

    // The next step subtracts this frame's kFrame, so it ends at 0.3125 s in all.
    runFrames(1);
    EXPECT_FALSE(tile->isVisible());
    // 0.15 s + half of 0.325 s: eased progress 0.5^0.6.
    runFrames(1, 0.15f - kFrame + 0.1625f);
    EXPECT_NEAR(stencil->getScale(), 0.9f * std::pow(0.5f, 0.6f), 1e-4f);
    EXPECT_EQ(stencil->getScale(), outline->getScale());
    EXPECT_FALSE(tile->isVisible());
    // This step goes past the end (0.5125 s against 0.475 s), so the scales must be exact.
    runFrames(1, 0.2f);
    EXPECT_EQ(stencil->getScale(), 0.9f);
    EXPECT_EQ(outline->getScale(), 0.9f);
    EXPECT_TRUE(tile->isVisible());
}

}  // namespace
}  // namespace engine
