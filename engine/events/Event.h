#pragma once

#include <string>
#include <vector>

#include "engine/events/Touch.h"

namespace engine {

class Node;

// An event in flight. Dispatch is synchronous; events live on the stack of
// whoever dispatches them.
class Event {
  public:
    enum class Type { Touch, Keyboard, Mouse, Custom };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* target) { currentTarget_ = target; }
    // Stops the event reaching any further listener.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  private:
    Type type_;
    Node* currentTarget_ = nullptr;
    bool stopped_ = false;
};

class EventTouch : public Event {
  public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    EventTouch(EventCode code, Touch* touch) : Event(Type::Touch), code_(code), touch_(touch) {}
    EventCode getEventCode() const { return code_; }
    Touch* getTouch() const { return touch_; }

  private:
    EventCode code_;
    Touch* touch_;
};

enum class KeyCode { Unknown, Back, Escape, Enter, Space, Left, Right, Up, Down };

class EventKeyboard : public Event {
  public:
    EventKeyboard(KeyCode key, bool pressed)
        : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

  private:
    KeyCode key_;
    bool pressed_;
};

// The mouse wheel turned over a point of the screen (design points). scrollY
// counts notches (fractions on smooth wheels and touchpads), positive when the
// wheel turns away from the player, as when scrolling up a page.
class EventMouse : public Event {
  public:
    EventMouse(Vec2 location, float scrollY)
        : Event(Type::Mouse), location_(location), scrollY_(scrollY) {}
    [[nodiscard]] Vec2 getLocation() const { return location_; }
    [[nodiscard]] float getScrollY() const { return scrollY_; }

  private:
    Vec2 location_;
    float scrollY_;
};

// A named event with opaque user data (not owned).
class EventCustom : public Event {
  public:
    explicit EventCustom(std::string name) : Event(Type::Custom), name_(std::move(name)) {}
    const std::string& getEventName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

  private:
    std::string name_;
    void* userData_ = nullptr;
};

}  // namespace engine
