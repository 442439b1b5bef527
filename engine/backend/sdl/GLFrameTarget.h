#pragma once

#include "engine/backend/sdl/GLHeaders.h"

namespace engine {

class Image;

// An offscreen framebuffer: an RGBA8 colour texture and a 24-bit depth /
// 8-bit stencil buffer. The renderer keeps its frames in one where the window
// swaps (its back buffer is undefined after a swap), so that the last frame
// can be read back (screenshots) or shown again (window exposed) at any
// time; a window's picture with its sides is drawn into one for screenshots.
// Needs a current GL context for its whole life.
class GLFrameTarget {
  public:
    GLFrameTarget() = default;
    ~GLFrameTarget();
    GLFrameTarget(const GLFrameTarget&) = delete;
    GLFrameTarget& operator=(const GLFrameTarget&) = delete;

    // Binds the target for drawing, (re)making it at this size first; false
    // when the driver cannot make such a framebuffer.
    bool bind(int width, int height);
    // Binds it for reading back what was drawn; false before the first frame.
    [[nodiscard]] bool bindForReading() const;
    // What was drawn, top row first; false before the first frame. Leaves the
    // window's framebuffer bound.
    bool readPixels(Image& out) const;

    [[nodiscard]] GLuint colorTexture() const { return color_; }
    [[nodiscard]] GLuint framebuffer() const { return framebuffer_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Gives its buffers back (until the next bind).
    void release();

  private:
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depthStencil_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
