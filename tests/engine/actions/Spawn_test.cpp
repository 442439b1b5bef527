/*
 * Runs spawns of parts with unequal lengths on a node and checks the values frame by frame. A part
 * that ends early must land exactly on its goal and then leave the node alone while the longer
 * parts go on. A reversed spawn is chained behind the original to bring the node back to its
 * start.
 */
#include "ActionTest.h"

namespace engine {
namespace {

using SpawnTest = ActionTest;

TEST_F(SpawnTest, LastsAsLongAsItsLongestPartAndEachPartEndsOnItsOwnTime) {
    Node* node = addNode();
    int calls = 0;
    auto spawn = Spawn::create(MoveBy::create(1.0f, {60, 0}), ScaleTo::create(0.5f, 2.0f),
                               CallFunc::create([&] { ++calls; }));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
    node->runAction(spawn);

    runFrames(1);
    EXPECT_EQ(calls, 1);
    runFrames(29);
    EXPECT_EQ(node->getScale(), 2.0f);
    // Thirty of the move's sixty frames have run, so x is 60 * 0.5 = 30.
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(framesUntilDone(node), 30);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    EXPECT_EQ(calls, 1);
}

TEST_F(SpawnTest, AFinishedShorterPartNoLongerSetsItsValue) {
    Node* node = addNode();
    node->runAction(Spawn::create(DelayTime::create(1.0f), RotateTo::create(0.25f, 90)));
    runFrames(20);
    EXPECT_EQ(node->getRotation(), 90.0f);
    // The rotation ended at frame 15, so only the delay still runs and this value has to survive.
    node->setRotation(10);
    runFrames(20);
    EXPECT_EQ(node->getRotation(), 10.0f);
}

TEST_F(SpawnTest, ReversedSpawnUndoesEveryPart) {
    Node* node = addNode();
    auto spawn = Spawn::create(MoveBy::create(0.5f, {20, 10}), RotateBy::create(0.25f, 45));
    node->runAction(Sequence::create(spawn, RefPtr<FiniteTimeAction>(spawn->reverse())));
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 45.0f, 1e-3f);
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
