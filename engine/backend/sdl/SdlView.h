#pragma once

#include <string>

#include "engine/app/View.h"
#include "engine/backend/sdl/SdlInput.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

// The desktop window: an SDL window with an OpenGL context made with the
// attributes the game asked for (View::getGLContextAttrs), resizable. Its
// frame size is the drawable size in pixels, so the fixed-width design
// resolution follows the window's aspect as it is resized. Window events are
// handled here; input and lifecycle events go to its SdlInput.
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
    // Blocks until an event arrives or the time is up, then handles it too
    // (for when the frame loop is stopped and nothing needs drawing).
    void waitEvents(int timeoutMs);
    void swapBuffers() override;
    [[nodiscard]] bool windowShouldClose() const override { return closeRequested_; }
    void end() override;

    // True once after the window was uncovered or resized: the last frame
    // must be shown again even if no new one is drawn.
    bool consumeNeedsRepaint();
    // The window's drawable size in pixels.
    [[nodiscard]] int getDrawablePixelsWide() const;
    [[nodiscard]] int getDrawablePixelsHigh() const;

  protected:
    ~SdlView() override;

  private:
    SdlView(const std::string& title, SDL_Window* window, void* context);
    void handleEvent(const SDL_Event& event);
    void followDrawableSize();

    SDL_Window* window_;
    void* context_;
    SdlInput input_;
    bool closeRequested_ = false;
    bool needsRepaint_ = true;
};

}  // namespace engine
