#include "engine/backend/sdl/SdlView.h"

#include <SDL.h>

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

void requestContextAttributes() {
    const GLContextAttrs attrs = View::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
#ifdef COMBWORK_GLES2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
#endif
}

}  // namespace

// Video stays initialised for the rest of the process once a view was made:
// quitting it closes the display connection, which unloads the GL driver, and
// Mesa's driver leaks a little every time it is unloaded.
RefPtr<SdlView> SdlView::create(const std::string& title, int widthPoints, int heightPoints,
                                bool shown, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    requestContextAttributes();
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, widthPoints, heightPoints, flags);
    if (window == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // The run loop paces frames itself, so swaps must not wait for the display.
    SDL_GL_SetSwapInterval(0);
    return RefPtr<SdlView>::adopt(new SdlView(title, window, context));
}

SdlView::SdlView(const std::string& title, SDL_Window* window, void* context)
    : View(title, {0, 0}),
      window_(window),
      context_(context),
      input_(*this),
      regionCopy_(WindowRegionCopy::createForCurrentWindow()) {
    followDrawableSize();
}

SdlView::~SdlView() {
    end();
}

void SdlView::end() {
    if (window_ == nullptr) {
        return;
    }
    regionCopy_ = nullptr;
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

void SdlView::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(event);
    }
}

bool SdlView::waitEvents(int timeoutMs) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs) == 0) {
        return false;
    }
    handleEvent(event);
    pollEvents();
    return true;
}

// A user event nobody listens for: it only ends the wait.
void SdlView::wakeUp() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

void SdlView::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                followDrawableSize();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                needsRepaint_ = true;
                break;
            default:
                break;
        }
    }
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        closeRequested_ = true;
    }
    input_.handleEvent(event);
}

// A new frame size changes the visible height (fixed width), so everything
// must be drawn again at the new scale.
void SdlView::followDrawableSize() {
    if (window_ == nullptr) {
        return;
    }
    int pixelsWide = 0;
    int pixelsHigh = 0;
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GL_GetDrawableSize(window_, &pixelsWide, &pixelsHigh);
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        return;
    }
    const Size drawable{float(pixelsWide), float(pixelsHigh)};
    // Not for the first size: nothing was drawn yet, and a swap would show
    // an undefined back buffer.
    const bool hadSize = drawable_.width > 0 && drawable_.height > 0;
    if (regionCopy_ != nullptr && hadSize && drawable != drawable_) {
        followBackBufferSize();
    }
    drawable_ = drawable;
    gameArea_ = gameAreaFor(drawable_, shortestShape_);
    setFrameSize(gameArea_.size);
    input_.setWindowArea(drawable_, gameArea_);
    input_.setPixelRatio(pointsWide > 0 ? float(pixelsWide) / float(pointsWide) : 1.0f);
    needsRepaint_ = true;
    Node::markSceneDirty();
}

// Mesa's software driver looks at the window's size again only after a swap,
// so a window that shows regions swaps once when its size changes (showing
// the last frame, which the back buffer holds); the repaint that follows
// then draws at the new size.
void SdlView::followBackBufferSize() {
    SDL_GL_SwapWindow(window_);
    backBufferLost_ = true;
}

void SdlView::swapBuffers() {
    if (window_ == nullptr) {
        return;
    }
    if (regionCopy_ != nullptr) {
        regionCopy_->show({PixelRect{0, 0, int(drawable_.width), int(drawable_.height)}});
    } else {
        SDL_GL_SwapWindow(window_);
    }
}

void SdlView::showRegions(const std::vector<PixelRect>& regions) {
    if (window_ != nullptr && regionCopy_ != nullptr) {
        regionCopy_->show(regions);
    }
}

// Made again when allowed, with the context current as at creation.
void SdlView::setRegionsAllowed(bool allowed) {
    if (!allowed) {
        regionCopy_ = nullptr;
    } else if (regionCopy_ == nullptr && window_ != nullptr) {
        regionCopy_ = WindowRegionCopy::createForCurrentWindow();
    }
    needsRepaint_ = true;
}

bool SdlView::consumeNeedsRepaint() {
    const bool needed = needsRepaint_;
    needsRepaint_ = false;
    return needed;
}

bool SdlView::consumeBackBufferLost() {
    const bool lost = backBufferLost_;
    backBufferLost_ = false;
    return lost;
}

int SdlView::getDrawablePixelsWide() const {
    return int(drawable_.width);
}

int SdlView::getDrawablePixelsHigh() const {
    return int(drawable_.height);
}

void SdlView::setShortestShape(float heightOverWidth) {
    shortestShape_ = heightOverWidth;
    followDrawableSize();
}

// Whole pixels, so the frame is shown 1 : 1; the left side gets the odd one.
Rect SdlView::gameAreaFor(Size drawablePixels, float shortestShape) {
    if (shortestShape <= 0 || drawablePixels.height >= drawablePixels.width * shortestShape) {
        return {{0, 0}, drawablePixels};
    }
    const float width = std::round(drawablePixels.height / shortestShape);
    const float left = std::ceil((drawablePixels.width - width) / 2);
    return {left, 0, width, drawablePixels.height};
}

}  // namespace engine
