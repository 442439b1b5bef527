// What the player sees in the window after each present, read back from the
// X server (the window's own pixels, not the renderer's frame): where the
// window can show parts of its back buffer, frames are drawn straight into
// it and a frame that changed a little is shown only there; the window must
// still show exactly what the same scene drawn whole from nothing gives (the
// swapping fallback, offscreen) — where it changed and where it kept its
// pixels — and a screenshot must be what the window shows. A window
// uncovered or resized is repainted whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GLRenderTest.h"
#include "engine/backend/sdl/SdlRunLoop.h"
#include "engine/backend/sdl/WindowPicture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

// Last: Xlib's macros (None, Bool …) clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace engine {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBackdrop{70, 40, 20, 255};

// What a change does to the scene below, and how much of the window a
// partial present of it may show at most.
struct PresentCase {
    const char* name;
    int windowWide;
    int windowHigh;
    std::function<void(struct Squares&)> change;
    float mostShownShare;
    // Drawn whole over a ground that stays: the second round copies the
    // ground from the renderer's kept layer.
    bool keepsLayer = false;
    // And the squares over it from a kept layer over.
    bool keepsOver = false;
    // The second round draws a kept layer again where its steps changed.
    bool repairsLayer = false;
};

struct Squares {
    RefPtr<LayerColor> backdrop;
    RefPtr<Sprite> red;
    RefPtr<Sprite> green;
    RefPtr<Sprite> blue;
    // Stripes seen only through a disc (a clipping group with an alpha threshold).
    RefPtr<ClippingNode> clip;
    RefPtr<Sprite> clipped;
    // Stripes seen through a rectangle (a clip a renderer may do without the stencil).
    RefPtr<Sprite> boxed;
    // A big checkered square over everything, added by the cases that turn it.
    RefPtr<Sprite> turner;
};

// Adds the turner (over everything, or just over the backdrop) on the
// first call; each call turns it by a degree.
void turn(Squares& s, bool overEverything) {
    if (!s.turner) {
        auto checkers = GLRenderTest::makeTexture(760, 760, [](int x, int y) {
            const bool ink = ((x / 32) + (y / 32)) % 2 == 0;
            return Color4B{255, 220, 90, uint8_t(ink ? 255 : 0)};
        });
        // Sampled nearest, so every pixel is wholly the ground or the square:
        // the window's back buffer and the offscreen target round blends of
        // part coverage differently (by 1), which is not what this compares.
        checkers->setTexParameters({TextureFilter::Nearest, TextureFilter::Nearest});
        s.turner = Sprite::createWithTexture(checkers.get());
        s.turner->setPosition(400, 500);
        (overEverything ? s.red->getParent() : s.backdrop.get())->addChild(s.turner);
    }
    s.turner->setRotation(s.turner->getRotation() + 1);
}

void turnOverEverything(Squares& s) {
    turn(s, true);
}

void turnUnderTheSquares(Squares& s) {
    turn(s, false);
}

void PrintTo(const PresentCase& present, std::ostream* out) {
    *out << present.name;
}

class WindowPresentTest : public GLRenderTest {
  protected:
    WindowPresentTest() { shownWindow = true; }

