/*
 * Turns a node to an angle or by an angle, from the rotation it has when the action starts.
 * RotateTo folds the difference to the short way round; RotateBy keeps it whole, so 720 is two
 * full turns, and adds to other rotation changes through RelativeChange.
 */
#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return RefPtr<RotateTo>::adopt(new RotateTo(duration, degrees));
}

RotateTo::RotateTo(float duration, float degrees) : end_(degrees) {
    initWithDuration(duration);
}

RefPtr<Action> RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The remainder lies between -180 and 180: from 350 to 10 the difference is -340 and the turn
    // is 20.
    turn_ = std::remainder(end_ - start_, 360.0f);
}

void RotateTo::update(float t) {
    // start_ + turn_ can be whole turns away from end_ (370 against 10 in that case), so the end
    // is set directly.
    target_->setRotation(t == 1 ? end_ : start_ + turn_ * t);
}

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    return RefPtr<RotateBy>::adopt(new RotateBy(duration, degrees));
}

RotateBy::RotateBy(float duration, float degrees) : degrees_(degrees) {
    initWithDuration(duration);
}

RefPtr<Action> RotateBy::clone() const {
    return create(duration_, degrees_);
}

RefPtr<Action> RotateBy::reverse() const {
    return create(duration_, -degrees_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    end_ = start_ + degrees_;
    change_.start(start_);
}

void RotateBy::update(float t) {
    target_->setRotation(change_.apply(target_->getRotation(), lerp(start_, end_, t)));
}

}  // namespace engine
