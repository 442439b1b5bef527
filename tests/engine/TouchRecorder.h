/*
 * Turns touch and key input on a node into plain lists that a test can compare. One attach() call
 * registers both listeners with the director's current dispatcher, and their callbacks append in
 * the order events arrive. The callbacks keep a bare pointer to this recorder, so it must outlive
 * the listeners.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

namespace engine {

// Listens on a node for every touch that begins inside it (swallowing it) and
// the back key, and writes down each event with the frame it came in.
class TouchRecorder {
  public:
    using Code = EventTouch::EventCode;
    struct Entry {
        Code code;
        // As the touch reports it, not converted to the node's space.
        Vec2 location;
        uint64_t frame;
    };

    void attach(Node* node) {
        auto touches = EventListenerTouchOneByOne::create();
        touches->setSwallowTouches(true);
        touches->onTouchBegan = [this, node](Touch* touch, Event*) {
            const Vec2 local = node->convertToNodeSpace(touch->getLocation());
            const Size& size = node->getContentSize();
            // The edges count as inside: on a 100 by 50 node, local (100, 50) is a hit.
            const bool inside =
                local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
            if (inside) {
                record(Code::Began, touch);
            }
            return inside;
        };
        // No bounds check here: a touch that began inside is still recorded after it leaves the
        // node.
        touches->onTouchMoved = [this](Touch* touch, Event*) { record(Code::Moved, touch); };
        touches->onTouchEnded = [this](Touch* touch, Event*) { record(Code::Ended, touch); };
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode key, Event*) { keyLog.push_back({key, true}); };
        keys->onKeyReleased = [this](KeyCode key, Event*) { keyLog.push_back({key, false}); };
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(touches, node);
        dispatcher->addEventListenerWithSceneGraphPriority(keys, node);
    }

    std::vector<Entry> entries;
    // Holds no frame number, unlike entries.
    std::vector<std::pair<KeyCode, bool>> keyLog;  // key, pressed

  private:
    void record(Code code, Touch* touch) {
        entries.push_back({code, touch->getLocation(), Director::getInstance()->getTotalFrames()});
    }
};

}  // namespace engine
