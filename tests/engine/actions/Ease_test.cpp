/*
 * Checks the easing curves as plain functions of time, then the actions that wrap another action
 * and bend its progress by such a curve. A table gives one known value per case, and a loop checks
 * that the ends are exactly 0 and 1, which lets an eased action land exactly on its target. Back
 * curves leave the range 0 to 1 on the way, so eased actions must cope with progress below 0 or
 * above 1.
 */
#include <cmath>
#include <string>

#include "ActionTest.h"

namespace engine {
namespace {

struct CurvePoint {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    std::string name;
    EaseCurve curve;
    float rate;
    float t;
    float expected;
};

class EaseCurveTest : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(EaseCurveTest, CurveHasItsValueAtTheChosenPoint) {
    const CurvePoint& p = GetParam();
    EXPECT_NEAR(easeValue(p.curve, p.rate, p.t), p.expected, 1e-6f);
}

// With rate r, In is t^r and Out is t^(1/r): Out at 0.25 with rate 2 gives 0.5. InOut joins two
// half-size pieces, so 0.75 gives 1 - 0.5 * 0.5^2 = 0.875. BackOut is BackIn turned round, 1 -
// (-0.0876975) at the middle.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseCurveTest,
    ::testing::Values(CurvePoint{"InSquare", EaseCurve::In, 2, 0.5f, 0.25f},
                      CurvePoint{"InRate06", EaseCurve::In, 0.6f, 0.5f, 0.65975396f},
                      CurvePoint{"OutRate07", EaseCurve::Out, 0.7f, 0.5f, 0.37149857f},
                      CurvePoint{"OutSquare", EaseCurve::Out, 2, 0.25f, 0.5f},
                      CurvePoint{"InOutFirstHalf", EaseCurve::InOut, 2, 0.25f, 0.125f},
                      CurvePoint{"InOutSecondHalf", EaseCurve::InOut, 2, 0.75f, 0.875f},
                      CurvePoint{"SineIn", EaseCurve::SineIn, 1, 0.5f, 0.29289322f},
                      CurvePoint{"SineOut", EaseCurve::SineOut, 1, 0.5f, 0.70710678f},
                      CurvePoint{"SineInOutQuarter", EaseCurve::SineInOut, 1, 0.25f, 0.14644661f},
                      CurvePoint{"SineInOutMiddle", EaseCurve::SineInOut, 1, 0.5f, 0.5f},
                      CurvePoint{"BackInWindsUp", EaseCurve::BackIn, 1, 0.5f, -0.0876975f},
                      CurvePoint{"BackInLowest", EaseCurve::BackIn, 1, 0.41989749f, -0.10000407f},
                      CurvePoint{"BackOutOvershoots", EaseCurve::BackOut, 1, 0.5f, 1.0876975f}),
    [](const ::testing::TestParamInfo<CurvePoint>& param) { return param.param.name; });

TEST(EaseCurve, EveryCurveIsExactlyZeroAtTheStartAndOneAtTheEnd) {
    for (EaseCurve curve :
         {EaseCurve::In, EaseCurve::Out, EaseCurve::InOut, EaseCurve::SineIn, EaseCurve::SineOut,
          EaseCurve::SineInOut, EaseCurve::BackIn, EaseCurve::BackOut}) {
        // Exact comparison on purpose: a last value just short of 1 would leave an eased action
        // beside its target.
        EXPECT_EQ(easeValue(curve, 0.7f, 0.0f), 0.0f);
        EXPECT_EQ(easeValue(curve, 0.7f, 1.0f), 1.0f);
    }
}

using EaseActionTest = ActionTest;

TEST_F(EaseActionTest, EasedMoveFollowsTheCurveAndEndsOnTheTarget) {
    Node* node = addNode();
    node->setPosition(400, 100);
    // A popup panel leaving through the top with a back-in easing: it first dips.
    node->runAction(EaseBackIn::create(MoveTo::create(0.5f, {400, 1300})));
    // One frame of 0.25 s puts the move at t = 0.5, where the curve is negative: y is about 100 -
    // 105.2 = -5.2.
    runFrames(1, 0.25f);
    EXPECT_NEAR(node->getPositionY(), 100 + 1200 * -0.0876975f, 1e-2f);
    EXPECT_LT(node->getPositionY(), 100.0f);
    runFrames(1, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(400, 1300));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EaseActionTest, EaseKeepsTheDurationOfItsAction) {
    auto eased = EaseSineInOut::create(
        Spawn::create(ScaleTo::create(0.53333336f, 1.5f), RotateBy::create(0.53333336f, 350)));
    EXPECT_EQ(eased->getDuration(), 0.53333336f);
    Node* node = addNode();
    node->runAction(eased);
    // 0.53333336 s is a hair more than 32 frames of 1/60 s, and the rounding must not cost a 33rd
    // frame.
    EXPECT_EQ(framesUntilDone(node), 32);
    EXPECT_EQ(node->getScale(), 1.5f);
    EXPECT_EQ(node->getRotation(), 350.0f);
}

TEST_F(EaseActionTest, MirroredCurvesReverseAndPowerCurvesDoNot) {
    auto move = MoveBy::create(1, {10, 0});
    RefPtr<ActionEase> sineIn(EaseSineIn::create(move)->reverse());
    ASSERT_TRUE(sineIn);
    EXPECT_EQ(sineIn->getCurve(), EaseCurve::SineOut);
    RefPtr<ActionEase> backOut(EaseBackOut::create(move)->reverse());
    ASSERT_TRUE(backOut);
    EXPECT_EQ(backOut->getCurve(), EaseCurve::BackIn);
    // Played backwards, In with rate 2 is 1 - (1 - t)^2, or 0.4375 at t = 0.25, while Out with
    // rate 2 gives 0.5 there. Callers must therefore expect null from reversing a power curve.
    EXPECT_EQ(EaseIn::create(move, 2)->reverse(), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
}

}  // namespace
}  // namespace engine
