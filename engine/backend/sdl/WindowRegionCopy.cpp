/*
 * Copies rectangles of the back buffer to an X11 window through a GLX extension, looked up at run
 * time. The factory returns null unless a GLX context is current and both the extension and its
 * function are found, so holding an object means copying works. An ES 2 build compiles a factory
 * that returns null and a show() that does nothing.
 */
#include "engine/backend/sdl/WindowRegionCopy.h"

#ifndef COMBWORK_GLES2
#include <GL/glx.h>

#include <cstring>
#endif

namespace engine {

#ifdef COMBWORK_GLES2

// An ES 2 build draws through EGL, which has no such copy.
std::unique_ptr<WindowRegionCopy> WindowRegionCopy::createForCurrentWindow() {
    return nullptr;
}

void WindowRegionCopy::show(const std::vector<PixelRect>&) const {}

#else

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

// Whole names only: one extension's name can begin another's.
bool hasExtension(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    // Each miss resumes after the matched text. Looking for "GLX_A" in "GLX_AB GLX_A", the first
    // hit fails as B follows it, and the second ends the list and counts.
    for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<WindowRegionCopy> WindowRegionCopy::createForCurrentWindow() {
    // Null when SDL drew through EGL instead (no GLX context is current then).
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (glXGetCurrentContext() == nullptr || display == nullptr || window == 0) {
        return nullptr;
    }
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (extensions == nullptr || !hasExtension(extensions, "GLX_MESA_copy_sub_buffer")) {
        return nullptr;
    }
    // GLX may return an address even for a function the display does not support, so the extension
    // list is checked first.
    const auto copy =
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA"));
    if (copy == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<WindowRegionCopy>(new WindowRegionCopy(display, window, copy));
}

void WindowRegionCopy::show(const std::vector<PixelRect>& rects) const {
    const auto copy = reinterpret_cast<CopySubBuffer>(copy_);
    for (const PixelRect& rect : rects) {
        // Empty rectangles put nothing on screen and are skipped.
        if (rect.width() > 0 && rect.height() > 0) {
            copy(static_cast<Display*>(display_), window_, rect.left, rect.bottom, rect.width(),
                 rect.height());
        }
    }
}

#endif

}  // namespace engine
