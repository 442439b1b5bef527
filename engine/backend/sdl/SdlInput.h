#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/events/Touch.h"

union SDL_Event;

namespace engine {

class View;

// Turns SDL's input and window-state events into the engine's: the left
// mouse button and fingers become one-at-a-time touches (a second finger
// while one is down is ignored, and so are the mouse events SDL makes up from
// touches); Escape and the Android back key (AC_Back) become KeyCode::Back;
// minimising (and, unless turned off, losing focus) sends the application to
// the background, restoring (regaining focus) brings it back; the mouse wheel
// becomes a scroll event at the pointer; closing the window or quitting ends
// the Director. Positions are taken relative to the game's area of the window
// and converted to design points through the view (a touch beside the area
// lands outside the design). Main thread only; the view outlives it.
class SdlInput {
  public:
    explicit SdlInput(const View& view) : view_(view) {}

    // Drawable pixels per window coordinate (2 on a high-density screen).
    void setPixelRatio(float ratio) { pixelRatio_ = ratio; }
    // The drawable's size and the part of it the game is drawn in (pixels from
    // the lower-left corner); positions are taken relative to that part.
    void setWindowArea(Size drawablePixels, const Rect& gameArea);
    // Scripted runs turn this off, so that a window that never gets focus
    // (as under Xvfb) or loses it does not freeze the run.
    void setFocusChangesLifecycle(bool follow) { focusChangesLifecycle_ = follow; }
    [[nodiscard]] bool isInBackground() const { return inBackground_; }
    [[nodiscard]] bool isTouching() const { return touch_ != nullptr; }

    void handleEvent(const SDL_Event& event);

  private:
    enum class Source : uint8_t { Mouse, Finger };

    void begin(Source source, int64_t fingerId, Vec2 windowPixels);
    void move(Source source, int64_t fingerId, Vec2 windowPixels);
    void end(Source source, int64_t fingerId, Vec2 windowPixels);
    [[nodiscard]] bool owns(Source source, int64_t fingerId) const;
    [[nodiscard]] Vec2 mousePixels(int x, int y) const;
    [[nodiscard]] Vec2 fingerPixels(float x, float y) const;
    void handleWindowEvent(uint8_t windowEvent);
    void enterBackground();
    void enterForeground();

    const View& view_;
    float pixelRatio_ = 1;
    Size drawable_;
    // The game area's top-left corner in drawable pixels, y down.
    Vec2 areaTopLeft_;
    bool focusChangesLifecycle_ = true;
    bool inBackground_ = false;
    RefPtr<Touch> touch_;
    Source source_ = Source::Mouse;
    int64_t fingerId_ = 0;
};

}  // namespace engine
