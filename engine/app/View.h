#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

// Colour depth, depth buffer, stencil and multisampling the game asks of the
// window's graphics context before the view is created.
struct GLContextAttrs {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int multisamplingCount = 0;
};

enum class ResolutionPolicy {
    // The design width fills the frame width; the visible height follows the
    // frame's aspect ratio, so nothing is cropped and nothing is letterboxed.
    FixedWidth,
};

// The rendering view: the window (or the pretend window of the headless
// backend) in pixels, and the mapping between its pixels and design points.
// Backends subclass it to own a real window; the base is a complete view with
// no window, which is what headless runs use. Owned by the Director.
class View : public Ref {
  public:
    static RefPtr<View> create(const std::string& name, Size frameSizeInPixels);

    // Asked by the window backends before they make the graphics context.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return name_; }
    void setViewName(const std::string& name) { name_ = name; }

    virtual void setFrameSize(Size frameSizeInPixels);
    Size getFrameSize() const { return frameSize_; }

    // With FixedWidth the requested height is replaced by the one that keeps the
    // frame's aspect ratio: visible height = width × frame height ÷ frame width.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Pixels per design point.
    float getScale() const;

    // A window position (pixels, y down from the top-left corner) in design points, y up.
    Vec2 convertToDesignPoints(Vec2 windowPixels) const;

    // Window services of the backends; the base view has no window, so these do nothing.
    virtual void pollEvents() {}
    virtual void swapBuffers() {}
    virtual bool windowShouldClose() const { return false; }
    virtual void end() {}

  protected:
    View(std::string name, Size frameSizeInPixels);
    ~View() override = default;

  private:
    void applyPolicy();

    std::string name_;
    Size frameSize_;
    Size requestedDesignSize_{800, 1280};
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
};

}  // namespace engine
