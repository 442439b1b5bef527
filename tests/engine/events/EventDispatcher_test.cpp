/*
 * Checks how the event dispatcher picks listeners and in what order it calls them, for touches,
 * custom events and keys. Listeners hang on nodes of a small running tree or on a fixed priority,
 * and log what they hear as strings, so a test compares the whole sequence of calls at once. Touch
 * order follows drawing order, front-most first, and a table of node layouts pins that down case
 * by case. The later tests cover swallowing, pausing, and listeners or nodes that are added or
 * removed while an event is being delivered.
 */
#include "engine/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// A running tree to hang listeners on, and a log of who heard what.
class EventDispatcherTest : public testing::Test {
  protected:
    // Entering the root makes the tree a running one, so nodes added to it later can hear events;
    // a node outside it hears nothing.
    void SetUp() override { root->onEnter(); }
    // The tree is left, cleaned up and released before the Director is reset, because the
    // dispatcher its listeners are registered with is reached through the Director.
    void TearDown() override {
        root->onExit();
        root->cleanup();
        root = nullptr;
        Director::resetInstance();
    }

    static EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

    // The returned pointer does not own the node: once the local reference is gone, the parent
    // keeps it alive. A test that takes the node out of the tree and still needs it must hold a
    // RefPtr of its own.
    static Node* addNode(Node* parent, int localZ = 0) {
        auto node = Node::create();
        parent->addChild(node, localZ);
        return node;
    }

    // A touch listener on `node` that logs "name:phase" and takes the touch when `takes`.
    RefPtr<EventListenerTouchOneByOne> listenTouches(Node* node, const std::string& name,
                                                     bool takes = true, bool swallow = false) {
        auto listener = makeTouchListener(name, takes, swallow);
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Builds the logging listener without registering it, so that a test can replace a callback or
    // choose a fixed priority first. The callbacks copy `name` and `takes`, since they run long
    // after this call has returned.
    RefPtr<EventListenerTouchOneByOne> makeTouchListener(const std::string& name, bool takes,
                                                         bool swallow) {
        auto listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, takes](Touch*, Event*) {
            calls.push_back(name + ":began");
            // The answer decides what follows: a listener that returns false is asked at the
            // beginning of the touch but gets no move, end or cancel for it.
            return takes;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) {
            calls.push_back(name + ":cancelled");
        };
        return listener;
    }

    // Sends one finger through began, moved and ended with the same Touch object. A listener that
    // takes the touch logs three calls, one that declines logs just the first.
    void tap() {
        auto touch = Touch::create(1, {10, 10});
        dispatcher().dispatchTouchBegan(touch);
        touch->moveTo({12, 12});
        dispatcher().dispatchTouchMoved(touch);
        dispatcher().dispatchTouchEnded(touch);
    }

    // Reduces the log to the names of those asked, in order. The 6 is the length of ":began":
    // "front:began" has 11 characters, so the first 5 are kept.
    Calls began() {
        Calls result;
        for (const auto& call : calls) {
            if (call.ends_with(":began")) {
                result.push_back(call.substr(0, call.size() - 6));
            }
        }
        return result;
    }

    RefPtr<Node> root = Node::create();
    // Grows over all taps of a test unless the test clears it, so two taps in a row show up as one
    // sequence.
    Calls calls;
};

// How two nodes `a` and `b` are placed; the touch must ask them in `expected` order.
struct OrderCase {
    const char* name;
    // Fills in `a` and `b` and places them under the root. The lambdas in the table capture
    // nothing, which is what lets them convert to this plain function pointer.
    void (*build)(Node* root, RefPtr<Node>& a, RefPtr<Node>& b);
    Calls expected;
};

// Adds `a` before `b`, so with equal z values `b` is the later sibling and stands in front.
void siblings(Node* root, RefPtr<Node>& a, RefPtr<Node>& b, int zA, int zB) {
    a = Node::create();
    b = Node::create();
    root->addChild(a, zA);
    root->addChild(b, zB);
}

