#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/events/Touch.h"

namespace engine {

// A finger put on the screen, moved and lifted, played out over frames through
// the director's event dispatcher, the same way a backend delivers real
// touches. Whoever drives it calls step() once before each frame until it says
// the finger has lifted; it never runs frames itself, so it works in the
// headless driver and in the desktop loop alike. Points are in design points.
//
// The first step puts the finger down. Each later step moves it along the line
// by the time of the frame that ran since, and the step at which the gesture's
// duration is used up moves it onto the end point and lifts it. A tap is a
// drag of no length and no duration: down, one frame, up, with no move.
class TouchGesture {
  public:
    static TouchGesture tap(Vec2 at);
    static TouchGesture drag(Vec2 from, Vec2 to, float seconds);

    // `frameSec`: the length of the frame run since the previous step. True
    // once the finger has lifted (later steps do nothing).
    bool step(float frameSec);
    [[nodiscard]] bool isFinished() const { return finished_; }

  private:
    TouchGesture(Vec2 from, Vec2 to, float seconds) : from_(from), to_(to), seconds_(seconds) {}
    void moveTo(Vec2 location);

    Vec2 from_;
    Vec2 to_;
    double seconds_;
    double elapsed_ = 0;
    RefPtr<Touch> touch_;
    bool finished_ = false;
};

// The back key as a player presses it: pressed, then released.
void pressBackKey();

}  // namespace engine
