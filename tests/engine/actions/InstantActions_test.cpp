/*
 * Checks actions without a duration of their own: Hide, Show, Place and RemoveSelf, each placed in
 * a Sequence that decides on which frame they run. RemoveSelf gets the closest look, since it ends
 * the very sequence that runs it and may drop the node's last owner.
 */
#include "ActionTest.h"

namespace engine {
namespace {

using InstantActionTest = ActionTest;

TEST_F(InstantActionTest, PlaceShowAndHideTakeEffectWhenTheSequenceReachesThem) {
    Node* node = addNode();
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create(),
                                     Place::create({5, 6})));
    runFrames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    // Frame 6 completes the 0.1 s wait, and both instants behind it run in that same frame.
    runFrames(5);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
}

TEST_F(InstantActionTest, RemoveSelfTakesTheNodeOutAndStopsWhatRanOnIt) {
    // This reference keeps the node alive after its removal, so that it can still be inspected
    // below.
    RefPtr<Node> node = addNode();
    bool afterwards = false;
    node->runAction(MoveBy::create(10, {100, 0}));
    node->runAction(Sequence::create(FadeOut::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { afterwards = true; })));
    runFrames(6);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getOpacity(), 0);
    // The removal stops the rest of its own sequence too, not just the 10 s move beside it.
    EXPECT_FALSE(afterwards);
}

TEST_F(InstantActionTest, RemoveSelfOfTheLastOwnerDestroysTheNodeAfterItsStep) {
    Node* parent = addNode();
    RefPtr<Node> child = Node::create();
    parent->addChild(child);
    child->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create()));
    // The node may be gone after the frames below, so the test uses this pointer only as a key for
    // the count and does not follow it.
    Node* raw = child.get();
    child.reset();
    runFrames(3);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActionsInTarget(raw), 0u);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine
