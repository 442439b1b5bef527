#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

namespace engine {

class Node;

// A listener is registered with the EventDispatcher either bound to a node
// (scene-graph priority: front-most node in drawing order is asked first; the
// listener only hears events while its node is running and not paused) or
// with a fixed priority (negative before the scene graph, positive after).
class EventListener : public Ref {
  public:
    enum class Type { TouchOneByOne, Keyboard, Mouse, Custom };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Managed by the dispatcher.
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }
    void setRegistered(bool registered) { registered_ = registered; }
    bool isRegistered() const { return registered_; }
    Node* getAssociatedNode() const { return node_; }
    void setAssociatedNode(Node* node) { node_ = node; }
    int getFixedPriority() const { return fixedPriority_; }
    void setFixedPriority(int priority) { fixedPriority_ = priority; }
    virtual RefPtr<EventListener> clone() const = 0;

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;  // not owned
    int fixedPriority_ = 0;
};

// One touch at a time. onTouchBegan decides whether this listener takes the
// touch; only a listener that took it gets its moves, end or cancel. With
// swallowing on, a taken touch reaches no listener after this one.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static RefPtr<EventListenerTouchOneByOne> create() {
        return RefPtr<EventListenerTouchOneByOne>::adopt(new EventListenerTouchOneByOne());
    }
    RefPtr<EventListener> clone() const override;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallowTouches_ = false;
};

class EventListenerKeyboard : public EventListener {
  public:
    static RefPtr<EventListenerKeyboard> create() {
        return RefPtr<EventListenerKeyboard>::adopt(new EventListenerKeyboard());
    }
    RefPtr<EventListener> clone() const override;

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

  private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

// The mouse wheel. Listeners hear it front-most first until one stops it.
class EventListenerMouse : public EventListener {
  public:
    static RefPtr<EventListenerMouse> create() {
        return RefPtr<EventListenerMouse>::adopt(new EventListenerMouse());
    }
    [[nodiscard]] RefPtr<EventListener> clone() const override;

    std::function<void(EventMouse*)> onMouseScroll;

  private:
    EventListenerMouse() : EventListener(Type::Mouse) {}
};

class EventListenerCustom : public EventListener {
  public:
    static RefPtr<EventListenerCustom> create(const std::string& eventName,
                                              std::function<void(EventCustom*)> callback);
    RefPtr<EventListener> clone() const override;
    const std::string& getEventName() const { return eventName_; }
    void invoke(EventCustom* event) const {
        if (callback_) {
            callback_(event);
        }
    }

  private:
    EventListenerCustom(std::string eventName, std::function<void(EventCustom*)> callback)
        : EventListener(Type::Custom),
          eventName_(std::move(eventName)),
          callback_(std::move(callback)) {}
    std::string eventName_;
    std::function<void(EventCustom*)> callback_;
};

}  // namespace engine
