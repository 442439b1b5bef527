#pragma once

#include "engine/backend/sdl/GLHeaders.h"
#include "engine/backend/sdl/PixelRect.h"

namespace engine {

// The driver's framebuffer blit, where the current context has one (OpenGL
// 3 or OpenGL ES 3, ARB_framebuffer_object, EXT_framebuffer_blit,
// NV_framebuffer_blit): a 1 : 1 copy of pixels between two framebuffers,
// which a driver can do as a plain memory copy where both have the same
// format (Mesa's llvmpipe does; a textured draw of the same pixels costs it
// a shaded fragment each). Looked up with the context current, and used
// with that context current; owned by the renderer.
class GLBlit {
  public:
    // The current context's blit; one that does not exist when it has none.
    static GLBlit lookUp();

    [[nodiscard]] bool exists() const { return blit_ != nullptr; }
    // The pixels of `rect` of framebuffer `from` into the same rectangle of
    // `to`, colour only; leaves `to` bound and the scissor test off (a
    // scissored blit is no plain copy to Mesa).
    void copy(GLuint from, GLuint to, const PixelRect& rect) const;

  private:
    using BlitFunction = void (*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint,
                                  GLbitfield, GLenum);

    BlitFunction blit_ = nullptr;
};

}  // namespace engine
