/*
 * Checks the actions that change a node's position, scale, rotation, opacity or colour. A table
 * runs each action alone from a set start and demands its exact end value and frame count. The
 * tests after it look at what the table cannot show: values on the way, relative actions that
 * overlap on one node, and changes made by other code while an action runs.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "ActionTest.h"

namespace engine {
namespace {

// Every action that changes a property: from a start state it must end on
// exactly its end value.
struct EndValueCase {
    std::string name;
    // Puts the node in its start state; it runs before the action is made and started.
    std::function<void(Node&)> setUp;
    // A factory rather than a finished action, because the table is built when the tests are
    // registered, before a fixture has been set up.
    std::function<RefPtr<ActionInterval>()> action;
    std::function<void(const Node&)> expectEnd;
};

// ActionTest already brings in the gtest base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class EndValueTest : public ActionTest, public ::testing::WithParamInterface<EndValueCase> {};

TEST_P(EndValueTest, FinishedActionLeavesExactlyItsEndValue) {
    const EndValueCase& c = GetParam();
    Node* node = addNode();
    c.setUp(*node);
    RefPtr<ActionInterval> action = c.action();
    node->runAction(action);
    const int frames = framesUntilDone(node);
    // An action ends on the first frame that reaches its duration: 0.06 s is 3.6 frames, so 4.
    // Taking off 1e-3 keeps rounding in a value like 18.000001 from asking for a 19th frame, and a
    // duration of 0 still needs one frame.
    EXPECT_EQ(frames, std::max(1, static_cast<int>(std::ceil(action->getDuration() * 60 - 1e-3))));
    c.expectEnd(*node);
}

// Fractions that a float cannot hold exactly, so that sloppy arithmetic shows up in the exact
// comparisons.
const Vec2 kStart(3.3f, -4.7f);

// RotateBy goes from 13 to 363 and is not wrapped back to 3. FadeOutAtOnce covers a duration of 0,
// where progress cannot be found by dividing by the duration.
INSTANTIATE_TEST_SUITE_P(
    Actions, EndValueTest,
    ::testing::Values(
        EndValueCase{"MoveTo", [](Node& n) { n.setPosition(kStart); },
                     [] {
                         return RefPtr<ActionInterval>(MoveTo::create(0.3f, {12.7f, -0.1f}));
                     },
                     [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(12.7f, -0.1f)); }},
        EndValueCase{"MoveBy", [](Node& n) { n.setPosition(kStart); },
                     [] {
                         // The end must equal the start plus the offset added once; rounding
                         // errors gathered over 18 frames would fail the exact check.
                         return RefPtr<ActionInterval>(MoveBy::create(0.3f, {0.1f, 0.7f}));
                     },
                     [](const Node& n) { EXPECT_EQ(n.getPosition(), kStart + Vec2(0.1f, 0.7f)); }},
        EndValueCase{"ScaleTo", [](Node& n) { n.setScale(1.8795f); },
                     [] { return RefPtr<ActionInterval>(ScaleTo::create(0.06f, 1.79f)); },
                     [](const Node& n) {
                         // The fourth frame goes 0.4 of a frame past the end, and the scale must
                         // still stop on 1.79.
                         EXPECT_EQ(n.getScaleX(), 1.79f);
                         EXPECT_EQ(n.getScaleY(), 1.79f);
                     }},
        EndValueCase{"ScaleToPerAxis", [](Node& n) { n.setScale(0.3f); },
                     [] { return RefPtr<ActionInterval>(ScaleTo::create(0.2f, 1.1f, 0.7f)); },
                     [](const Node& n) {
                         EXPECT_EQ(n.getScaleX(), 1.1f);
                         EXPECT_EQ(n.getScaleY(), 0.7f);
                     }},
        EndValueCase{"ScaleBy", [](Node& n) { n.setScale(0.3f, 0.7f); },
                     [] { return RefPtr<ActionInterval>(ScaleBy::create(0.3f, 1.5f, 0.5f)); },
                     [](const Node& n) {
                         // The factors multiply the scale each axis started with, so the two axes
                         // stay independent.
                         EXPECT_EQ(n.getScaleX(), 0.3f * 1.5f);
                         EXPECT_EQ(n.getScaleY(), 0.7f * 0.5f);
                     }},
        EndValueCase{"RotateTo", [](Node& n) { n.setRotation(10); },
                     [] { return RefPtr<ActionInterval>(RotateTo::create(0.3f, 350)); },
                     [](const Node& n) { EXPECT_EQ(n.getRotation(), 350.0f); }},
        EndValueCase{"RotateBy", [](Node& n) { n.setRotation(13); },
                     [] { return RefPtr<ActionInterval>(RotateBy::create(0.53333336f, 350)); },
                     [](const Node& n) { EXPECT_EQ(n.getRotation(), 363.0f); }},
        EndValueCase{"FadeTo", [](Node& n) { n.setOpacity(255); },
                     [] { return RefPtr<ActionInterval>(FadeTo::create(0.13333334f, 191)); },
                     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 191); }},
        EndValueCase{"FadeIn", [](Node& n) { n.setOpacity(0); },
                     [] { return RefPtr<ActionInterval>(FadeIn::create(11 / 30.0f)); },
                     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        EndValueCase{"FadeOut", [](Node& n) { n.setOpacity(128); },
                     [] { return RefPtr<ActionInterval>(FadeOut::create(0.2f)); },
                     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        EndValueCase{"FadeOutAtOnce", [](Node& n) { n.setOpacity(255); },
                     [] { return RefPtr<ActionInterval>(FadeOut::create(0)); },
                     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        EndValueCase{"TintTo", [](Node& n) { n.setColor(Color3B::WHITE); },
                     [] { return RefPtr<ActionInterval>(TintTo::create(0.2f, 68, 10, 0)); },
                     [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(68, 10, 0)); }}),
    [](const ::testing::TestParamInfo<EndValueCase>& param) { return param.param.name; });

using PropertyActionTest = ActionTest;

TEST_F(PropertyActionTest, HalfwayValuesAreStraightBlends) {
    Node* node = addNode();
    node->setOpacity(255);
    node->setColor(Color3B(0, 100, 200));
    node->runAction(Spawn::create(MoveTo::create(1, {100, -50}), FadeTo::create(1, 0),
                                  TintTo::create(1, 100, 100, 0), ScaleTo::create(1, 3),
                                  RotateBy::create(1, -90)));
    runFrames(1, 0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(50, -25));
    // Halfway from 255 to 0 is 127.5, which is rounded up and not cut off to 127.
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_EQ(node->getColor(), Color3B(50, 100, 100));
    EXPECT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(node->getRotation(), -45.0f);
}

TEST_F(PropertyActionTest, RotateToTurnsTheShortWayRound) {
    Node* node = addNode();
    node->setRotation(10);
    node->runAction(RotateTo::create(1, 350));
    runFrames(1, 0.5f);
    // From 10 to 350 the short way is -20 degrees, so halfway is 0; the long way would be at 180.
    // The table above still wants the end to read 350, not -10.
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-4f);
}

TEST_F(PropertyActionTest, RelativeActionsRunningTogetherAddUp) {
    Node* node = addNode();
    node->setPosition(10, 10);
    node->setRotation(0);
    node->setScale(1);
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 50}));
    node->runAction(RotateBy::create(0.5f, 350));
    node->runAction(RotateBy::create(0.5f, 13));
    node->runAction(ScaleBy::create(1, 2));
    node->runAction(ScaleBy::create(1, 1.5f));
    // 70 frames outlast the longest of these actions, which takes 60.
    runFrames(70);
    EXPECT_NEAR(node->getPositionX(), 110.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 363.0f, 1e-3f);
    // Each ScaleBy adds its own growth on the starting scale: 1 + 1 + 0.5 = 2.5, not the product 2
    // * 1.5 = 3.
    EXPECT_NEAR(node->getScale(), 2.5f, 1e-4f);
}

TEST_F(PropertyActionTest, MoveByKeepsWhatTheGameChangedMeanwhile) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, {60, 0}));
    runFrames(30);
    // Set halfway through the move. The action must add its share to the current position each
    // frame; writing start plus progress would put y back to 0.
    node->setPositionY(25);
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_EQ(node->getPositionY(), 25.0f);
}

}  // namespace
}  // namespace engine