const OrderCase kOrderCases[] = {
    {"LaterSiblingIsInFront",
     [](Node* root, RefPtr<Node>& a, RefPtr<Node>& b) { siblings(root, a, b, 0, 0); },
     {"b", "a"}},
    {"HigherLocalZIsInFrontOfLaterSibling",
     [](Node* root, RefPtr<Node>& a, RefPtr<Node>& b) { siblings(root, a, b, 2, 1); },
     {"a", "b"}},
    {"ReorderedChildMovesToTheFront",
     [](Node* root, RefPtr<Node>& a, RefPtr<Node>& b) {
         siblings(root, a, b, 0, 0);
         // Without this the layout would be that of the first case and give b, a.
         root->reorderChild(a, 5);
     },
     {"a", "b"}},
    {"ChildIsInFrontOfItsParent",
     [](Node* root, RefPtr<Node>& a, RefPtr<Node>& b) {
         a = Node::create();
         b = Node::create();
         root->addChild(b);
         // Both have local z 0 here; a child that is not negative is drawn after its parent, so it
         // is asked before it.
         b->addChild(a);
     },
     {"a", "b"}},
    {"NegativeZChildIsBehindItsParent",
     [](Node* root, RefPtr<Node>& a, RefPtr<Node>& b) {
         a = Node::create();
         b = Node::create();
         root->addChild(a);
         // The negative z draws the child before its parent, which turns the order of the previous
         // case around.
         a->addChild(b, -1);
     },
     {"a", "b"}},
    {"HigherGlobalZIsInFrontWhateverTheTree",
     [](Node* root, RefPtr<Node>& a, RefPtr<Node>& b) {
         siblings(root, a, b, 0, 10);
         // Global order outranks local z: by local z alone, `b` with 10 would be in front of `a`
         // with 0.
         a->setGlobalZOrder(1);
     },
     {"a", "b"}},
    {"SubtreeTakesItsAncestorsGlobalZ",
     [](Node* root, RefPtr<Node>& a, RefPtr<Node>& b) {
         RefPtr<Node> holder;
         siblings(root, holder, b, 0, 10);
         // Set on the holder only. `a` has no global z of its own and still comes before `b`,
         // whose local z of 10 beats the holder's 0.
         holder->setGlobalZOrder(3);
         a = Node::create();
         holder->addChild(a);
     },
     {"a", "b"}},
    {"LowerGlobalZIsBehindTheDefault",
     [](Node* root, RefPtr<Node>& a, RefPtr<Node>& b) {
         siblings(root, a, b, 0, 0);
         b->setGlobalZOrder(-1);
     },
     {"a", "b"}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchOrderTest : public EventDispatcherTest, public testing::WithParamInterface<OrderCase> {};

// Both listeners decline, so the touch passes on and each of them is logged. They are registered
// as a, then b in every case, while the table expects both orders, so registration order alone
// cannot satisfy it.
TEST_P(TouchOrderTest, FrontMostNodeIsAskedFirst) {
    RefPtr<Node> a;
    RefPtr<Node> b;
    GetParam().build(root, a, b);
    listenTouches(a, "a", false);
    listenTouches(b, "b", false);

    tap();

    EXPECT_EQ(began(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(DrawingOrder, TouchOrderTest, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique within the suite.
                             return std::string(param.param.name);
                         });

TEST_F(EventDispatcherTest, ChangingGlobalZOrderChangesTouchOrder) {
    Node* back = addNode(root);
    Node* front = addNode(root);
    listenTouches(back, "back", false);
    listenTouches(front, "front", false);

    tap();
    // No listener is added or removed between the taps, so the changed z alone must make the
    // dispatcher sort again. The first two entries of the log belong to the first tap, the last
    // two to the second.
    back->setGlobalZOrder(2);
    tap();

    EXPECT_EQ(began(), (Calls{"front", "back", "back", "front"}));
}

// The listener behind would take the touch, but it is not even asked, and it stays out of the
// later phases too.
TEST_F(EventDispatcherTest, SwallowedTouchReachesNoListenerBehind) {
    Node* back = addNode(root);
    Node* front = addNode(root);
    listenTouches(back, "back");
    listenTouches(front, "front", true, true);

    tap();

    EXPECT_EQ(calls, (Calls{"front:began", "front:moved", "front:ended"}));
}

// Taking a touch does not stop it by itself: the ones behind are still asked. The middle one
// declines, so it drops out after its began while the other two hear the rest.
TEST_F(EventDispatcherTest, TouchTakenWithoutSwallowingReachesEveryTaker) {
    Node* back = addNode(root);
    Node* middle = addNode(root);
    Node* front = addNode(root);
    listenTouches(back, "back");
    listenTouches(middle, "middle", false);
    listenTouches(front, "front");

    tap();

    EXPECT_EQ(calls, (Calls{"front:began", "middle:began", "back:began", "front:moved",
                            "back:moved", "front:ended", "back:ended"}));
}

// The front listener has swallowing switched on but declines, and swallowing counts only for a
// touch that is taken.
TEST_F(EventDispatcherTest, ListenerThatDeclinesStillLetsSwallowingListenerBehindTakeIt) {
    Node* back = addNode(root);
    Node* front = addNode(root);
    listenTouches(back, "back", true, true);
    listenTouches(front, "front", false, true);

    tap();

    EXPECT_EQ(calls, (Calls{"front:began", "back:began", "back:moved", "back:ended"}));
}

// Negative priorities come before the listeners on nodes and positive ones after, each group in
// ascending order. They are registered as 5, -10, -1, 7 so that the order of adding cannot pass
// for the sorted one.
TEST_F(EventDispatcherTest, FixedPrioritiesWrapTheSceneGraph) {
    Node* node = addNode(root);
    listenTouches(node, "graph", false);
    dispatcher().addEventListenerWithFixedPriority(makeTouchListener("after", false, false), 5);
    dispatcher().addEventListenerWithFixedPriority(makeTouchListener("first", false, false), -10);
    dispatcher().addEventListenerWithFixedPriority(makeTouchListener("second", false, false), -1);
    dispatcher().addEventListenerWithFixedPriority(makeTouchListener("last", false, false), 7);

    tap();

    EXPECT_EQ(began(), (Calls{"first", "second", "graph", "after", "last"}));
}

TEST_F(EventDispatcherTest, PausedNodeHearsNothingUntilResumed) {
    Node* node = addNode(root);
    listenTouches(node, "node");

    node->pause();
    tap();
    EXPECT_TRUE(calls.empty());

    node->resume();
    tap();
    EXPECT_EQ(began(), Calls{"node"});
}

TEST_F(EventDispatcherTest, ListenerAddedToPausedNodeStaysPaused) {
    Node* node = addNode(root);
    // The pause comes before the listener exists, so the node's state has to be looked up when the
    // listener is registered.
    node->pause();
    listenTouches(node, "node");

    tap();

    EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatcherTest, RecursivePauseSilencesTheSubtree) {
    Node* parent = addNode(root);
    Node* child = addNode(parent);
    listenTouches(child, "child", false);
    listenTouches(parent, "parent", false);

    // The flag extends the pause to the child's listener; resuming needs it as well to reach the
    // child again.
    dispatcher().pauseEventListenersForTarget(parent, true);
    tap();
    EXPECT_TRUE(calls.empty());

    dispatcher().resumeEventListenersForTarget(parent, true);
    tap();
    EXPECT_EQ(began(), (Calls{"child", "parent"}));
}

TEST_F(EventDispatcherTest, NodeOutsideTheRunningTreeHearsNothing) {
    auto detached = Node::create();
    listenTouches(detached, "detached");
    Node* running = addNode(root);
    listenTouches(running, "running", false);

    tap();

    EXPECT_EQ(began(), Calls{"running"});
}

TEST_F(EventDispatcherTest, RemovingNodeWithCleanupDropsItsListeners) {
    Node* node = addNode(root);
    auto listener = listenTouches(node, "node");

    // The node may be destroyed here, so it is not used afterwards. The test's own reference keeps
    // the listener alive for the question that follows.
    node->removeFromParent();
    EXPECT_FALSE(listener->isRegistered());
    tap();

    EXPECT_TRUE(calls.empty());
}

// The front listener is asked first and removes the other in the middle of the dispatch. That one
// was registered when the touch began and must still be skipped.
TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalledAfterwards) {
    Node* back = addNode(root);
    Node* front = addNode(root);
    auto backListener = listenTouches(back, "back", false);
    auto frontListener = makeTouchListener("front", false, false);
    frontListener->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("front:began");
        dispatcher().removeEventListener(backListener);
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(frontListener, front);

    tap();

    EXPECT_EQ(calls, Calls{"front:began"});
}

TEST_F(EventDispatcherTest, NodeRemovedDuringDispatchIsNotCalledAfterwards) {
    // Held by reference because the callback takes the node out of its parent while the dispatch
    // is still under way.
    RefPtr<Node> back = addNode(root);
    Node* front = addNode(root);
    listenTouches(back, "back");
    auto frontListener = makeTouchListener("front", false, false);
    frontListener->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("front:began");
        back->removeFromParent();
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(frontListener, front);

    tap();

    EXPECT_EQ(calls, Calls{"front:began"});
}

// `later` is the later sibling, so `added` would be asked before `node`, yet it misses the event
// during which it was registered. On the second tap it comes first and, as it does not swallow,
// `node` is asked too; that callback adds `added` once more, and it is still heard only once per
// phase.
TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchHearsFromTheNextEvent) {
    Node* node = addNode(root);
    Node* later = addNode(root);
    auto added = makeTouchListener("added", true, false);
    auto listener = makeTouchListener("node", false, false);
    listener->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("node:began");
        dispatcher().addEventListenerWithSceneGraphPriority(added, later);
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);

    tap();
    EXPECT_EQ(began(), Calls{"node"});

    calls.clear();
    tap();
    EXPECT_EQ(calls, (Calls{"added:began", "node:began", "added:moved", "added:ended"}));
}

TEST_F(EventDispatcherTest, TakenTouchKeepsGoingToItsTakerWhenListenersAreAdded) {
    Node* owner = addNode(root);
    listenTouches(owner, "owner", true, true);
    auto touch = Touch::create(1, {0, 0});
    dispatcher().dispatchTouchBegan(touch);

    // Both newcomers would be asked before the owner if a touch began now, one by tree order and
    // one by its negative priority, and both swallow. This touch already has its taker, so neither
    // hears of it.
    listenTouches(addNode(root), "newcomer", true, true);
    dispatcher().addEventListenerWithFixedPriority(makeTouchListener("fixed", true, true), -1);
    dispatcher().dispatchTouchMoved(touch);
    dispatcher().dispatchTouchCancelled(touch);

    EXPECT_EQ(calls, (Calls{"owner:began", "owner:moved", "owner:cancelled"}));
}

// The left listener takes only touches with a negative x. Finger 1 at -5 is taken and swallowed
// there, so the right one is not asked; finger 2 at 5 is declined and passes to the right one. The
// fingers end in reverse order, and each end goes to the taker of that finger.
TEST_F(EventDispatcherTest, TouchesAreTrackedPerFinger) {
    Node* left = addNode(root);
    auto leftListener = listenTouches(left, "left", false, true);
    leftListener->onTouchBegan = [&](Touch* t, Event*) {
        calls.push_back("left:began");
        return t->getLocation().x < 0;
    };
    Node* right = addNode(root, -1);
    listenTouches(right, "right", true, true);

    auto first = Touch::create(1, {-5, 0});
    auto second = Touch::create(2, {5, 0});
    dispatcher().dispatchTouchBegan(first);
    dispatcher().dispatchTouchBegan(second);
    dispatcher().dispatchTouchEnded(second);
    dispatcher().dispatchTouchEnded(first);

    EXPECT_EQ(calls,
              (Calls{"left:began", "left:began", "right:began", "right:ended", "left:ended"}));
}

TEST_F(EventDispatcherTest, CurrentTargetIsTheListenersNode) {
    Node* node = addNode(root);
    Node* seen = nullptr;
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event* event) {
        seen = event->getCurrentTarget();
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);

    tap();

    EXPECT_EQ(seen, node);
}

