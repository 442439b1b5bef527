#pragma once

namespace engine {

class GLRenderer;
class GLSideGround;
class Image;
class SdlView;

// What the desktop window shows: the renderer's last frame in the view's game
// area, and the side ground (when given) beside it.

// Onto the window.
void presentFrame(GLRenderer& renderer, const SdlView& view, const GLSideGround* sides);

// The same picture drawn offscreen and read back, top row first (screenshots):
// on a window that is all game area, just the frame. False before the first
// frame.
bool readWindowPicture(GLRenderer& renderer, const SdlView& view, const GLSideGround* sides,
                       Image& out);

}  // namespace engine
