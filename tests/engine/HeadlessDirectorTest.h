#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Director.h"
#include "engine/backend/headless/HeadlessRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

namespace engine {

// A fresh director drawing into a headless renderer for every test, and gone
// after it.
class HeadlessDirectorTest : public testing::Test {
  protected:
    static constexpr float kFrameSec = 1.0f / 60.0f;

    void SetUp() override {
        Director::resetInstance();
        auto headless = std::make_unique<HeadlessRenderer>();
        renderer = headless.get();
        director()->setRenderer(std::move(headless));
    }
    void TearDown() override { Director::resetInstance(); }

    static Director* director() { return Director::getInstance(); }

    void runFrames(int frames, float dt = kFrameSec) {
        for (int i = 0; i < frames; ++i) {
            director()->mainLoop(dt);
        }
    }

    // A running scene to hang nodes on (entered after one frame).
    Scene* startScene() {
        auto scene = Scene::create();
        director()->runWithScene(scene);
        runFrames(1);
        return scene;
    }

    static RefPtr<Texture2D> makeTexture(int width, int height) {
        Image image;
        image.initWithColor(width, height, {255, 255, 255, 255});
        return Texture2D::createWithImage(image);
    }

    HeadlessRenderer* renderer = nullptr;
};

}  // namespace engine
