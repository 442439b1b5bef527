/*
 * Steps that do their whole work in a single update and ignore the progress value passed to it.
 * They keep only the arguments they were created with, so a clone is built from those same
 * arguments.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function) {
    return RefPtr<CallFunc>::adopt(new CallFunc(std::move(function)));
}

RefPtr<Action> CallFunc::clone() const {
    return create(function_);
}

// Gives the same call again rather than null, so that a Sequence or Spawn holding this step can
// still be reversed.
RefPtr<Action> CallFunc::reverse() const {
    return create(function_);
}

void CallFunc::update(float /*t*/) {
    // Calling an empty std::function would throw; here it makes the step do nothing.
    if (function_) {
        function_();
    }
}

RefPtr<Place> Place::create(Vec2 position) {
    return RefPtr<Place>::adopt(new Place(position));
}

RefPtr<Action> Place::clone() const {
    return create(position_);
}

void Place::update(float /*t*/) {
    target_->setPosition(position_);
}

RefPtr<Show> Show::create() {
    return RefPtr<Show>::adopt(new Show());
}

RefPtr<Action> Show::clone() const {
    return create();
}

RefPtr<Action> Show::reverse() const {
    return Hide::create();
}

void Show::update(float /*t*/) {
    target_->setVisible(true);
}

RefPtr<Hide> Hide::create() {
    return RefPtr<Hide>::adopt(new Hide());
}

RefPtr<Action> Hide::clone() const {
    return create();
}

RefPtr<Action> Hide::reverse() const {
    return Show::create();
}

void Hide::update(float /*t*/) {
    target_->setVisible(false);
}

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return RefPtr<RemoveSelf>::adopt(new RemoveSelf(cleanup));
}

RefPtr<Action> RemoveSelf::clone() const {
    return create(cleanup_);
}

void RemoveSelf::update(float /*t*/) {
    // With cleanup, target_ may be null after this call.
    target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
