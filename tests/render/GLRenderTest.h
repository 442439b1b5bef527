#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/backend/sdl/GLRenderer.h"
#include "engine/backend/sdl/SdlView.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/FontAtlasCache.h"

namespace engine {

// A hidden SDL window with a real GL context (Xvfb and Mesa in CI) whose
// frame is 800 × 1000 pixels, so one design point is one pixel and design
// (x, y) is image pixel (x, 999 - y). Each test gets a fresh Director drawing
// with a GLRenderer onto black; draw() runs one frame and reads it back.
class GLRenderTest : public testing::Test {
  public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 1000;

    // An image whose pixel (x, y) (y down) is `paint(x, y)`.
    static RefPtr<Texture2D> makeTexture(int width, int height,
                                         const std::function<Color4B(int, int)>& paint) {
        Image image;
        image.initWithColor(width, height, {0, 0, 0, 0});
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                image.setPixel(x, y, paint(x, y));
            }
        }
        return Texture2D::createWithImage(image);
    }

    static RefPtr<Texture2D> makeSolidTexture(int width, int height, Color4B color) {
        return makeTexture(width, height, [color](int, int) { return color; });
    }

    // Something to blend onto: a fine pattern of colours over the whole frame.
    static Image patternedBackdrop() {
        Image image;
        image.initWithColor(kWidth, kHeight, {0, 0, 0, 255});
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                image.setPixel(x, y, {uint8_t(x * 7), uint8_t(y * 3), uint8_t((x + y) * 5), 255});
            }
        }
        return image;
    }

  protected:
    void SetUp() override {
        Director::resetInstance();
        std::string error;
        view = SdlView::create("render test", kWidth, kHeight, shownWindow, error);
        ASSERT_TRUE(view) << error;
        ASSERT_EQ(view->getFrameSize(), Size(kWidth, kHeight));
        auto gl = GLRenderer::create(error);
        ASSERT_TRUE(gl) << error;
        renderer = gl.get();
        director()->setOpenGLView(view.get());
        director()->setRenderer(std::move(gl));
        scene = Scene::create();
        director()->runWithScene(scene);
    }

    void TearDown() override {
        Director::resetInstance();
        FontAtlasCache::destroyInstance();
        view = nullptr;
    }

    static Director* director() { return Director::getInstance(); }

    // One frame drawn and read back.
    Image draw() {
        Node::markSceneDirty();
        director()->mainLoop(1.0f / 60.0f);
        Image frame;
        EXPECT_TRUE(renderer->readPixels(frame));
        return frame;
    }

    // The frame drawn whole again equals `partial` byte for byte.
    void expectTheWholeRedrawEquals(const Image& partial) {
        renderer->invalidateFrame();
        const Image whole = draw();
        ASSERT_EQ(renderer->getLastFrameStats().damagedShare, 1.0);
        const size_t bytes = size_t(kWidth) * kHeight * 4;
        ASSERT_EQ(partial.getWidth() * partial.getHeight(), whole.getWidth() * whole.getHeight());
        EXPECT_TRUE(std::equal(partial.getData(), partial.getData() + bytes, whole.getData()))
            << "the partial frame differs from the whole redraw";
    }

    // The pixel at a design point.
    static Color4B at(const Image& frame, float x, float y) {
        return frame.getPixel(int(x), kHeight - 1 - int(y));
    }

    // Pixels in a design-point rectangle that pass `test`.
    static int countIn(const Image& frame, const Rect& rect,
                       const std::function<bool(Color4B)>& test) {
        int count = 0;
        for (int y = int(rect.getMinY()); y < int(rect.getMaxY()); ++y) {
            for (int x = int(rect.getMinX()); x < int(rect.getMaxX()); ++x) {
                count += test(at(frame, float(x), float(y))) ? 1 : 0;
            }
        }
        return count;
    }

    // Set before SetUp: a window on screen instead of a hidden one.
    bool shownWindow = false;
    RefPtr<SdlView> view;
    GLRenderer* renderer = nullptr;
    RefPtr<Scene> scene;
};

// Each channel within `tolerance` of the expected colour (alpha ignored: the
// frame is opaque where something opaque was drawn).
inline testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 3) {
    const auto near = [tolerance](uint8_t a, uint8_t b) {
        return std::abs(int(a) - int(b)) <= tolerance;
    };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << "), want (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
           << ") ± " << tolerance;
}

// The largest difference of the colour channels (alpha ignored, as above).
inline int colourDifference(Color4B a, Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Names parameterised cases by their `name` field.
struct CaseName {
    template <typename Param>
    std::string operator()(const testing::TestParamInfo<Param>& test) const {
        return test.param.name;
    }
};

}  // namespace engine
