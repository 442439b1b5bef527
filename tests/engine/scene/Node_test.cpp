/*
 * Exercises the behaviour nodes share: transforms between node and world space, child order and
 * search, cascading opacity and colour, the running state, and the flag that tells of changes. The
 * placement table checks each conversion in both directions, so an error in the inverse shows as
 * well. Timer and action tests step a live scene by frames of 1/60 s; a move of 60 units in one
 * second then advances one unit per frame, which makes the position a frame counter.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../HeadlessDirectorTest.h"
#include "engine/actions/MoveActions.h"

namespace engine {
namespace {

// Absorbs the rounding of sines, cosines and summed frame times.
constexpr float kTolerance = 1e-3f;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

// A node's setup and one place seen from both sides: nodePoint in the node's own space, worldPoint
// in the world. The node has no parent, so its position is already in world space. The table fills
// the fields by order, so a new field must keep that order.
struct Placement {
    const char* name;
    Vec2 anchor;
    bool ignoreAnchor;
    Size content;
    Vec2 position;
    Vec2 scale;
    float rotation;
    Vec2 nodePoint;
    Vec2 worldPoint;
};

// Lets GoogleTest name the failing placement instead of dumping its bytes.
void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.name;
}

// Worked by hand: shift by the anchor, scale, turn clockwise, move to the position.
const Placement kPlacements[] = {
    {"Translation", {0, 0}, false, {10, 10}, {10, 20}, {1, 1}, 0, {5, 5}, {15, 25}},
    {"AnchorScaleAndQuarterTurn",
     {0.5f, 0.5f},
     false,
     {100, 50},
     {200, 300},
     {2, 1},
     90,
     {0, 0},
     {175, 400}},
    {"AnchorAtRightEdgeHalfScale",
     {1, 0},
     false,
     {40, 40},
     {0, 0},
     {0.5f, 0.5f},
     0,
     {0, 40},
     {-20, 20}},
    {"IgnoredAnchorPlacesLowerLeft",
     {0.5f, 0.5f},
     true,
     {100, 100},
     {10, 10},
     {1, 1},
     0,
     {0, 0},
     {10, 10}},
    {"IgnoredAnchorStillTurnsAboutAnchor",
     {0.5f, 0.5f},
     true,
     {100, 100},
     {10, 10},
     {1, 1},
     180,
     {0, 0},
     {110, 110}},
    {"NegativeRotationIsCounterClockwise",
     {0, 0},
     false,
     {10, 10},
     {0, 0},
     {1, 1},
     -90,
     {1, 0},
     {0, 1}},
};

class NodePlacementTest : public HeadlessDirectorTest,
                          public testing::WithParamInterface<Placement> {};

TEST_P(NodePlacementTest, ConvertsBetweenNodeAndWorldSpace) {
    const Placement& p = GetParam();
    auto node = Node::create();
    node->setAnchorPoint(p.anchor);
    node->setIgnoreAnchorPointForPosition(p.ignoreAnchor);
    node->setContentSize(p.content);
    node->setPosition(p.position);
    node->setScale(p.scale.x, p.scale.y);
    node->setRotation(p.rotation);

    expectNear(node->convertToWorldSpace(p.nodePoint), p.worldPoint);
    expectNear(node->convertToNodeSpace(p.worldPoint), p.nodePoint);
    // The AR conversions measure node points from the anchor instead of the lower-left corner, so
    // the same place is lower by the anchor's offset in points.
    const Vec2 anchorInPoints = node->getAnchorPointInPoints();
    expectNear(node->convertToWorldSpaceAR(p.nodePoint - anchorInPoints), p.worldPoint);
    expectNear(node->convertToNodeSpaceAR(p.worldPoint), p.nodePoint - anchorInPoints);
}

INSTANTIATE_TEST_SUITE_P(Placements, NodePlacementTest, testing::ValuesIn(kPlacements),
                         [](const auto& test) { return std::string(test.param.name); });

class NodeTest : public HeadlessDirectorTest {};

TEST_F(NodeTest, WorldSpaceComposesEveryAncestor) {
    auto parent = Node::create();
    parent->setPosition(100, 0);
    parent->setScale(2);
    auto child = Node::create();
    child->setPosition(10, 10);
    child->setRotation(90);
    parent->addChild(child);

    // (1, 0) turns clockwise to (0, -1), lands at (10, 9), then doubles and shifts.
    expectNear(child->convertToWorldSpace({1, 0}), {120, 18});
    expectNear(child->convertToNodeSpace({120, 18}), {1, 0});
}

TEST_F(NodeTest, TransformFollowsLaterChanges) {
    auto node = Node::create();
    node->setPosition(5, 5);
    expectNear(node->convertToWorldSpace({0, 0}), {5, 5});
    // The conversion above has already used the old transform, so a stale copy would show here:
    // (1, 1) must become 3 * (1, 1) + (7, 1) = (10, 4), not (6, 6).
    node->setPosition(7, 1);
    node->setScale(3);
    expectNear(node->convertToWorldSpace({1, 1}), {10, 4});
}

TEST_F(NodeTest, BoundingBoxIsInParentSpaceAndCoversTheTurnedContent) {
    auto node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 300);
    // The anchor sits at the centre, so the box starts at 200 - 50 and 300 - 25.
    EXPECT_EQ(node->getBoundingBox(), Rect(150, 275, 100, 50));

    node->setRotation(90);
    // A quarter turn swaps width and height about the same centre, so the box now starts at 200 -
    // 25 and 300 - 50.
    const Rect turned = node->getBoundingBox();
    EXPECT_NEAR(turned.getMinX(), 175, kTolerance);
    EXPECT_NEAR(turned.getMinY(), 250, kTolerance);
    EXPECT_NEAR(turned.size.width, 50, kTolerance);
    EXPECT_NEAR(turned.size.height, 100, kTolerance);

    node->setRotation(0);
    node->setScale(2, 0.5f);
    EXPECT_EQ(node->getBoundingBox(), Rect(100, 287.5f, 200, 25));
}

TEST_F(NodeTest, ChildrenAreOrderedByLocalZThenArrival) {
    auto parent = Node::create();
    // Plain pointers are enough here, because the parent keeps the children alive after the loop's
    // own references are gone.
    std::vector<Node*> added;
    for (int z : {2, -1, 2, 0}) {
        auto child = Node::create();
        parent->addChild(child, z);
        added.push_back(child);
    }
    // Sorted explicitly before the order is read; the two children with z 2 must keep the order in
    // which they were added.
    parent->sortAllChildren();
    const auto& children = parent->getChildren();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0].get(), added[1]);
    EXPECT_EQ(children[1].get(), added[3]);
    EXPECT_EQ(children[2].get(), added[0]);
    EXPECT_EQ(children[3].get(), added[2]);

    // Reordering to the same z counts as a new arrival.
    added[0]->setLocalZOrder(1);
    added[0]->setLocalZOrder(2);
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren()[3].get(), added[0]);
}

TEST_F(NodeTest, DescendantSearchLooksAtEachLevelBeforeGoingDeeper) {
    auto root = Node::create();
    auto first = Node::create();
    auto deep = Node::create();
    deep->setName("target");
    first->addChild(deep);
    root->addChild(first);
    auto shallow = Node::create();
    shallow->setName("target");
    root->addChild(shallow);

    // A depth-first search would meet the deep node first, since its branch was added earlier.
    EXPECT_EQ(root->findDescendantByName("target"), shallow.get());
    EXPECT_EQ(first->findDescendantByName("target"), deep.get());
    EXPECT_EQ(root->findDescendantByName("missing"), nullptr);
    EXPECT_EQ(root->getChildByName("target"), shallow.get());
}

TEST_F(NodeTest, OpacityCascadesOnlyWhereEnabled) {
    auto parent = Node::create();
    auto child = Node::create();
    auto grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);
    grandchild->setOpacity(200);

    parent->setOpacity(128);
    // The parent does not cascade yet, so the child shows its own value.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    parent->setCascadeOpacityEnabled(true);
    // The two opacities multiply: 128 * 128 / 255 rounds to 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // The child itself does not cascade, so the grandchild keeps its own.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200);

    child->setCascadeOpacityEnabled(true);
    // Built on the child's displayed 64, not its own 128: 200 * 64 / 255 gives 50.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 50);

    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
    // Cascading changes the displayed value and leaves the node's own, so a faded subtree can come
    // back.
    EXPECT_EQ(grandchild->getOpacity(), 200);

    auto late = Node::create();
    parent->setOpacity(255);
    child->addChild(late);
    // A child added later takes on the cascade when it joins, without another setOpacity: 255 *
    // 128 / 255 is 128.
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, ColorCascadesAsAProduct) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    // Multiplied channel by channel: 255 * 128, 0 * 255 and 128 * 255, each divided by 255.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));

    // Turning the cascade off must refresh the children at once, back to their own colours.
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTest, SceneIsFoundFromAnyDescendant) {
    auto scene = Scene::create();
    auto layer = Node::create();
    auto leaf = Node::create();
    scene->addChild(layer);
    layer->addChild(leaf);
    EXPECT_EQ(leaf->getScene(), scene.get());
    leaf->removeFromParent();
    EXPECT_EQ(leaf->getScene(), nullptr);
}

TEST_F(NodeTest, ChildrenJoinAndLeaveTheRunningState) {
    Scene* scene = startScene();
    auto child = Node::create();
    auto grandchild = Node::create();
    // The subtree is built before it is attached, so entering the scene has to pass down through
    // the child to the grandchild.
    child->addChild(grandchild);
    EXPECT_FALSE(grandchild->isRunning());

    scene->addChild(child);
    EXPECT_TRUE(child->isRunning());
    EXPECT_TRUE(grandchild->isRunning());

    // Leaving the scene ends the running state at both levels even when no cleanup is asked for.
    child->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(grandchild->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, TimersAndActionsWaitUntilTheNodeRuns) {
    Scene* scene = startScene();
    auto node = Node::create();
    int fired = 0;
    // An interval of zero fires once per frame, so the counter equals the frames the node was
    // running.
    node->schedule([&](float) { ++fired; }, 0.0f, "tick");
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    runFrames(3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(node->getPositionX(), 0);

    scene->addChild(node);
    runFrames(3);
    EXPECT_EQ(fired, 3);
    // The action starts counting when the node enters the scene: the three earlier frames are not
    // made up for, or this would be 6.
    EXPECT_NEAR(node->getPositionX(), 3, kTolerance);
}

TEST_F(NodeTest, PauseFreezesTimersAndActionsUntilResume) {
    Scene* scene = startScene();
    auto node = Node::create();
    scene->addChild(node);
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.0f, "tick");
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    runFrames(2);

    node->pause();
    runFrames(5);
    // The five paused frames add nothing, and they are not caught up after resume: the next frame
    // brings both values to 3.
    EXPECT_EQ(fired, 2);
    EXPECT_NEAR(node->getPositionX(), 2, kTolerance);

    node->resume();
    runFrames(1);
    EXPECT_EQ(fired, 3);
    EXPECT_NEAR(node->getPositionX(), 3, kTolerance);
}

TEST_F(NodeTest, RemovalWithCleanupStopsTimersAndActions) {
    Scene* scene = startScene();
    auto kept = Node::create();
    auto cleaned = Node::create();
    for (Node* node : {kept.get(), cleaned.get()}) {
        scene->addChild(node);
        node->schedule([](float) {}, 1.0f, "tick");
        node->runAction(MoveBy::create(1.0f, {10, 0}));
    }
    // Removal without cleanup keeps the timer and the action attached, though the node no longer
    // runs, so it can be put back and carry on. Plain removal, as for the other node, drops both.
    kept->removeFromParentAndCleanup(false);
    cleaned->removeFromParent();

    EXPECT_TRUE(kept->isScheduled("tick"));
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, ChangesMarkTheSceneDirtyUntilConsumed) {
    auto node = Node::create();
    // The flag is shared by all nodes and read by clearing it, so whatever creating the node left
    // behind is consumed first.
    Node::consumeSceneDirty();
    EXPECT_FALSE(Node::consumeSceneDirty());
    node->setPosition(1, 2);
    EXPECT_TRUE(Node::consumeSceneDirty());
    EXPECT_FALSE(Node::consumeSceneDirty());
    // Setting the value a node already has is no change and must not mark the scene.
    node->setPosition(1, 2);
    EXPECT_FALSE(Node::consumeSceneDirty());
    node->setOpacity(3);
    EXPECT_TRUE(Node::consumeSceneDirty());
}

}  // namespace
}  // namespace engine
