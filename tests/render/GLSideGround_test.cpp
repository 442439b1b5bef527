// A window wider than the game's shortest shape: the game in its centred
// portrait area, the ground beside it, the ground's pattern lined up with the
// game's own, read back as the player sees the window.
#include "engine/backend/sdl/GLSideGround.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "GLRenderTest.h"
#include "engine/backend/sdl/WindowPicture.h"
#include "engine/scene/LayerColor.h"

namespace engine {
namespace {

constexpr Color4B kGame{20, 200, 90, 255};

class GLSideGroundTest : public GLRenderTest {
  protected:
    void SetUp() override {
        GLRenderTest::SetUp();
        view->setShortestShape(4.0f / 3.0f);
        SDL_SetWindowSize(view->getWindow(), 1024, 768);
        for (int i = 0; i < 200 && view->getDrawablePixelsWide() != 1024; ++i) {
            SDL_Delay(5);
            view->pollEvents();
        }
        ASSERT_EQ(view->getDrawablePixelsWide(), 1024);
        ASSERT_EQ(view->getDrawablePixelsHigh(), 768);
    }
    void TearDown() override {
        ground = nullptr;
        std::filesystem::remove(imagePath);
        GLRenderTest::TearDown();
    }

    // A 64 x 64 image: red in its left columns, green in its top rows.
    void makeGround(uint8_t opacity) {
        Image image;
        image.initWithColor(64, 64, {0, 0, 0, 255});
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                image.setPixel(x, y,
                               {uint8_t(x < 32 ? 255 : 0), uint8_t(y < 32 ? 255 : 0), 0, 255});
            }
        }
        ASSERT_TRUE(image.saveToPNG(imagePath));
        SideGroundLook look;
        look.color = {0, 0, 255};
        look.imagePath = imagePath;
        look.imageOpacity = opacity;
        look.imagePixelsPerPoint = 1;
        look.firstRowInVisibleHeights = 1;
        std::string error;
        ground = GLSideGround::create(look, error);
        ASSERT_NE(ground, nullptr) << error;
    }

    // The window as shown, after one frame of a scene painted all in kGame.
    Image window() {
        scene->addChild(LayerColor::create(kGame));
        draw();
        Image picture;
        EXPECT_TRUE(readWindowPicture(*renderer, *view, ground.get(), picture));
        return picture;
    }

    std::string imagePath =
        testing::TempDir() + "side_ground_" + std::to_string(::getpid()) + ".png";
    std::unique_ptr<GLSideGround> ground;
};

TEST_F(GLSideGroundTest, TheGameKeepsAPortraitAreaAndTheSidesShowTheGround) {
    EXPECT_EQ(view->getFrameSize(), Size(576, 768));
    EXPECT_NEAR(director()->getVisibleSize().height, 800.0f * 4 / 3, 1e-3);
    makeGround(255);
    const Image picture = window();
    ASSERT_EQ(picture.getWidth(), 1024);
    ASSERT_EQ(picture.getHeight(), 768);
    // The area's first and last columns are the game's; the columns beside them the ground's.
    for (const int x : {224, 511, 799}) {
        EXPECT_TRUE(colorNear(picture.getPixel(x, 400), kGame)) << "x " << x;
    }
    for (const int x : {0, 223, 800, 1023}) {
        EXPECT_FALSE(colorNear(picture.getPixel(x, 400), kGame)) << "x " << x;
    }
}

// Design x counts from the area's left edge (0.72 pixels a point), so the
// image's columns repeat every 64 points from there, into both sides; its rows
// count down from the top of the visible height.
TEST_F(GLSideGroundTest, ThePatternRunsOnFromTheGamesOwn) {
    makeGround(255);
    const Image picture = window();
    struct Probe {
        int x;  // window pixel; y is picked below
        bool red;
    };
    // Points −27.8 and −59.7 (left side), 868.1 and 836.1 (right side): image
    // columns 36.2, 4.3, 36.1 and 4.1. Counted from the window's edge instead,
    // each would fall in the other half.
    for (const Probe probe :
         {Probe{204, false}, Probe{181, true}, Probe{849, false}, Probe{826, true}}) {
        // Window row 10 from the top: point 1052.8 up, row 13.9 of the image (green);
        // row 40: point 1011.1, row 55.6 (no green).
        for (const auto& [row, green] : {std::pair{10, true}, std::pair{40, false}}) {
            const Color4B expected{uint8_t(probe.red ? 255 : 0), uint8_t(green ? 255 : 0), 0, 255};
            EXPECT_TRUE(colorNear(picture.getPixel(probe.x, row), expected, 8))
                << "window pixel " << probe.x << ", " << row;
        }
    }
}

TEST_F(GLSideGroundTest, TheImageLiesOverTheGroundColourAtItsOpacity) {
    makeGround(128);
    const Image picture = window();
    // A red and green texel half over blue.
    EXPECT_TRUE(colorNear(picture.getPixel(181, 10), {128, 128, 127, 255}, 4));
}

}  // namespace
}  // namespace engine
