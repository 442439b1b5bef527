#include <cmath>
#include <vector>

#include "ActionTest.h"

namespace engine {
namespace {

using RepeatTest = ActionTest;

TEST_F(RepeatTest, RunsTheGivenNumberOfTimesEachFromWhereThePreviousLeft) {
    Node* node = addNode();
    auto repeat = Repeat::create(MoveBy::create(0.25f, {10, 0}), 4);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.0f);
    node->runAction(repeat);
    EXPECT_EQ(framesUntilDone(node), 60);
    EXPECT_EQ(node->getPosition(), Vec2(40, 0));
}

TEST_F(RepeatTest, InstantsInsideARepeatedSequenceRunOncePerRun) {
    Node* node = addNode();
    std::vector<int> frames;
    int frame = 0;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                        frames.push_back(frame);
                                                    })),
                                   3));
    for (frame = 1; frame <= 30; ++frame) {
        runFrames(1);
    }
    EXPECT_EQ(frames, (std::vector<int>{6, 12, 18}));
}

TEST_F(RepeatTest, RepeatForeverPassesLeftoverTimeToTheNextRun) {
    Node* node = addNode();
    std::vector<int> frames;
    int frame = 0;
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([&] { frames.push_back(frame); }))));
    // Frames of 0.2 s: runs end at 0.6, 1.0, 1.6, 2.0 ... s, not every third frame.
    for (frame = 1; frame <= 15; ++frame) {
        runFrames(1, 0.2f);
    }
    EXPECT_EQ(frames, (std::vector<int>{3, 5, 8, 10, 13, 15}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// A frame much longer than a run (a stall) ends many runs at once: what is
// left over after each goes on whole, so the runs done stay the whole runs
// of the time stepped, also at the frames that end exactly on a run's end.
TEST_F(RepeatTest, RepeatForeverDoesAsManyRunsAsTheTimeHoldsAcrossStalls) {
    Node* node = addNode();
    constexpr float kRunSec = 2 * kFrame;  // every second frame ends a run exactly
    int runs = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kRunSec), CallFunc::create([&] { ++runs; }))));
    double seconds = 0;
    for (int frame = 1; frame <= 3000; ++frame) {
        const float dt = frame % 97 == 0 ? 0.41f : kFrame;
        runFrames(1, dt);
        seconds += dt;
        ASSERT_EQ(runs, int(std::floor(seconds / kRunSec + kBoundaryTolerance)))
            << "frame " << frame << " at " << seconds << " s";
    }
}

TEST_F(RepeatTest, RepeatForeverBackAndForthComesBackToItsStartEachCycle) {
    Node* node = addNode();
    node->setPosition(100, 300);
    // The tutorial arrow: down by 20 in 0.4 s, back up in 0.4 s, for ever.
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.4f, {0, -20}), MoveBy::create(0.4f, {0, 20}))));
    runFrames(24);
    EXPECT_NEAR(node->getPositionY(), 280.0f, 1e-3f);
    runFrames(48 * 50 - 24);
    EXPECT_NEAR(node->getPositionY(), 300.0f, 1e-3f);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

}  // namespace
}  // namespace engine
