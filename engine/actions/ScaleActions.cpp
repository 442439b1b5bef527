/*
 * Scales a node on both axes, to a given scale or by a factor, from the scale it has when the
 * action starts. ScaleTo writes its blend directly. ScaleBy multiplies once, at the start, to find
 * its end scale; from then on it works with differences through RelativeChange, so changes made by
 * others are added, not multiplied.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {

Vec2 scaleOf(const Node& node) {
    return {node.getScaleX(), node.getScaleY()};
}

}  // namespace

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return RefPtr<ScaleTo>::adopt(new ScaleTo(duration, {scaleX, scaleY}));
}

ScaleTo::ScaleTo(float duration, Vec2 scale) : end_(scale) {
    initWithDuration(duration);
}

RefPtr<Action> ScaleTo::clone() const {
    return create(duration_, end_.x, end_.y);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = scaleOf(*target);
}

void ScaleTo::update(float t) {
    const Vec2 scale = lerp(start_, end_, t);
    target_->setScale(scale.x, scale.y);
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return RefPtr<ScaleBy>::adopt(new ScaleBy(duration, {factorX, factorY}));
}

ScaleBy::ScaleBy(float duration, Vec2 factor) : factor_(factor) {
    initWithDuration(duration);
}

RefPtr<Action> ScaleBy::clone() const {
    return create(duration_, factor_.x, factor_.y);
}

RefPtr<Action> ScaleBy::reverse() const {
    // The reciprocal undoes the factor: 2 takes a scale of 3 to 6, and 0.5 takes it back to 3.
    return create(duration_, 1.0f / factor_.x, 1.0f / factor_.y);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = scaleOf(*target);
    end_ = {start_.x * factor_.x, start_.y * factor_.y};
    change_.start(start_);
}

void ScaleBy::update(float t) {
    // From 2 by a factor of 3 the own value halfway is 4; if another action added 1 meanwhile, 5
    // is set.
    const Vec2 scale = change_.apply(scaleOf(*target_), lerp(start_, end_, t));
    target_->setScale(scale.x, scale.y);
}

}  // namespace engine
