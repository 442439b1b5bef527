/*
 * Checks how a Sequence hands time from one part to the next: on which frame instants run, what
 * happens to time left over when a part ends inside a frame, and when a part reads its start
 * value. The fixture counts frames, and its note actions record the count at which they ran, so
 * tests can compare order and timing in one list. The count moves only through runCountedFrames,
 * so tests that use notes must step with it and not with runFrames.
 */
#include <string>
#include <vector>

#include "ActionTest.h"

namespace engine {
namespace {

class SequenceTest : public ActionTest {
  protected:
    // A CallFunc that notes on which frame it ran.
    RefPtr<CallFunc> note(const std::string& what) {
        // The frame number is read when the call runs, not when the note is made. The action keeps
        // a pointer to the fixture, so it must not run after the test ends.
        return CallFunc::create(
            [this, what] { notes_.push_back(what + "@" + std::to_string(frame_)); });
    }
    void runCountedFrames(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the frame runs, so notes made during the first frame say 1.
            ++frame_;
            runFrames(1, dt);
        }
    }

    std::vector<std::string> notes_;
    int frame_ = 0;
};

TEST_F(SequenceTest, InstantsRunWhenReachedAtTheStartInsideAndAtTheEnd) {
    Node* node = addNode();
    auto sequence = Sequence::create(note("start"), DelayTime::create(0.5f), note("middle"),
                                     MoveBy::create(0.25f, {30, 0}), note("end"));
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.75f);
    node->runAction(sequence);

    runCountedFrames(100);
    // The first instant waits for the first frame and does not run inside runAction. 0.5 s is 30
    // frames and 0.75 s is 45; the frames up to 100 show that no instant runs twice.
    EXPECT_EQ(notes_, (std::vector<std::string>{"start@1", "middle@30", "end@45"}));
    EXPECT_EQ(node->getPosition(), Vec2(30, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, EndsOnTheFrameItsSummedDurationIsReached) {
    Node* node = addNode();
    node->setOpacity(0);
    node->setScale(0.5f);
    // The level-complete emblem: its duration is read from the sequence.
    auto sequence = Sequence::create(
        DelayTime::create(22 / 30.0f),
        Spawn::create(ScaleTo::create(8 / 30.0f, 1.0f), FadeTo::create(8 / 30.0f, 255)),
        DelayTime::create(4 / 30.0f), ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f));
    EXPECT_NEAR(sequence->getDuration(), 4 / 3.0f, 1e-6f);
    node->runAction(sequence);

    // The parts add up to 22 + 8 + 4 + 3 + 3 = 40 thirtieths of a second, or 80 frames, with no
    // frame lost where parts meet.
    EXPECT_EQ(framesUntilDone(node), 80);
    EXPECT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(SequenceTest, AFrameCrossingAPartsEndCarriesOnIntoTheNextPart) {
    Node* node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 10})));

    // 0.1 s of this frame finishes the first move, and the 0.05 s left carries the second one
    // halfway, to y = 5.
    runFrames(1, 0.15f);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_NEAR(node->getPositionY(), 5.0f, 1e-4f);
    runFrames(1, 0.15f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(SequenceTest, APartReadsItsStartValueWhenItIsReached) {
    Node* node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveTo::create(0.5f, {0, 0})));
    runFrames(45);
    // The MoveTo starts from x = 100, where the first part left the node, and is halfway back
    // after 45 frames. Had it read its start when the sequence began, x would be 0.
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
}

TEST_F(SequenceTest, OnlyInstantsAllRunInOrderOnTheFirstFrame) {
    Node* node = addNode();
    auto sequence = Sequence::create(note("a"), note("b"), note("c"));
    EXPECT_EQ(sequence->getDuration(), 0.0f);
    node->runAction(sequence);
    // Two frames more than needed, to show that the finished sequence does not run its calls
    // again.
    runCountedFrames(3);
    EXPECT_EQ(notes_, (std::vector<std::string>{"a@1", "b@1", "c@1"}));
}

TEST_F(SequenceTest, VectorFormAndNullParts) {
    std::vector<RefPtr<FiniteTimeAction>> parts{DelayTime::create(0.25f),
                                                MoveBy::create(0.5f, {1, 1})};
    EXPECT_FLOAT_EQ(Sequence::create(parts)->getDuration(), 0.75f);
    parts.push_back(nullptr);
    // One null part makes the whole create fail; the part is not skipped.
    EXPECT_EQ(Sequence::create(parts), nullptr);
}

TEST_F(SequenceTest, ReversedSequenceWalksBackToTheStart) {
    Node* node = addNode();
    node->setPosition(5, 5);
    auto there = Sequence::create(MoveBy::create(0.25f, {40, 0}), MoveBy::create(0.25f, {0, -20}));
    // The reverse turns round each part and their order as well. With the order kept, the third
    // leg would lead to (5, -15) instead of (45, 5).
    node->runAction(Sequence::create(there, RefPtr<FiniteTimeAction>(there->reverse())));
    const auto expectAt = [&](float x, float y) {
        EXPECT_NEAR(node->getPositionX(), x, 1e-3f);
        EXPECT_NEAR(node->getPositionY(), y, 1e-3f);
    };
    runFrames(15);
    expectAt(45, 5);
    runFrames(15);
    expectAt(45, -15);
    runFrames(15);
    expectAt(45, 5);
    runFrames(15);
    expectAt(5, 5);
}

}  // namespace
}  // namespace engine
