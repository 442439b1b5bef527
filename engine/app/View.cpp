/*
 * Derives the design size from the frame size and the requested width, and converts window pixels
 * to design points with the resulting scale. Whatever changes one of the inputs runs applyPolicy
 * again, so the stored design size stays current.
 */
#include "engine/app/View.h"

namespace engine {

namespace {
GLContextAttrs contextAttrs;
}

RefPtr<View> View::create(const std::string& name, Size frameSizeInPixels) {
    return RefPtr<View>::adopt(new View(name, frameSizeInPixels));
}

View::View(std::string name, Size frameSizeInPixels)
    : name_(std::move(name)), frameSize_(frameSizeInPixels) {
    applyPolicy();
}

void View::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs = attrs;
}

GLContextAttrs View::getGLContextAttrs() {
    return contextAttrs;
}

void View::setFrameSize(Size frameSizeInPixels) {
    frameSize_ = frameSizeInPixels;
    applyPolicy();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    requestedDesignSize_ = {width, height};
    policy_ = policy;
    applyPolicy();
}

void View::applyPolicy() {
    const float width = requestedDesignSize_.width;
    // A frame without area has no aspect ratio to divide by, so the requested size stands until a
    // real frame size arrives.
    if (frameSize_.width <= 0 || frameSize_.height <= 0) {
        designSize_ = requestedDesignSize_;
        return;
    }
    designSize_ = {width, width * frameSize_.height / frameSize_.width};
}

float View::getScale() const {
    return designSize_.width > 0 ? frameSize_.width / designSize_.width : 1.0f;
}

Vec2 View::convertToDesignPoints(Vec2 windowPixels) const {
    const float scale = getScale();
    // The flip is done in pixels, before scaling: in a 1280 pixel high frame at scale 0.9, window
    // y 0 becomes about 1422, the top edge.
    return {windowPixels.x / scale, (frameSize_.height - windowPixels.y) / scale};
}

}  // namespace engine
