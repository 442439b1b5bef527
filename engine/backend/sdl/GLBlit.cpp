/*
 * The context's version and extensions decide which blit entry point to ask SDL for, and the
 * pointer found is what later copies call through. A copy does not test that pointer, so callers
 * must ask exists() first.
 */
#include "engine/backend/sdl/GLBlit.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// The same values in every version and extension that has blits.
constexpr GLenum kReadTarget = 0x8CA8;
constexpr GLenum kDrawTarget = 0x8CA9;

bool hasExtension(const char* name) {
    return SDL_GL_ExtensionSupported(name) == SDL_TRUE;
}

// The major version the context gives ("4.5 (Compatibility …)", "OpenGL ES 3.2 …").
int majorVersion(bool& embedded) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Version 0 leaves the choice to the desktop extension checks, as `embedded` is still false.
    if (version == nullptr) {
        return 0;
    }
    constexpr const char* kEmbedded = "OpenGL ES ";
    embedded = std::strncmp(version, kEmbedded, std::strlen(kEmbedded)) == 0;
    // atoi stops at the first character that is no digit, so "4.5 (…" gives 4 and "OpenGL ES 3.2
    // …" gives 3.
    return std::atoi(embedded ? version + std::strlen(kEmbedded) : version);
}

}  // namespace

GLBlit GLBlit::lookUp() {
    bool embedded = false;
    const int major = majorVersion(embedded);
    const char* name = nullptr;
    if (major >= 3 || (!embedded && hasExtension("GL_ARB_framebuffer_object"))) {
        name = "glBlitFramebuffer";
    } else if (!embedded && hasExtension("GL_EXT_framebuffer_blit")) {
        name = "glBlitFramebufferEXT";
    } else if (embedded && hasExtension("GL_NV_framebuffer_blit")) {
        name = "glBlitFramebufferNV";
    }
    GLBlit blit;
    if (name != nullptr) {
        blit.blit_ = reinterpret_cast<BlitFunction>(SDL_GL_GetProcAddress(name));
    }
    return blit;
}

void GLBlit::copy(GLuint from, GLuint to, const PixelRect& rect) const {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(kReadTarget, from);
    glBindFramebuffer(kDrawTarget, to);
    blit_(rect.left, rect.bottom, rect.right, rect.top, rect.left, rect.bottom, rect.right,
          rect.top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // GL_FRAMEBUFFER sets the read and draw bindings together, so later reads no longer come from
    // `from`.
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

}  // namespace engine