    void SetUp() override {
        GLRenderTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(view->getWindow(), &info)) << SDL_GetError();
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        display = info.info.x11.display;
        window = info.info.x11.window;
        director()->setDrawOnlyWhenChanged(true);
        view->setShortestShape(4.0f / 3.0f);
    }

    void resize(int wide, int high) {
        SDL_SetWindowSize(view->getWindow(), wide, high);
        for (int i = 0; i < 200 && (view->getDrawablePixelsWide() != wide ||
                                    view->getDrawablePixelsHigh() != high);
             ++i) {
            SDL_Delay(5);
            view->pollEvents();
        }
        ASSERT_EQ(view->getDrawablePixelsWide(), wide);
        ASSERT_EQ(view->getDrawablePixelsHigh(), high);
    }

    // Three squares and the clipped stripes on a backdrop filling the game area.
    Squares build() {
        Squares squares;
        squares.backdrop = LayerColor::create(kBackdrop);
        scene->addChild(squares.backdrop);
        int i = 0;
        for (auto* square : {&squares.red, &squares.green, &squares.blue}) {
            const Color4B colors[] = {kRed, kGreen, kBlue};
            *square = Sprite::createWithTexture(makeSolidTexture(60, 60, colors[i]).get());
            (*square)->setPosition(150.0f + 250.0f * float(i), 300.0f + 200.0f * float(i));
            scene->addChild(*square);
            ++i;
        }
        auto disc =
            Sprite::createWithTexture(makeTexture(160, 160, [](int x, int y) {
                                          const int dx = x - 80;
                                          const int dy = y - 80;
                                          const bool in = dx * dx + dy * dy < 80 * 80;
                                          return Color4B{255, 255, 255, uint8_t(in ? 255 : 0)};
                                      }).get());
        auto clip = ClippingNode::create(disc.get());
        clip->setAlphaThreshold(0.5f);
        clip->setPosition(600, 250);
        squares.clip = clip;
        squares.clipped = Sprite::createWithTexture(makeTexture(240, 240, [](int x, int) {
                                                        return (x / 10) % 2 == 0 ? kRed : kGreen;
                                                    }).get());
        clip->addChild(squares.clipped);
        scene->addChild(clip);
        auto box = ClippingNode::create(
            Sprite::createWithTexture(makeSolidTexture(130, 70, kBlue).get()).get());
        box->setPosition(230, 820);
        squares.boxed = Sprite::createWithTexture(makeTexture(200, 200, [](int, int y) {
                                                      return (y / 8) % 2 == 0 ? kBlue : kGreen;
                                                  }).get());
        box->addChild(squares.boxed);
        scene->addChild(box);
        return squares;
    }

    // The window's pixels as the X server has them, top row first.
    Image windowPixels() {
        XSync(display, False);
        const int wide = view->getDrawablePixelsWide();
        const int high = view->getDrawablePixelsHigh();
        XImage* shot =
            XGetImage(display, window, 0, 0, unsigned(wide), unsigned(high), AllPlanes, ZPixmap);
        Image out;
        if (shot == nullptr) {
            ADD_FAILURE() << "no X image of the window";
            return out;
        }
        const auto channel = [](unsigned long pixel, unsigned long mask) {
            int shift = 0;
            while (mask != 0 && (mask & 1) == 0) {
                mask >>= 1;
                ++shift;
            }
            return uint8_t((pixel >> shift) & mask);
        };
        out.initWithColor(wide, high, {0, 0, 0, 255});
        for (int y = 0; y < high; ++y) {
            for (int x = 0; x < wide; ++x) {
                const unsigned long pixel = XGetPixel(shot, x, y);
                out.setPixel(x, y,
                             {channel(pixel, shot->red_mask), channel(pixel, shot->green_mask),
                              channel(pixel, shot->blue_mask), 255});
            }
        }
        XDestroyImage(shot);
        return out;
    }

    // What a screenshot of the window gives, top row first.
    Image screenshot() {
        Image picture;
        EXPECT_TRUE(readWindowPicture(*renderer, *view, nullptr, picture));
        return picture;
    }

    // The window after the scene is drawn again whole, offscreen, and
    // swapped onto it (the fallback: nothing of what the window kept).
    Image redrawnWhole(SdlRunLoop& loop) {
        view->setRegionsAllowed(false);
        loop.runFrame();
        EXPECT_FALSE(renderer->keepsFramesInWindow());
        EXPECT_TRUE(loop.getLastShownRegions().empty());
        return windowPixels();
    }

    // The first pixel where the window differs from the whole picture.
    static testing::AssertionResult samePixels(const Image& shown, const Image& expected) {
        if (shown.getWidth() != expected.getWidth() || shown.getHeight() != expected.getHeight()) {
            return testing::AssertionFailure() << "sizes differ";
        }
        for (int y = 0; y < shown.getHeight(); ++y) {
            for (int x = 0; x < shown.getWidth(); ++x) {
                const Color4B a = shown.getPixel(x, y);
                const Color4B b = expected.getPixel(x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b) {
                    return testing::AssertionFailure()
                           << "window pixel " << x << ", " << y << " is (" << int(a.r) << ", "
                           << int(a.g) << ", " << int(a.b) << "), the whole picture has ("
                           << int(b.r) << ", " << int(b.g) << ", " << int(b.b) << ")";
                }
            }
        }
        return testing::AssertionSuccess();
    }

    static float shownShare(const std::vector<PixelRect>& regions, int wide, int high) {
        float pixels = 0;
        for (const PixelRect& region : regions) {
            pixels += float(region.width()) * float(region.height());
        }
        return pixels / (float(wide) * float(high));
    }

    Display* display = nullptr;
    ::Window window = 0;
};

class WindowPresent : public WindowPresentTest, public testing::WithParamInterface<PresentCase> {};
using WindowPresentRepaint = WindowPresentTest;

