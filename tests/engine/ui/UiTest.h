#pragma once

#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

// A running root to put widgets on, a finger to touch them with and a clock.
class UiTest : public testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override { root->onEnter(); }
    void TearDown() override {
        root->onExit();
        root->cleanup();
        root = nullptr;
        finger = nullptr;
        Director::resetInstance();
    }

    static EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

    void press(Vec2 at) {
        finger = Touch::create(1, at);
        dispatcher().dispatchTouchBegan(finger);
    }
    void moveTo(Vec2 at) {
        finger->moveTo(at);
        dispatcher().dispatchTouchMoved(finger);
    }
    void lift() { dispatcher().dispatchTouchEnded(finger); }
    void tap(Vec2 at) {
        press(at);
        lift();
    }
    // A finger drag in `steps` equal moves, `secondsPerStep` of frames between them.
    void drag(Vec2 from, Vec2 to, int steps = 4, float secondsPerStep = 0) {
        press(from);
        for (int i = 1; i <= steps; ++i) {
            advance(secondsPerStep);
            moveTo(from + (to - from) * (float(i) / float(steps)));
        }
        lift();
    }
    static void advance(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
            Director::getInstance()->mainLoop(kFrame);
        }
    }

    RefPtr<Node> root = Node::create();
    RefPtr<Touch> finger;
};

}  // namespace engine
