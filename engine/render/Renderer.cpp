/*
 * Keeps the set of textures it made in step with the backend's handles, and runs each frame. The
 * public calls do the bookkeeping and leave the pixel work to the virtual hooks. A texture joins
 * the set on creation and leaves through destroyTexture, so the destructor can still reach those
 * alive.
 */
#include "engine/render/Renderer.h"

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

Renderer::~Renderer() {
    for (Texture2D* texture : textures_) {
        // With this cleared, a texture that outlives the renderer skips destroyTexture.
        // releaseTexture can't be called here: the derived backend is already destroyed.
        texture->renderer_ = nullptr;
        texture->handle_ = 0;
    }
}

void Renderer::createTexture(Texture2D& texture, const Image& image) {
    texture.pixelsWide_ = image.getWidth();
    texture.pixelsHigh_ = image.getHeight();
    texture.handle_ = uploadTexture(image, texture.params_);
    ++textureUploads_;
    texture.renderer_ = this;
    textures_.insert(&texture);
}

void Renderer::updateTexture(Texture2D& texture, const Image& image, const Rect& changed) {
    // Compared before the stored size is overwritten: 256x256 pixels replaced by 256x512 give
    // true.
    const bool sizeChanged =
        image.getWidth() != texture.pixelsWide_ || image.getHeight() != texture.pixelsHigh_;
    texture.pixelsWide_ = image.getWidth();
    texture.pixelsHigh_ = image.getHeight();
    texture.handle_ =
        reuploadTexture(texture.handle_, image, sizeChanged, changed, texture.params_);
    ++textureUploads_;
}

void Renderer::destroyTexture(Texture2D& texture) {
    // A texture not in the set erases nothing, so no handle is released twice.
    if (textures_.erase(&texture) != 0) {
        releaseTexture(texture.handle_);
        texture.handle_ = 0;
        texture.renderer_ = nullptr;
    }
}

void Renderer::applyTexParameters(Texture2D& texture) {
    uploadTexParameters(texture.handle_, texture.params_);
}

void Renderer::render(const RenderQueue& queue) {
    // Filled in before drawFrame, which may then correct issuedDrawCalls through
    // currentFrameStats.
    lastFrame_ = queue.getStats();
    lastFrame_.issuedDrawCalls = lastFrame_.drawCalls;
    // Must come before the update, which works out this frame's damage.
    if (!keepsLastFrame()) {
        damage_.invalidate();
    }
    Rect frame;
    if (const View* view = Director::getInstance()->getOpenGLView()) {
        frame.size = view->getDesignResolutionSize();
    }
    damage_.update(queue, frame, clearColor_);
    lastFrame_.damagedShare = damage_.getDamagedShare();
    drawFrame(queue);
    ++frames_;
}

bool Renderer::readPixels(Image& /*out*/) const {
    return false;
}

}  // namespace engine
