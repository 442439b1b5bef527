/*
 * Checks the cubic curve function by itself and then the actions that move a node along such a
 * curve. BezierTo takes its points in the parent's coordinates, while BezierBy takes them relative
 * to where the node starts. End points are compared exactly where a forward curve finishes, and
 * points on the way or after a reverse with a small tolerance.
 */
#include "ActionTest.h"

namespace engine {
namespace {

using BezierTest = ActionTest;

TEST(CubicBezier, StartsAndEndsExactlyOnItsEndPointsAndBlendsInBetween) {
    const Vec2 p0(1.5f, -2.25f), p1(10, 40), p2(-30, 70), p3(123.4f, 567.8f);
    EXPECT_EQ(cubicBezier(p0, p1, p2, p3, 0), p0);
    EXPECT_EQ(cubicBezier(p0, p1, p2, p3, 1), p3);
    const Vec2 middle = cubicBezier(p0, p1, p2, p3, 0.5f);
    // At t = 0.5 the four points weigh 1, 3, 3 and 1 eighths.
    const Vec2 expected = (p0 + p1 * 3 + p2 * 3 + p3) / 8;
    EXPECT_FLOAT_EQ(middle.x, expected.x);
    EXPECT_FLOAT_EQ(middle.y, expected.y);
}

TEST_F(BezierTest, CoinFlightEndsExactlyOnTheCounter) {
    Node* coin = addNode();
    const Vec2 start(213.7f, 342.1f);
    const Vec2 counter(400, 1180.5f);
    const float d = start.distance(counter);
    coin->setPosition(start);
    coin->setOpacity(255);
    // Together in 0.6 s: scale, turn, fade and follow the curve to the counter.
    coin->runAction(Spawn::create(
        ScaleTo::create(0.6f, 0.6f), RotateBy::create(0.6f, 360), FadeTo::create(0.6f, 70),
        BezierTo::create(
            0.6f, {{start.x + 12, start.y + d / 3}, {start.x - 7, start.y + 2 * d / 3}, counter})));

    // 18 of the 36 frames in 0.6 s bring the coin to t = 0.5, where the 1-3-3-1 weights apply; the
    // other 18 finish all four actions together.
    runFrames(18);
    const Vec2 middle = coin->getPosition();
    EXPECT_NEAR(middle.x, (start.x + 3 * (start.x + 12) + 3 * (start.x - 7) + counter.x) / 8,
                1e-2f);
    EXPECT_NEAR(middle.y,
                (start.y + 3 * (start.y + d / 3) + 3 * (start.y + 2 * d / 3) + counter.y) / 8,
                1e-2f);
    EXPECT_EQ(framesUntilDone(coin), 18);
    EXPECT_EQ(coin->getPosition(), counter);
    EXPECT_EQ(coin->getScale(), 0.6f);
    EXPECT_EQ(coin->getRotation(), 360.0f);
    EXPECT_EQ(coin->getOpacity(), 70);
}

TEST_F(BezierTest, BezierByEndsAtTheStartPlusItsEndPointAndItsReverseComesBack) {
    Node* node = addNode();
    node->setPosition(20, 30);
    auto curve = BezierBy::create(0.5f, {{0, 100}, {50, 100}, {50, 0}});
    node->runAction(Sequence::create(curve, RefPtr<FiniteTimeAction>(curve->reverse())));
    runFrames(30);
    // The start (20, 30) plus the relative end point (50, 0).
    EXPECT_EQ(node->getPosition(), Vec2(70, 30));
    runFrames(15);
    // Halfway back is halfway along the same curve.
    EXPECT_NEAR(node->getPositionX(), 45.0f, 1e-3f);
    // The halfway offset is (150 + 50) / 8 = 25 across and (300 + 300) / 8 = 75 up, added to the
    // start (20, 30).
    EXPECT_NEAR(node->getPositionY(), 105.0f, 1e-3f);
    runFrames(15);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
