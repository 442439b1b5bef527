// SDL's events as the engine hears them: touches in design points, the back
// key, the application's trips to the background, the end of the game.
#include "engine/backend/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/backend/sdl/SdlView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

namespace engine {
namespace {

// Logs the two lifecycle calls in order, so a test can compare the whole sequence and see a
// doubled or missing call. Tests only declare an instance before feeding events; they don't pass
// it to the input.
class RecordingApplication : public Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.emplace_back("background"); }
    void applicationWillEnterForeground() override { calls.emplace_back("foreground"); }

    std::vector<std::string> calls;
};

// A 400 × 640 pixel window: design 800 × 1280, two design points a pixel.
class SdlInputTest : public testing::Test {
  protected:
    static RefPtr<View> makeView() {
        auto made = View::create("input", {400, 640});
        // With the width fixed the scale is 400 / 800 = 0.5, and 640 / 0.5 = 1280, so the design
        // height fits exactly and the expected positions come out as whole numbers.
        made->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
        return made;
    }

    void SetUp() override {
        // Must come before the listeners are added: they go to the dispatcher of the director that
        // getInstance gives after this reset.
        Director::resetInstance();
        auto touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* touch, Event*) {
            record("began", touch);
            // True claims the touch, so that its later phases are reported to this listener too.
            return true;
        };
        touches->onTouchMoved = [this](Touch* touch, Event*) { record("moved", touch); };
        touches->onTouchEnded = [this](Touch* touch, Event*) { record("ended", touch); };
        touches->onTouchCancelled = [this](Touch* touch, Event*) { record("cancelled", touch); };
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode key, Event*) {
            // A key other than back still leaves an entry, so a stray key makes the comparison
            // fail instead of passing unnoticed.
            heard.push_back(key == KeyCode::Back ? "back down" : "other key");
        };
        keys->onKeyReleased = [this](KeyCode key, Event*) {
            heard.push_back(key == KeyCode::Back ? "back up" : "other key");
        };
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithFixedPriority(touches.get(), 1);
        dispatcher->addEventListenerWithFixedPriority(keys.get(), 1);
    }
    // The listeners' callbacks capture the fixture, so the director they were registered with is
    // reset while the fixture still exists.
    void TearDown() override { Director::resetInstance(); }

    // Rounds to whole design points so that phases and positions compare as plain text: a height
    // of 1066.67 is logged as 1067.
    void record(const char* phase, Touch* touch) {
        const Vec2 at = touch->getLocation();
        heard.push_back(std::string(phase) + " " + std::to_string(std::lround(at.x)) + "," +
                        std::to_string(std::lround(at.y)));
    }

    // Takes window coordinates, with y growing downwards, while the logged design y grows upwards.
    // The default `which` of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks the mouse events
    // SDL makes out of touches.
    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0,
                                 Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    // Unlike the mouse's, a finger's x and y are fractions of the window from 0 to 1, again with y
    // downwards.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    // SDL sets a non-zero `repeat` on the key-downs it generates while a key is held.
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.repeat = repeat;
        return event;
    }
    static SDL_Event window(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        return event;
    }

    // Hands the events straight to the input, in order and on this thread, so the results can be
    // checked as soon as it returns and no SDL event queue is involved.
    void feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& event : events) {
            input.handleEvent(event);
        }
    }

    // Has to stay above `input`, which is constructed from a reference to it: members are built in
    // declaration order and destroyed in reverse.
    RefPtr<View> view = makeView();
    SdlInput input{*view};
    // Touches and keys share one log, so their order relative to each other is checked as well.
    std::vector<std::string> heard;
};

TEST_F(SdlInputTest, MouseDragIsOneTouchInDesignPoints) {
    // Pixel (100, 640) is on the bottom edge: x is 100 * 2 = 200 and y is (640 - 640) * 2 = 0. The
    // release at y 0, the top edge, gives 1280.
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 640), mouseMotion(150, 320),
          mouseButton(SDL_MOUSEBUTTONUP, 200, 0)});
    EXPECT_EQ(heard, (std::vector<std::string>{"began 200,0", "moved 300,640", "ended 400,1280"}));
}

TEST_F(SdlInputTest, MotionWithoutAButtonDownIsNoTouch) {
    feed({mouseMotion(10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 10, 10, 0, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(heard.empty());
}

TEST_F(SdlInputTest, HighDensityWindowCoordinatesAreScaledToPixels) {
    input.setPixelRatio(2);
    // (50, 160) becomes pixel (100, 320), then design (200, (640 - 320) * 2) = (200, 640).
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 50, 160), mouseButton(SDL_MOUSEBUTTONUP, 50, 160)});
    EXPECT_EQ(heard, (std::vector<std::string>{"began 200,640", "ended 200,640"}));
}

TEST_F(SdlInputTest, FingersAreOneAtATimeAndMouseCopiesOfTouchesAreIgnored) {
    // Finger 7 holds the touch, so finger 8 leaves no entry for its down, motion or up, and its
    // lifting doesn't end the touch of finger 7. Finger 7 at (0.25, 0.75) is pixel (100, 480),
    // hence design (200, 320).
    feed({finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONDOWN, 200, 320, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f),
          finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), finger(SDL_FINGERUP, 8, 0.2f, 0.2f),
          finger(SDL_FINGERUP, 7, 0.25f, 0.75f)});
    EXPECT_EQ(heard, (std::vector<std::string>{"began 400,640", "moved 200,640", "ended 200,320"}));
    EXPECT_FALSE(input.isTouching());
}

