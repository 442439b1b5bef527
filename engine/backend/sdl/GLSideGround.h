#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/GLProgram.h"
#include "engine/base/Types.h"

namespace engine {

// What the game looks like behind its screens, for the window's sides.
struct SideGroundLook {
    Color3B color;
    // Full path of the image repeated over the colour, and how opaque it is.
    std::string imagePath;
    uint8_t imageOpacity = 255;
    // Where the game's own copy of the image lies: image pixels per design
    // point, and the design y of its first row in visible heights (the game
    // counts its rows down from there), so the sides continue its pattern.
    float imagePixelsPerPoint = 1;
    float firstRowInVisibleHeights = 1;
};

// Fills the parts of a desktop window beside the game's area — a window wider
// than the game's shortest shape shows the game in a centred portrait area —
// with the game's ground: its colour with its image repeated over it, lined up
// with the game's own background so the pattern runs on across the edges.
// Draws nothing when the area fills the window. Made and used with the
// window's GL context current, and released before it.
class GLSideGround {
  public:
    // Null, with the reason in `error`, when the image cannot be read or the
    // shaders do not build.
    static std::unique_ptr<GLSideGround> create(const SideGroundLook& look, std::string& error);
    ~GLSideGround();
    GLSideGround(const GLSideGround&) = delete;
    GLSideGround& operator=(const GLSideGround&) = delete;

    // Draws onto the bound framebuffer of `window` pixels, outside `area`
    // (pixels from the lower-left corner), where the game shows at
    // `pixelsPerPoint`.
    void draw(Size window, const Rect& area, float pixelsPerPoint) const;

  private:
    explicit GLSideGround(SideGroundLook look) : look_(std::move(look)) {}
    bool init(std::string& error);

    SideGroundLook look_;
    GLProgram program_;
    GLint transform_ = -1;
    GLuint texture_ = 0;
    GLuint vertexBuffer_ = 0;
    Size imageSize_;
};

}  // namespace engine