TEST_P(WindowPresent, APartialPresentShowsWhatAWholePresentShows) {
    const PresentCase& present = GetParam();
    ASSERT_TRUE(view->showsRegions()) << "this X server offers no region copies";
    resize(present.windowWide, present.windowHigh);
    Squares squares = build();
    SdlRunLoop loop(*view, *renderer, {});
    loop.runFrame();
    ASSERT_TRUE(renderer->keepsFramesInWindow());
    EXPECT_TRUE(loop.getLastShownRegions().empty()) << "the first present is whole";
    ASSERT_TRUE(samePixels(windowPixels(), screenshot()));

    // Twice: the second partial present builds on a back buffer that only
    // the first one updated.
    for (int round = 0; round < 2; ++round) {
        present.change(squares);
        loop.runFrame();
        const std::vector<PixelRect>& regions = loop.getLastShownRegions();
        ASSERT_FALSE(regions.empty()) << "round " << round << ": presented whole";
        EXPECT_LE(shownShare(regions, present.windowWide, present.windowHigh),
                  present.mostShownShare)
            << "round " << round;
        const Rect& area = view->getGameArea();
        for (const PixelRect& region : regions) {
            EXPECT_GE(region.left, int(area.getMinX()));
            EXPECT_LE(region.right, int(area.getMaxX()));
        }
        ASSERT_TRUE(samePixels(windowPixels(), screenshot())) << "round " << round;
    }
    const GLRenderer::LayerUse use = renderer->getLastLayerUse();
    EXPECT_EQ(use.underSteps > 0 && !use.underMade, present.keepsLayer);
    EXPECT_EQ(use.overSteps > 0 && !use.overMade, present.keepsOver);
    EXPECT_EQ(use.underRepaired || use.overRepaired, present.repairsLayer);
    const Image shown = windowPixels();
    EXPECT_TRUE(samePixels(shown, redrawnWhole(loop)));
}

const PresentCase kPresentCases[] = {
    {"SquareMoves", 400, 500, [](Squares& s) { s.red->setPositionX(s.red->getPositionX() + 37); },
     0.1f},
    {"SquareTinted", 400, 500,
     [](Squares& s) {
         s.green->setColor({90, 90, 255});
     },
     0.05f},
    {"SquareHiddenThenShown", 400, 500,
     [](Squares& s) { s.blue->setVisible(!s.blue->isVisible()); }, 0.05f},
    {"TwoFarApartSquaresChange", 400, 500,
     [](Squares& s) {
         s.red->setPositionY(s.red->getPositionY() - 20);
         s.blue->setPositionY(s.blue->getPositionY() + 20);
     },
     0.1f},
    // The stencil moves too: where the disc was, the stencil must not let stripes through.
    {"ClipGroupMoves", 400, 500,
     [](Squares& s) { s.clip->setPositionX(s.clip->getPositionX() - 37); }, 0.15f},
    {"ClippedStripesMove", 400, 500,
     [](Squares& s) { s.clipped->setPositionX(s.clipped->getPositionX() + 13); }, 0.1f},
    // The game in a centred portrait area, black beside it.
    {"LandscapeSquareMoves", 640, 360,
     [](Squares& s) { s.green->setPositionX(s.green->getPositionX() - 41); }, 0.1f},
    {"BoxedStripesMove", 400, 500,
     [](Squares& s) { s.boxed->setPositionX(s.boxed->getPositionX() + 11); }, 0.1f},
    {"LandscapeBoxedStripesMove", 640, 360,
     [](Squares& s) { s.boxed->setPositionY(s.boxed->getPositionY() + 7); }, 0.1f},
    {"LandscapeClippedStripesMove", 640, 360,
     [](Squares& s) { s.clipped->setPositionY(s.clipped->getPositionY() - 17); }, 0.1f},
    // Everything else (both clipping groups too) is the kept layer under it.
    {"TurningOverAStillGround", 400, 500, turnOverEverything, 1.0f, true},
    {"LandscapeTurningOverAStillGround", 640, 360, turnOverEverything, 1.0f, true},
    // The squares and both clipping groups over it come from the layer over;
    // under it is only the backdrop colour, which the clear draws (no layer).
    {"TurningUnderStillSquares", 400, 500, turnUnderTheSquares, 1.0f, false, true},
    {"LandscapeTurningUnderStillSquares", 640, 360, turnUnderTheSquares, 1.0f, false, true},
    // Once the layers are made, a square under (over) the turner changes
    // too: the kept layer is drawn again where it was and is.
    {"TurningOverAGroundThatChanges", 400, 500,
     [](Squares& s) {
         if (s.turner) {
             s.red->setPositionX(s.red->getPositionX() + 7);
         }
         turnOverEverything(s);
     },
     1.0f, true, false, true},
    {"LandscapeTurningUnderSquaresThatChange", 640, 360,
     [](Squares& s) {
         if (s.turner) {
             s.green->setColor({90, 90, 255});
         }
         turnUnderTheSquares(s);
     },
     1.0f, false, true, true},
};

