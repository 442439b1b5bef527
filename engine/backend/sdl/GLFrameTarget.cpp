/*
 * An offscreen framebuffer is made on the first bind, reused while the size stays the same and
 * rebuilt when it changes. A nonzero framebuffer_ marks a usable target, which is what reading
 * back depends on. Binding for drawing leaves the target bound, while readPixels returns to
 * framebuffer 0.
 */
#include "engine/backend/sdl/GLFrameTarget.h"

#include "engine/backend/sdl/GLReadPixels.h"

namespace engine {

GLFrameTarget::~GLFrameTarget() {
    release();
}

void GLFrameTarget::release() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &color_);
        glDeleteRenderbuffers(1, &depthStencil_);
    }
    // With the names zeroed, a second release deletes nothing and bindForReading() reports that
    // there is no frame.
    framebuffer_ = color_ = depthStencil_ = 0;
    width_ = height_ = 0;
}

bool GLFrameTarget::bind(int width, int height) {
    if (framebuffer_ != 0 && width == width_ && height == height_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return true;
    }
    // Released before the size check, so an empty size also gives up the old buffers.
    release();
    if (width <= 0 || height <= 0) {
        return false;
    }
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // The null pointer reserves storage without filling it: the pixels are undefined until
    // something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Shown 1:1 on the window, so no filtering ever blends neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    // One packed renderbuffer goes on both attachment points, since OpenGL ES 2 has no combined
    // depth-stencil point.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthStencil_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        release();
        return false;
    }
    // Recorded only once the framebuffer is complete, so a failed attempt leaves the size at 0 by
    // 0.
    width_ = width;
    height_ = height;
    return true;
}

bool GLFrameTarget::bindForReading() const {
    if (framebuffer_ == 0) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

bool GLFrameTarget::readPixels(Image& out) const {
    if (!bindForReading()) {
        return false;
    }
    const bool read = readBoundPixels({0, 0, width_, height_}, out);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return read;
}

}  // namespace engine
