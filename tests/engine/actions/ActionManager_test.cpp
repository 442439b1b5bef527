/*
 * Checks when actions advance, wait and end, by stepping a running scene in frames of 1/60 s and
 * reading back node positions and action counts. Frame counts stand for time, so 30 frames are
 * half a second. Positions are compared exactly once an action has ended, but with a tolerance
 * midway, where float steps have added up.
 */
#include "engine/actions/ActionManager.h"

#include "ActionTest.h"

namespace engine {
namespace {

using ActionManagerTest = ActionTest;

TEST_F(ActionManagerTest, ActionsOfAPausedNodeFreezeAndGoOnFromWhereTheyStopped) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, {60, 0}));
    runFrames(30);
    node->pause();
    runFrames(60);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    node->resume();
    runFrames(30);
    // 30 frames before the pause and 30 after it make up the full second; the 60 paused frames
    // count for nothing.
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionManagerTest, ActionOfANodeOutsideTheSceneWaitsUntilTheNodeEntersIt) {
    RefPtr<Node> node = Node::create();
    node->runAction(MoveTo::create(0.5f, {10, 0}));
    runFrames(60);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    scene_->addChild(node);
    // The half second is counted from entering the scene, so it takes all 30 frames despite the 60
    // that went before.
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(ActionManagerTest, StoppingFromACallbackStopsAtOnceAndANewActionStartsNextFrame) {
    Node* node = addNode();
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([node] {
                                         node->stopAllActions();
                                         node->runAction(MoveBy::create(0.5f, {0, 10}));
                                     }),
                                     MoveBy::create(0.5f, {100, 0})));
    // Frame 30 completes the delay and runs the callback. Only the new action is left, and it has
    // not moved yet.
    runFrames(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    // 29 frames fall just short of the new action's half second; the 30th ends it.
    runFrames(29);
    EXPECT_LT(node->getPositionY(), 10.0f);
    runFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(0, 10));
}

TEST_F(ActionManagerTest, ActionsDieWithTheirCleanedUpNodeEvenFromAnotherNodesCallback) {
    Node* killer = addNode();
    RefPtr<Node> victim = addNode();
    Node* victimRaw = victim.get();
    // The killer's actions run first, so the victim dies before its turn in the frame.
    killer->runAction(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([victimRaw] { victimRaw->removeFromParent(); })));
    int victimSteps = 0;
    // The delay is shorter than a frame, so the counter would keep rising if the action outlived
    // its node.
    victim->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kFrame / 2), CallFunc::create([&] { ++victimSteps; }))));
    victim.reset();  // the scene holds the only reference now
    // Six frames make up the killer's 0.1 s delay.
    runFrames(6);
    const int stepsWhenRemoved = victimSteps;
    runFrames(60);
    EXPECT_EQ(victimSteps, stepsWhenRemoved);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, TagsFindAndStopSingleActions) {
    Node* node = addNode();
    auto move = MoveBy::create(1, {10, 0});
    move->setTag(7);
    auto turn = RotateBy::create(1, 90);
    turn->setTag(8);
    node->runAction(move);
    node->runAction(turn);
    EXPECT_EQ(node->getActionByTag(7), move.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    node->stopAction(turn);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    runFrames(60);
    // No frame ran between starting and stopping the actions, so neither has changed the node.
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getRotation(), 0.0f);
}

TEST_F(ActionManagerTest, ActionsAndTimersFreezeWhileTheFrameLoopIsStopped) {
    Node* node = addNode();
    int ticks = 0;
    node->runAction(MoveBy::create(1, {60, 0}));
    node->schedule([&](float) { ++ticks; }, 0.25f, "tick");
    runFrames(30);
    EXPECT_EQ(ticks, 2);
    director()->stopAnimation();
    // Ten seconds' worth of frames, enough to finish the move and add many ticks if time still
    // counted.
    runFrames(600);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(ticks, 2);
    director()->startAnimation();
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 60.0f);
    // The two new ticks fall at 0.75 s and 1 s of running time.
    EXPECT_EQ(ticks, 4);
}

}  // namespace
}  // namespace engine
