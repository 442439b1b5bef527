/*
 * Checks how a view turns a window size into design points, how the director passes those sizes
 * on, and how an application starts. Under the fixed width policy the width stays at the design's
 * 800 points and the height follows from the shape of the window. The application instance and the
 * GL context attributes are global state, so the launch test checks or restores them at its end.
 */
#include "engine/app/View.h"

#include <gtest/gtest.h>

#include "../HeadlessDirectorTest.h"
#include "engine/app/Application.h"

namespace engine {
namespace {

// The expected height is 800 * frame height / frame width, whatever the design height of 1280
// says: a 400 x 900 frame gives 1800.
struct FrameCase {
    Size frame;
    float visibleHeight;
};

class FixedWidthTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FixedWidthTest, VisibleAreaIs800WideAndFollowsTheAspectRatio) {
    const FrameCase c = GetParam();
    auto view = View::create("test", c.frame);
    view->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
    EXPECT_FLOAT_EQ(view->getVisibleSize().width, 800);
    EXPECT_NEAR(view->getVisibleSize().height, c.visibleHeight, 1e-2f);
    EXPECT_EQ(view->getVisibleOrigin(), Vec2(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedWidthTest,
                         testing::Values(FrameCase{{1080, 1920}, 1422.22f},
                                         FrameCase{{1536, 2048}, 1066.67f},
                                         FrameCase{{800, 1280}, 1280},
                                         FrameCase{{400, 900}, 1800}));

TEST(ViewTest, WindowPixelsBecomeDesignPointsWithYUp) {
    auto view = View::create("test", {400, 600});
    view->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
    // 400 pixels show 800 points. Dividing by this scale turns pixel x 100 into point 200.
    EXPECT_FLOAT_EQ(view->getScale(), 0.5f);
    // Window y counts down from the top, so the bottom edge (600) becomes 0 and the top edge (0)
    // becomes 600 / 0.5 = 1200.
    EXPECT_EQ(view->convertToDesignPoints({0, 600}), Vec2(0, 0));
    EXPECT_EQ(view->convertToDesignPoints({100, 0}), Vec2(200, 1200));
}

class DirectorViewTest : public HeadlessDirectorTest {};

TEST_F(DirectorViewTest, DirectorReportsTheViewsSizes) {
    auto view = View::create("test", {1080, 2160});
    view->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
    director()->setOpenGLView(view);
    EXPECT_EQ(director()->getVisibleSize(), Size(800, 1600));
    EXPECT_EQ(director()->getWinSize(), Size(800, 1600));
    EXPECT_EQ(director()->getOpenGLView(), view.get());
}

class RecordingApplication : public Application {
  public:
    void initGLContextAttrs() override {
        calls.push_back("attrs");
        // Only the depth is changed; the stencil keeps its default, which the launch test expects
        // to be 8.
        GLContextAttrs attrs;
        attrs.depth = 16;
        View::setGLContextAttrs(attrs);
    }
    bool applicationDidFinishLaunching() override {
        calls.push_back("launched");
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }

    std::vector<std::string> calls;
};

TEST(ApplicationTest, LaunchAsksForContextAttributesFirst) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        // The instance exists only as long as this object, so the inner scope lets the test see it
        // set and then cleared.
        RecordingApplication app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_TRUE(app.launch());
        EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launched"}));
        EXPECT_EQ(View::getGLContextAttrs().depth, 16);
        EXPECT_EQ(View::getGLContextAttrs().stencil, 8);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
    // The attributes outlive the application, so they are put back to the defaults for later
    // tests.
    View::setGLContextAttrs({});
}

}  // namespace
}  // namespace engine
