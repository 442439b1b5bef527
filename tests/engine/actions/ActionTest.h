#pragma once

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

constexpr float kFrame = 1.0f / 60.0f;

// A running scene driven frame by frame through the director, as the game is.
class ActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        director()->mainLoop(0);
    }
    void TearDown() override { Director::resetInstance(); }

    static Director* director() { return Director::getInstance(); }

    // A node in the running scene.
    Node* addNode() {
        RefPtr<Node> node = Node::create();
        scene_->addChild(node);
        return node;
    }
    void runFrames(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            director()->mainLoop(dt);
        }
    }
    // Frames until `node` has no running action (-1 when still busy after `limit`).
    int framesUntilDone(Node* node, int limit = 10000) {
        for (int frame = 1; frame <= limit; ++frame) {
            director()->mainLoop(kFrame);
            if (node->getNumberOfRunningActions() == 0) {
                return frame;
            }
        }
        return -1;
    }

    RefPtr<Scene> scene_;
};

}  // namespace engine