// The user data is a bare pointer to a local buffer, read inside the callbacks, which is why
// delivery has to finish before the dispatch call returns. The listener on the node is heard
// before the one added by name alone, and the one for another name is not called.
TEST_F(EventDispatcherTest, CustomEventIsDeliveredBeforeDispatchReturns) {
    Node* node = addNode(root);
    std::vector<std::string> heard;
    auto onNode = EventListenerCustom::create("custom_event", [&](EventCustom* event) {
        heard.push_back(std::string("node:") + static_cast<const char*>(event->getUserData()));
    });
    dispatcher().addEventListenerWithSceneGraphPriority(onNode, node);
    dispatcher().addCustomEventListener("custom_event", [&](EventCustom* event) {
        heard.push_back(std::string("fixed:") + static_cast<const char*>(event->getUserData()));
    });
    dispatcher().addCustomEventListener("other", [&](EventCustom*) { heard.push_back("other"); });

    char name[] = "notif_1";
    dispatcher().dispatchCustomEvent("custom_event", name);

    EXPECT_EQ(heard, (std::vector<std::string>{"node:notif_1", "fixed:notif_1"}));
}

// One counter serves both listeners: it stays 0 after the removal by name, rises to 1 for "other",
// and stays at 1 once that listener is removed through its pointer.
TEST_F(EventDispatcherTest, RemovedCustomListenersHearNothing) {
    int heard = 0;
    dispatcher().addCustomEventListener("custom_event", [&](EventCustom*) { ++heard; });
    EventListenerCustom* other =
        dispatcher().addCustomEventListener("other", [&](EventCustom*) { ++heard; });

    dispatcher().removeCustomEventListeners("custom_event");
    dispatcher().dispatchCustomEvent("custom_event");
    EXPECT_EQ(heard, 0);

    dispatcher().dispatchCustomEvent("other");
    dispatcher().removeEventListener(other);
    dispatcher().dispatchCustomEvent("other");
    EXPECT_EQ(heard, 1);
}

