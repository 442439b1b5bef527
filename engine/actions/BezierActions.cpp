/*
 * Moves a node along a cubic curve, with points either relative to where the run starts or in the
 * parent's coordinates. Both classes read the start position in startWithTarget(), so that call
 * has to precede update().
 */
#include "engine/actions/BezierActions.h"

#include "engine/scene/Node.h"

namespace engine {

// The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
Vec2 cubicBezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

RefPtr<BezierBy> BezierBy::create(float duration, const BezierConfig& config) {
    return RefPtr<BezierBy>::adopt(new BezierBy(duration, config));
}

BezierBy::BezierBy(float duration, const BezierConfig& config) : config_(config) {
    initWithDuration(duration);
}

RefPtr<Action> BezierBy::clone() const {
    return create(duration_, config_);
}

// The same curve walked backwards, as seen from its end point.
RefPtr<Action> BezierBy::reverse() const {
    // Control points (2, 5) and (8, 5) with end (10, 0) become (-2, 5) and (-8, 5) with end (-10,
    // 0).
    const Vec2 end = config_.endPosition;
    return create(duration_, {config_.controlPoint2 - end, config_.controlPoint1 - end, -end});
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    change_.start(start_);
}

void BezierBy::update(float t) {
    const Vec2 offset =
        cubicBezier({}, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t);
    // The curve starts at zero here, so start_ is added to get the wanted position.
    target_->setPosition(change_.apply(target_->getPosition(), start_ + offset));
}

RefPtr<BezierTo> BezierTo::create(float duration, const BezierConfig& config) {
    return RefPtr<BezierTo>::adopt(new BezierTo(duration, config));
}

BezierTo::BezierTo(float duration, const BezierConfig& config) : config_(config) {
    initWithDuration(duration);
}

RefPtr<Action> BezierTo::clone() const {
    return create(duration_, config_);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierTo::update(float t) {
    // Sets the position outright, so a move made by something else since the last update is
    // overwritten.
    target_->setPosition(
        cubicBezier(start_, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t));
}

}  // namespace engine
