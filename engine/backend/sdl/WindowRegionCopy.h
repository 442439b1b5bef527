#pragma once

#include <memory>
#include <vector>

#include "engine/backend/sdl/PixelRect.h"

namespace engine {

// Puts rectangles of a window's back buffer on screen without a buffer swap
// (GLX_MESA_copy_sub_buffer). A swap leaves the back buffer undefined, so
// every present after one has to draw the whole window again; with copies
// the back buffer keeps what the window shows, and a present draws and copies
// only what changed. Exists only for an X11 window drawn through a GLX
// context that offers the extension (not on EGL, so never on Android).
// Owned by the window's view; used with the window's context current.
class WindowRegionCopy {
  public:
    // For the window the calling thread's GLX context draws to; null when
    // there is none or the extension is missing.
    static std::unique_ptr<WindowRegionCopy> createForCurrentWindow();

    // These rectangles (window pixels from the lower-left corner) of the back
    // buffer go on screen, after everything drawn so far.
    void show(const std::vector<PixelRect>& rects) const;

  private:
    using CopyFunction = void (*)();
    WindowRegionCopy(void* display, unsigned long window, CopyFunction copy)
        : display_(display), window_(window), copy_(copy) {}

    void* display_;
    unsigned long window_;
    CopyFunction copy_;
};

}  // namespace engine
