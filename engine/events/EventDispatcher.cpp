/*
 * Keeps the registered listeners and delivers touch, key, mouse and custom events to them. Adding
 * a listener marks it registered and stores a counted reference; removing it undoes both and takes
 * it out of every index, including the touches it holds. A dispatch first gathers the matching
 * listeners in order, then asks each one at its turn whether it can still hear the event. Touches
 * differ after their start: moves and endings go only to the listeners that claimed that touch
 * when it began.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/events/DrawingOrder.h"
#include "engine/scene/Node.h"

namespace engine {

// Listeners live in two lists: fixed priority (kept sorted by priority, ties in
// order of registration) and scene graph (ranked by drawing order when an event
// needs them, since any change of the tree can move them). Every dispatch works
// on a snapshot of retained listeners, so callbacks may add or remove listeners
// freely; a removed listener is marked unregistered and skipped.
struct EventDispatcher::Impl {
    struct Entry {
        RefPtr<EventListener> listener;
        uint64_t sequence = 0;
    };

    std::vector<Entry> fixed;
    std::vector<Entry> sceneGraph;
    // Finds a node's listeners without a search through sceneGraph. The pointers are not counted:
    // the entry in sceneGraph keeps each listener alive, and add and remove change both together.
    // Nodes are not retained either, so a node's listeners must be removed before the node goes
    // away.
    std::unordered_map<Node*, std::vector<EventListener*>> byNode;
    // Remembers paused nodes even when they have no listeners, so one added later starts out
    // paused.
    std::unordered_set<Node*> pausedNodes;
    // Per touch id, the listeners that took the touch at began, in that order.
    std::unordered_map<int, std::vector<RefPtr<EventListener>>> touchOwners;
    uint64_t nextSequence = 0;

    void add(EventListener* listener, std::vector<Entry>& list) {
        listener->setRegistered(true);
        list.push_back({RefPtr<EventListener>(listener), nextSequence++});
    }

    void addFixed(EventListener* listener, int priority) {
        listener->setFixedPriority(priority);
        add(listener, fixed);
        // The new entry is at the back and the sort is stable, so it lands behind its equals: with
        // A at 1, adding B at 1 and then C at -1 gives C, A, B.
        std::stable_sort(fixed.begin(), fixed.end(), [](const Entry& a, const Entry& b) {
            return a.listener->getFixedPriority() < b.listener->getFixedPriority();
        });
    }

    void addToNode(EventListener* listener, Node* node) {
        listener->setAssociatedNode(node);
        listener->setPaused(pausedNodes.contains(node));
        byNode[node].push_back(listener);
        add(listener, sceneGraph);
    }

    void remove(EventListener* listener) {
        // Makes a second removal harmless, for example when a callback removes a listener that a
        // caller's copied list still names.
        if (!listener->isRegistered()) {
            return;
        }
        listener->setRegistered(false);
        // The entries erased below may hold the last references. This one keeps the listener alive
        // until the function is done with it.
        RefPtr<EventListener> keepAlive(listener);
        if (Node* node = listener->getAssociatedNode()) {
            auto found = byNode.find(node);
            if (found != byNode.end()) {
                std::erase(found->second, listener);
                if (found->second.empty()) {
                    // An empty list is dropped so that the map does not keep a key for a node that
                    // may soon be gone.
                    byNode.erase(found);
                }
            }
            listener->setAssociatedNode(nullptr);
        }
        // A removed listener gives up the touches it had claimed. The lists may become empty, and
        // such a touch then simply reaches nobody.
        for (auto& [id, owners] : touchOwners) {
            std::erase_if(owners,
                          [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
        }
        auto isThis = [&](const Entry& e) { return e.listener.get() == listener; };
        std::erase_if(fixed, isThis);
        std::erase_if(sceneGraph, isThis);
    }

    template <class Visit>
    void forNodeTree(Node* node, bool recursive, const Visit& visit) {
        // The node comes before its children. The loop below runs over the live child list, so a
        // visitor must not add or remove children.
        visit(node);
        if (recursive) {
            for (const auto& child : node->getChildren()) {
                forNodeTree(child.get(), true, visit);
            }
        }
    }

    // Returns a copy on purpose: callers remove listeners while they loop, which shrinks or erases
    // the stored list.
    std::vector<EventListener*> listenersOf(Node* node) const {
        auto found = byNode.find(node);
        return found == byNode.end() ? std::vector<EventListener*>{} : found->second;
    }

    // Fixed < 0, then scene graph front-most first, then fixed >= 0.
    template <class Accept>
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type,
                                               const Accept& accept) const {
        std::vector<RefPtr<EventListener>> result;
        auto wanted = [&](const Entry& e) {
            return e.listener->getType() == type && accept(*e.listener);
        };
        // The list is sorted by priority, so one position splits it: priorities -2, -1, 0, 5 split
        // before the 0.
        auto firstNonNegative = std::find_if(fixed.begin(), fixed.end(), [](const Entry& e) {
            return e.listener->getFixedPriority() >= 0;
        });
        for (auto it = fixed.begin(); it != firstNonNegative; ++it) {
            if (wanted(*it)) {
                result.push_back(it->listener);
            }
        }
        appendSceneGraph(wanted, result);
        for (auto it = firstNonNegative; it != fixed.end(); ++it) {
            if (wanted(*it)) {
                result.push_back(it->listener);
            }
        }
        return result;
    }

    template <class Wanted>
    void appendSceneGraph(const Wanted& wanted, std::vector<RefPtr<EventListener>>& out) const {
        std::vector<const Entry*> entries;
        std::vector<Node*> nodes;
        for (const Entry& e : sceneGraph) {
            // The associated node needs no null check: addToNode sets it before the entry exists,
            // and remove clears it and erases the entry in one go.
            if (wanted(e) && e.listener->getAssociatedNode()->isRunning()) {
                entries.push_back(&e);
                nodes.push_back(e.listener->getAssociatedNode());
            }
        }
        // Most of the cost lies in walking the trees, so that is skipped when no listener matches.
        if (entries.empty()) {
            return;
        }
        const auto ranks = rankInDrawingOrder(nodes);
        std::vector<std::pair<DrawingRank, const Entry*>> ranked;
        ranked.reserve(entries.size());
        for (const Entry* e : entries) {
            // at() throws for a node without a rank. Each node gets one as long as its parents'
            // child lists lead back down to it.
            ranked.emplace_back(ranks.at(e->listener->getAssociatedNode()), e);
        }
        // Stable: listeners of one node keep their order of registration.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return isInFront(a.first, b.first); });
        for (const auto& [rank, e] : ranked) {
            out.push_back(e->listener);
        }
    }

    // Asked just before each delivery and not only while gathering, because an earlier callback of
    // the same event may have removed, disabled or paused this listener or taken its node off the
    // stage.
    static bool canHear(const EventListener& listener) {
        if (!listener.isRegistered() || !listener.isEnabled() || listener.isPaused()) {
            return false;
        }
        const Node* node = listener.getAssociatedNode();
        // Fixed-priority listeners have no node and so do not depend on one running.
        return node == nullptr || node->isRunning();
    }

    // Calls `deliver` for each listener that can hear the event at its turn;
    // `deliver` returns false to stop the event there.
    template <class Deliver>
    static void deliverInOrder(const std::vector<RefPtr<EventListener>>& listeners, Event& event,
                               const Deliver& deliver) {
        for (const auto& listener : listeners) {
            if (!canHear(*listener)) {
                continue;
            }
            event.setCurrentTarget(listener->getAssociatedNode());
            // The listener is called first and the stop flag read afterwards, so a listener that
            // stops the event still gets it in full.
            if (!deliver(*listener) || event.isStopped()) {
                break;
            }
        }
        // Reached after a stop as well, so the event does not keep pointing at a node once
        // delivery is over.
        event.setCurrentTarget(nullptr);
    }

    void dispatchTouch(EventTouch& event) {
        Touch* touch = event.getTouch();
        if (event.getEventCode() == EventTouch::EventCode::Began) {
            beginTouch(event, touch);
            return;
        }
        // A touch that no listener claimed at its start has no entry, and its later events end
        // here.
        auto owners = touchOwners.find(touch->getId());
        if (owners == touchOwners.end()) {
            return;
        }
        // Copied before the erase below makes the iterator invalid. The copy also holds
        // references, so callbacks may remove listeners while the loop runs.
        const std::vector<RefPtr<EventListener>> listeners = owners->second;
        const bool touchIsOver = event.getEventCode() != EventTouch::EventCode::Moved;
        if (touchIsOver) {
            // Forgotten before the callbacks run, so a callback that starts a new touch with the
            // same id gets a fresh list that nothing erases afterwards.
            touchOwners.erase(owners);
        }
        deliverInOrder(listeners, event, [&](EventListener& l) {
            auto& listener = static_cast<EventListenerTouchOneByOne&>(l);
            const auto& callback =
                event.getEventCode() == EventTouch::EventCode::Moved   ? listener.onTouchMoved
                : event.getEventCode() == EventTouch::EventCode::Ended ? listener.onTouchEnded
                                                                       : listener.onTouchCancelled;
            if (callback) {
                callback(touch, &event);
            }
            // Swallowing was settled when the touch began, so here every owner gets its turn
            // unless one stops the event.
            return true;
        });
    }

    // Offers a new touch to the listeners in order and records those that claim it by returning
    // true from onTouchBegan. Say A claims without swallowing, B claims and swallows, and C comes
    // after them: A and B own the touch, and C is not asked.
    void beginTouch(EventTouch& event, Touch* touch) {
        const auto listeners =
            ordered(EventListener::Type::TouchOneByOne, [](const EventListener&) { return true; });
        deliverInOrder(listeners, event, [&](EventListener& l) {
            auto& listener = static_cast<EventListenerTouchOneByOne&>(l);
            if (!listener.onTouchBegan || !listener.onTouchBegan(touch, &event)) {
                return true;
            }
            // The callback may have removed its own listener. remove() has then already cleared
            // the touch lists, and recording it now would put it back.
            if (listener.isRegistered()) {
                touchOwners[touch->getId()].push_back(RefPtr<EventListener>(&listener));
            }
            // Reached only by a listener that claimed the touch, so swallowing has no effect for
            // one that turned it down.
            return !listener.isSwallowTouches();
        });
    }

    void dispatchKeyboard(EventKeyboard& event) const {
        const auto listeners =
            ordered(EventListener::Type::Keyboard, [](const EventListener&) { return true; });
        deliverInOrder(listeners, event, [&](EventListener& l) {
            auto& listener = static_cast<EventListenerKeyboard&>(l);
            const auto& callback =
                event.isPressed() ? listener.onKeyPressed : listener.onKeyReleased;
            if (callback) {
                callback(event.getKeyCode(), &event);
            }
            return true;
        });
    }

    void dispatchMouse(EventMouse& event) const {
        const auto listeners =
            ordered(EventListener::Type::Mouse, [](const EventListener&) { return true; });
        deliverInOrder(listeners, event, [&](EventListener& l) {
            auto& listener = static_cast<EventListenerMouse&>(l);
            if (listener.onMouseScroll) {
                listener.onMouseScroll(&event);
            }
            return true;
        });
    }

    void dispatchCustom(EventCustom& event) const {
        // ordered() checks the type before it calls this filter, which is what makes the cast
        // valid. Filtering by name here also keeps other events' listeners out of the ranking.
        const auto listeners = ordered(EventListener::Type::Custom, [&](const EventListener& l) {
            return static_cast<const EventListenerCustom&>(l).getEventName() ==
                   event.getEventName();
        });
        deliverInOrder(listeners, event, [&](EventListener& l) {
            static_cast<EventListenerCustom&>(l).invoke(&event);
            return true;
        });
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}

// Goes through the full removal so that listeners still held elsewhere are marked unregistered and
// can be added to a dispatcher again.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A registered listener is left as it is, so moving one to another node means removing it
    // first.
    if (listener == nullptr || node == nullptr || listener->isRegistered()) {
        return;
    }
    impl_->addToNode(listener, node);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (listener == nullptr || listener->isRegistered()) {
        return;
    }
    impl_->addFixed(listener, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, std::function<void(EventCustom*)> callback) {
    auto listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 puts it after the scene graph listeners and after fixed priority 0.
    addEventListenerWithFixedPriority(listener, 1);
    // The local reference ends here and the dispatcher's entry keeps the listener alive. The
    // pointer is good until the listener is removed, unless the caller retains it.
    return listener.get();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener != nullptr) {
        impl_->remove(listener);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) {
        return;
    }
    impl_->forNodeTree(node, recursive, [this](Node* n) {
        for (EventListener* listener : impl_->listenersOf(n)) {
            impl_->remove(listener);
        }
        // The pause is forgotten too, so a listener added to this node later starts unpaused.
        impl_->pausedNodes.erase(n);
    });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Gathered first and removed afterwards, because remove() erases from the very lists being
    // searched.
    std::vector<EventListener*> matching;
    for (const auto* list : {&impl_->fixed, &impl_->sceneGraph}) {
        for (const auto& entry : *list) {
            if (entry.listener->getType() == EventListener::Type::Custom &&
                static_cast<const EventListenerCustom&>(*entry.listener).getEventName() ==
                    eventName) {
                matching.push_back(entry.listener.get());
            }
        }
    }
    for (EventListener* listener : matching) {
        impl_->remove(listener);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Holds counted references, so every listener lives until the loop below has finished,
    // whatever each removal lets go of.
    std::vector<RefPtr<EventListener>> all;
    for (const auto* list : {&impl_->fixed, &impl_->sceneGraph}) {
        for (const auto& entry : *list) {
            all.push_back(entry.listener);
        }
    }
    for (const auto& listener : all) {
        impl_->remove(listener.get());
    }
    impl_->pausedNodes.clear();
}

// Marks the nodes as well as their present listeners. With recursive set, this covers the children
// of the moment; a child attached later is not marked.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) {
        return;
    }
    impl_->forNodeTree(node, recursive, [this](Node* n) {
        impl_->pausedNodes.insert(n);
        for (EventListener* listener : impl_->listenersOf(n)) {
            listener->setPaused(true);
        }
    });
}

// Lifts only the pause. A listener that was disabled on its own stays silent, since canHear()
// checks the two separately.
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) {
        return;
    }
    impl_->forNodeTree(node, recursive, [this](Node* n) {
        impl_->pausedNodes.erase(n);
        for (EventListener* listener : impl_->listenersOf(n)) {
            listener->setPaused(false);
        }
    });
}

// Picks the handler by the event's type tag and casts without a check, so the tag has to match the
// real class. The event subclasses set their own tag; a plain Event must not be given one of these
// types and sent here.
void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || event == nullptr) {
        return;
    }
    switch (event->getType()) {
        case Event::Type::Touch:
            impl_->dispatchTouch(static_cast<EventTouch&>(*event));
            break;
        case Event::Type::Keyboard:
            impl_->dispatchKeyboard(static_cast<EventKeyboard&>(*event));
            break;
        case Event::Type::Mouse:
            impl_->dispatchMouse(static_cast<EventMouse&>(*event));
            break;
        case Event::Type::Custom:
            impl_->dispatchCustom(static_cast<EventCustom&>(*event));
            break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack and delivery finishes before this returns, so listeners must
    // not keep its pointer, and the user data needs to last only as long as the call.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

// The touch calls differ only in their event code. The same touch id must be used from began to
// ended or cancelled, as it is the key under which the owners are found.
void EventDispatcher::dispatchTouchBegan(Touch* touch) {
    EventTouch event(EventTouch::EventCode::Began, touch);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchMoved(Touch* touch) {
    EventTouch event(EventTouch::EventCode::Moved, touch);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEnded(Touch* touch) {
    EventTouch event(EventTouch::EventCode::Ended, touch);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchCancelled(Touch* touch) {
    EventTouch event(EventTouch::EventCode::Cancelled, touch);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchMouseScroll(Vec2 location, float scrollY) {
    EventMouse event(location, scrollY);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    // The device back key and Escape are one key to the game.
    EventKeyboard event(key == KeyCode::Escape ? KeyCode::Back : key, pressed);
    dispatchEvent(&event);
}

}  // namespace engine
