/*
 * Makes detached copies of listeners: each clone starts from create() and takes over the enabled
 * flag and the callbacks. Pause state, registration, node and fixed priority stay at their
 * defaults, so a copy is not registered where its source was.
 */
#include "engine/events/EventListener.h"

namespace engine {

RefPtr<EventListener> EventListenerTouchOneByOne::clone() const {
    auto copy = create();
    copy->setSwallowTouches(swallowTouches_);
    copy->setEnabled(isEnabled());
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    return copy;
}

RefPtr<EventListener> EventListenerKeyboard::clone() const {
    auto copy = create();
    copy->setEnabled(isEnabled());
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

RefPtr<EventListenerCustom> EventListenerCustom::create(
    const std::string& eventName, std::function<void(EventCustom*)> callback) {
    return RefPtr<EventListenerCustom>::adopt(
        new EventListenerCustom(eventName, std::move(callback)));
}

RefPtr<EventListener> EventListenerMouse::clone() const {
    auto copy = create();
    copy->setEnabled(isEnabled());
    copy->onMouseScroll = onMouseScroll;
    return copy;
}

RefPtr<EventListener> EventListenerCustom::clone() const {
    // Name and callback have no setters, so they go in through create(); callback_ is copied and
    // the source keeps its own.
    auto copy = create(eventName_, callback_);
    copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace engine