TEST_F(EventDispatcherTest, StopPropagationEndsTheEventAtThatListener) {
    Node* back = addNode(root);
    Node* front = addNode(root);
    Calls heard;
    auto listen = [&](Node* node, const std::string& name, bool stop) {
        // `name` and `stop` are copied because they are parameters of the helper, gone by the time
        // the event arrives; `heard` outlives the dispatch and can be a reference.
        auto listener = EventListenerCustom::create("e", [&heard, name, stop](EventCustom* event) {
            heard.push_back(name);
            if (stop) {
                event->stopPropagation();
            }
        });
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    };
    listen(back, "back", false);
    listen(front, "front", true);

    dispatcher().dispatchCustomEvent("e");

    EXPECT_EQ(heard, Calls{"front"});
}

// Escape is expected to arrive as Back, hence the second "released back", while Enter stays a key
// of its own. Those two releases are delivered although no press came before them.
TEST_F(EventDispatcherTest, KeysArriveAsPressAndRelease) {
    Node* node = addNode(root);
    Calls heard;
    auto listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode key, Event*) {
        heard.push_back(key == KeyCode::Back ? "pressed back" : "pressed other");
    };
    listener->onKeyReleased = [&](KeyCode key, Event*) {
        heard.push_back(key == KeyCode::Back ? "released back" : "released other");
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);

    dispatcher().dispatchKey(KeyCode::Back, true);
    dispatcher().dispatchKey(KeyCode::Back, false);
    dispatcher().dispatchKey(KeyCode::Escape, false);
    dispatcher().dispatchKey(KeyCode::Enter, false);

    EXPECT_EQ(heard, (Calls{"pressed back", "released back", "released back", "released other"}));
}

TEST_F(EventDispatcherTest, DisabledDispatcherOrListenerDeliversNothing) {
    Node* node = addNode(root);
    auto listener = listenTouches(node, "node");

    dispatcher().setEnabled(false);
    tap();
    // Switched on again before the listener is disabled, so that the second tap tests the
    // listener's own switch and not the dispatcher's.
    dispatcher().setEnabled(true);
    listener->setEnabled(false);
    tap();

    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace engine
