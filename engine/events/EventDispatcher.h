#pragma once

#include <memory>
#include <string>

#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

namespace engine {

class Node;

// Delivers touches, keys and custom events to listeners, synchronously.
//
// Order: fixed-priority listeners with priority < 0 (lowest first), then
// scene-graph listeners front-most first (the reverse of drawing order, global
// z-order included), then fixed priority >= 0. Listeners of nodes that are not
// running, or paused, hear nothing. Adding or removing listeners during a
// dispatch is safe: a listener removed during dispatch is not called afterwards;
// one added during dispatch hears the next event. Main thread only.
class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Convenience: a fixed-priority (1) custom listener; returns it for later removal.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // Touch entry points used by the backends and the test driver (design points).
    void dispatchTouchBegan(Touch* touch);
    void dispatchTouchMoved(Touch* touch);
    void dispatchTouchEnded(Touch* touch);
    void dispatchTouchCancelled(Touch* touch);
    // Escape is delivered as KeyCode::Back: to the game they are one key.
    void dispatchKey(KeyCode key, bool pressed);
    // The mouse wheel turned by `scrollY` notches over `location` (design points).
    void dispatchMouseScroll(Vec2 location, float scrollY);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
};

}  // namespace engine