INSTANTIATE_TEST_SUITE_P(Changes, WindowPresent, testing::ValuesIn(kPresentCases), CaseName{});

// Paint over part of the window behind the game's back, as an X client can.
void scribble(Display* display, ::Window window) {
    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, 0xff00ff);
    XFillRectangle(display, window, gc, 10, 10, 200, 150);
    XFreeGC(display, gc);
    XSync(display, False);
}

TEST_F(WindowPresentRepaint, AnUncoveredWindowIsRepaintedWhole) {
    ASSERT_TRUE(view->showsRegions());
    resize(400, 500);
    Squares squares = build();
    SdlRunLoop loop(*view, *renderer, {});
    loop.runFrame();
    scribble(display, window);
    ASSERT_FALSE(samePixels(windowPixels(), screenshot())) << "the scribble is not there";
    // A small change in the same frame as the exposure: still all of it shown.
    squares.red->setPositionX(squares.red->getPositionX() + 5);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(view->getWindow());
    SDL_PushEvent(&exposed);
    loop.runFrame();
    EXPECT_TRUE(loop.getLastShownRegions().empty());
    const Image shown = windowPixels();
    EXPECT_TRUE(samePixels(shown, screenshot()));
    EXPECT_TRUE(samePixels(shown, redrawnWhole(loop)));
}

TEST_F(WindowPresentRepaint, AResizedWindowIsRepaintedWhole) {
    ASSERT_TRUE(view->showsRegions());
    resize(400, 500);
    Squares squares = build();
    SdlRunLoop loop(*view, *renderer, {});
    loop.runFrame();
    // 641 and 642 wide give the same game area, but the back buffer is made again.
    for (const auto& [wide, high] :
         {std::pair{640, 360}, std::pair{300, 600}, std::pair{641, 360}, std::pair{642, 360}}) {
        resize(wide, high);
        loop.runFrame();
        EXPECT_TRUE(loop.getLastShownRegions().empty()) << wide << "x" << high;
        EXPECT_TRUE(samePixels(windowPixels(), screenshot())) << wide << "x" << high;
        // And the next change is shown in part, on the new back buffer.
        squares.red->setPositionY(squares.red->getPositionY() + 9);
        loop.runFrame();
        EXPECT_FALSE(loop.getLastShownRegions().empty()) << wide << "x" << high;
        EXPECT_TRUE(samePixels(windowPixels(), screenshot())) << wide << "x" << high;
        // A layer of the ground is made at the new size and then reused.
        for (int turnAt = 0; turnAt < 2; ++turnAt) {
            turnOverEverything(squares);
            squares.turner->setScale(1.6f);  // over most of the taller shapes too
            loop.runFrame();
            EXPECT_EQ(renderer->getLastLayerUse().underMade, turnAt == 0) << wide << "x" << high;
            EXPECT_GT(renderer->getLastLayerUse().underSteps, 0u) << wide << "x" << high;
            EXPECT_TRUE(samePixels(windowPixels(), screenshot())) << wide << "x" << high;
        }
    }
    const Image shown = windowPixels();
    EXPECT_TRUE(samePixels(shown, redrawnWhole(loop)));
}

// Windows that cannot show regions swap whole windows every time.
TEST_F(WindowPresentRepaint, WithoutRegionCopiesEveryPresentSwapsTheWholeWindow) {
    view->setRegionsAllowed(false);
    ASSERT_FALSE(view->showsRegions());
    resize(400, 500);
    Squares squares = build();
    SdlRunLoop loop(*view, *renderer, {});
    loop.runFrame();
    for (int round = 0; round < 3; ++round) {
        squares.red->setPositionX(squares.red->getPositionX() + 23);
        squares.blue->setColor({uint8_t(100 + 50 * round), 255, 255});
        loop.runFrame();
        EXPECT_TRUE(loop.getLastShownRegions().empty());
        EXPECT_TRUE(samePixels(windowPixels(), screenshot())) << "round " << round;
    }
    // Allowed again: frames move into the window, shown whole first, then in part.
    view->setRegionsAllowed(true);
    loop.runFrame();
    EXPECT_TRUE(renderer->keepsFramesInWindow());
    EXPECT_TRUE(loop.getLastShownRegions().empty());
    squares.green->setPositionX(squares.green->getPositionX() - 30);
    loop.runFrame();
    EXPECT_FALSE(loop.getLastShownRegions().empty());
    const Image shown = windowPixels();
    EXPECT_TRUE(samePixels(shown, screenshot()));
    EXPECT_TRUE(samePixels(shown, redrawnWhole(loop)));
}

}  // namespace
}  // namespace engine
