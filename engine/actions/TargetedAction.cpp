/*
 * Lets an action run by one node act on another: the duration and timing belong to the wrapper,
 * while start, step and stop are passed on to the inner action.
 */
#include "engine/actions/TargetedAction.h"

namespace engine {

RefPtr<TargetedAction> TargetedAction::create(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        return nullptr;
    }
    return RefPtr<TargetedAction>::adopt(new TargetedAction(target, action));
}

TargetedAction::TargetedAction(Node* target, FiniteTimeAction* action)
    : forcedTarget_(target), inner_(action) {
    initWithDuration(action->getDuration());
}

RefPtr<Action> TargetedAction::clone() const {
    // The inner action is cloned too, because it keeps run state of its own that two wrappers must
    // not share.
    return create(forcedTarget_, cloneAction(*inner_));
}

RefPtr<Action> TargetedAction::reverse() const {
    RefPtr<FiniteTimeAction> back(inner_->reverse());
    // An inner action without a reverse makes this one irreversible as well.
    return back ? create(forcedTarget_, back) : nullptr;
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(forcedTarget_);
}

void TargetedAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    inner_->update(t);
}

double TargetedAction::quietTimeAt(double elapsed) const {
    return inner_->quietTimeAt(elapsed);
}

}  // namespace engine
