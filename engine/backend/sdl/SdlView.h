#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/app/View.h"
#include "engine/backend/sdl/PixelRect.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/WindowRegionCopy.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

// The desktop window: an SDL window with an OpenGL context made with the
// attributes the game asked for (View::getGLContextAttrs), resizable. The game
// is drawn in its game area: the whole drawable, or, once the game has told
// its shortest shape, on a window wider than that a centred area of that
// shape, full height, with the sides left to the side ground. The frame size
// is the game area in pixels, so the fixed-width design resolution follows the
// area's aspect as the window is resized. Where the window can show regions
// of its back buffer, presents never swap, so that the back buffer keeps
// what the window shows. Window events are handled here;
// input and lifecycle events go to its SdlInput, which maps them into the area.
//
// The context is current on the main thread from create() on. The view
// outlives the renderer that draws with its context: the Director releases
// the renderer before its view. SDL's video stays initialised after the
// view is gone (see create()).
class SdlView : public View {
  public:
    // Null, with SDL's reason in `error`, when the window or context cannot be
    // made. `shown` false keeps the window hidden (tests render offscreen).
    static RefPtr<SdlView> create(const std::string& title, int widthPoints, int heightPoints,
                                  bool shown, std::string& error);

    [[nodiscard]] SDL_Window* getWindow() const { return window_; }
    SdlInput& getInput() { return input_; }

    void pollEvents() override;
    // Blocks until an event arrives or the time is up, then handles it and
    // every other pending one; true when an event came.
    bool waitEvents(int timeoutMs);
    // Wakes a waitEvents() in progress; safe from any thread.
    static void wakeUp();
    // Puts the whole back buffer on screen: a swap, or, where the window can
    // show regions, a copy that keeps the back buffer as it is.
    void swapBuffers() override;
    // The window shows parts of its back buffer (WindowRegionCopy), so a
    // present may draw only what changed onto what the back buffer holds.
    [[nodiscard]] bool showsRegions() const { return regionCopy_ != nullptr; }
    // These parts of the back buffer (pixels from the lower-left corner) go
    // on screen; only when showsRegions().
    void showRegions(const std::vector<PixelRect>& regions);
    // False: every present swaps the whole window, even where regions could
    // be shown (the fallback of windows that cannot).
    void setRegionsAllowed(bool allowed);
    [[nodiscard]] bool windowShouldClose() const override { return closeRequested_; }
    void end() override;

    // True once after the window was uncovered or resized: the last frame
    // must be shown again even if no new one is drawn.
    bool consumeNeedsRepaint();
    // True once after the back buffer was given up (a swap, where the window
    // otherwise shows regions of it): a frame kept there is gone.
    bool consumeBackBufferLost();
    // The window's drawable size in pixels.
    [[nodiscard]] int getDrawablePixelsWide() const;
    [[nodiscard]] int getDrawablePixelsHigh() const;
    // Where the game is drawn, in drawable pixels from the lower-left corner.
    [[nodiscard]] const Rect& getGameArea() const { return gameArea_; }

    // The shortest shape the game is laid out for, height over width; a window
    // any wider shows the game in an area of this shape. 0 (the default): the
    // game fills every window.
    void setShortestShape(float heightOverWidth);
    // The game area for a drawable of this size.
    static Rect gameAreaFor(Size drawablePixels, float shortestShape);

  protected:
    ~SdlView() override;

  private:
    SdlView(const std::string& title, SDL_Window* window, void* context);
    void handleEvent(const SDL_Event& event);
    void followDrawableSize();
    void followBackBufferSize();

    SDL_Window* window_;
    void* context_;
    SdlInput input_;
    std::unique_ptr<WindowRegionCopy> regionCopy_;
    Size drawable_;
    float shortestShape_ = 0;
    Rect gameArea_;
    bool closeRequested_ = false;
    bool needsRepaint_ = true;
    bool backBufferLost_ = false;
};

}  // namespace engine
