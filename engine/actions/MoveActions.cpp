/*
 * Moves a node along a straight line, to a point or by an offset. Both read the start position
 * when started, so the path depends on where the node is then. MoveTo writes its own blend over
 * other position changes, while MoveBy passes it through RelativeChange, which keeps them.
 */
#include "engine/actions/MoveActions.h"

#include "engine/scene/Node.h"

namespace engine {

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return RefPtr<MoveTo>::adopt(new MoveTo(duration, position));
}

MoveTo::MoveTo(float duration, Vec2 position) : end_(position) {
    initWithDuration(duration);
}

RefPtr<Action> MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    target_->setPosition(lerp(start_, end_, t));
}

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return RefPtr<MoveBy>::adopt(new MoveBy(duration, delta));
}

MoveBy::MoveBy(float duration, Vec2 delta) : delta_(delta) {
    initWithDuration(duration);
}

RefPtr<Action> MoveBy::clone() const {
    return create(duration_, delta_);
}

RefPtr<Action> MoveBy::reverse() const {
    return create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    end_ = start_ + delta_;
    change_.start(start_);
}

void MoveBy::update(float t) {
    // Moving from x = 0 by 100, the own value at t = 0.5 is 50; if something else added 10
    // meanwhile, the node goes to 60.
    target_->setPosition(change_.apply(target_->getPosition(), lerp(start_, end_, t)));
}

}  // namespace engine