// A 1024 x 768 window shows the game in a centred 576 x 768 area (design
// 800 x 1066.7): positions count from the area's corner, so the area's
// lower-left corner is design (0, 0), and a click beside it lands outside the
// design.
TEST_F(SdlInputTest, OnAWideWindowPositionsAreTakenInTheGameArea) {
    const Size window(1024, 768);
    const Rect area = SdlView::gameAreaFor(window, 4.0f / 3.0f);
    auto wide = View::create("wide", area.size);
    wide->setDesignResolutionSize(800, 1280, ResolutionPolicy::FixedWidth);
    SdlInput wideInput{*wide};
    wideInput.setWindowArea(window, area);
    // The scale is 576 / 800 = 0.72. The release at x 100 is 124 pixels left of the area, so -124
    // / 0.72 = -172. Finger fractions span the whole window, not the area: 0.5 is pixel 512, and
    // (512 - 224) / 0.72 = 400.
    for (const SDL_Event& event :
         {mouseButton(SDL_MOUSEBUTTONDOWN, 224, 768), mouseMotion(800, 0),
          mouseButton(SDL_MOUSEBUTTONUP, 100, 384), finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 3, 0.5f, 0.5f)}) {
        wideInput.handleEvent(event);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0,0", "moved 800,1067", "ended -172,533",
                                               "began 400,533", "ended 400,533"}));
}

struct AreaCase {
    Size window;
    Rect area;
};

// With the game's 3 : 4: portrait windows are all game; wider ones get a
// centred area of 3 : 4 in whole pixels. Without a shape, every window is.
TEST(GameAreaTest, IsTheWholeWindowUnlessItIsWiderThanTheShortestShape) {
    EXPECT_EQ(SdlView::gameAreaFor({1024, 768}, 0).size, Size(1024, 768));
    // 960 x 1280 is exactly 3 : 4, the widest window still used whole. At 1000 x 1280 the area is
    // 1280 * 3 / 4 = 960 wide, and the 40 pixels left over are split into 20 on each side.
    for (const AreaCase& c :
         {AreaCase{{800, 1280}, {0, 0, 800, 1280}}, AreaCase{{960, 1280}, {0, 0, 960, 1280}},
          AreaCase{{450, 720}, {0, 0, 450, 720}}, AreaCase{{1000, 1280}, {20, 0, 960, 1280}},
          AreaCase{{1024, 768}, {224, 0, 576, 768}}, AreaCase{{1920, 1080}, {555, 0, 810, 1080}},
          AreaCase{{1280, 720}, {370, 0, 540, 720}}}) {
        const Rect area = SdlView::gameAreaFor(c.window, 4.0f / 3.0f);
        EXPECT_EQ(area.origin, c.area.origin) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(area.size, c.area.size) << c.window.width << "x" << c.window.height;
    }
}

TEST_F(SdlInputTest, EscapeAndAndroidBackAreTheBackKeyWithoutRepeats) {
    // The repeated Escape adds no second "back down", and the letter key is not even logged as
    // "other key".
    feed({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_ESCAPE, 1),
          key(SDL_KEYUP, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_AC_BACK), key(SDL_KEYUP, SDLK_AC_BACK),
          key(SDL_KEYDOWN, SDLK_a)});
    EXPECT_EQ(heard, (std::vector<std::string>{"back down", "back up", "back down", "back up"}));
}

TEST_F(SdlInputTest, MinimiseAndRestoreSendTheApplicationToTheBackgroundAndBack) {
    RecordingApplication app;
    // Losing focus and being minimised both mean leaving, and restoring and regaining focus both
    // mean returning, yet each pair may notify the application only once.
    feed({window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED),
          window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_FALSE(input.isInBackground());
}

TEST_F(SdlInputTest, FocusChangesAreIgnoredWhenTurnedOff) {
    RecordingApplication app;
    input.setFocusChangesLifecycle(false);
    feed({window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(app.calls.empty());
    // Minimising still counts with focus changes turned off.
    feed({window(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background"}));
}

TEST_F(SdlInputTest, LeavingDuringATouchCancelsIt) {
    RecordingApplication app;
    // The window event carries no position, so the cancel reports where the touch was: (100 * 2,
    // (640 - 100) * 2) = (200, 1080). The button-up that follows finds no touch and adds no
    // "ended".
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), window(SDL_WINDOWEVENT_MINIMIZED),
          mouseButton(SDL_MOUSEBUTTONUP, 100, 100)});
    EXPECT_EQ(heard, (std::vector<std::string>{"began 200,1080", "cancelled 200,1080"}));
}

TEST_F(SdlInputTest, ClosingTheWindowOrQuittingEndsTheDirector) {
    for (const SDL_Event& event : {window(SDL_WINDOWEVENT_CLOSE), SDL_Event{SDL_QUIT}}) {
        // Each event needs a director that has not ended, or the second would pass on the first
        // one's effect.
        Director::resetInstance();
        ASSERT_FALSE(Director::getInstance()->isEnded());
        input.handleEvent(event);
        EXPECT_TRUE(Director::getInstance()->isEnded());
    }
}

}  // namespace
}  // namespace engine
