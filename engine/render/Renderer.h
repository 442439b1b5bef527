#pragma once

#include <cstdint>
#include <unordered_set>

#include "engine/base/Types.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;
class Texture2D;

// The drawing backend. The core fills a RenderQueue each frame and calls
// render(); a backend draws the queue's steps (already sorted and batched) and
// owns the pixels of textures. The base counts frames and what each frame
// drew, and works out what changed since the last frame (FrameDamage), so
// every backend reports the same numbers for the same queue; a backend that
// keeps its last frame redraws only the damage.
// Owned by the Director; it must outlive nothing: when it goes, the textures
// it made lose their handle. Main thread only.
class Renderer {
  public:
    Renderer() = default;
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Called by Texture2D. createTexture sets the texture's size, handle and renderer.
    void createTexture(Texture2D& texture, const Image& image);
    void updateTexture(Texture2D& texture, const Image& image, const Rect& changed);
    void destroyTexture(Texture2D& texture);
    void applyTexParameters(Texture2D& texture);
    size_t getTextureCount() const { return textures_.size(); }
    // Pixels handed to the backend so far: textures made, and updates.
    uint64_t getTextureUploadCount() const { return textureUploads_; }

    // How many textures one draw call can sample (the queue batches by it).
    [[nodiscard]] virtual uint32_t getMaxStepTextures() const { return kMaxStepTextures; }

    // Draws one frame from a finished queue.
    void render(const RenderQueue& queue);
    uint64_t getFrameCount() const { return frames_; }
    const FrameStats& getLastFrameStats() const { return lastFrame_; }

    // What the last render() changed (design points).
    const FrameDamage& getDamage() const { return damage_; }
    // The next frame is drawn whole, as if nothing had been kept.
    void invalidateFrame() { damage_.invalidate(); }

    // Background of every frame.
    void setClearColor(Color4B color) { clearColor_ = color; }
    Color4B getClearColor() const { return clearColor_; }

    // The last frame as RGBA8 (top row first); false where nothing is drawn.
    virtual bool readPixels(Image& out) const;

  protected:
    // Backend work. uploadTexture returns the handle for the new pixels; an
    // update with a different size replaces them (and may change the handle).
    virtual uint64_t uploadTexture(const Image& image, const TexParams& params) = 0;
    virtual uint64_t reuploadTexture(uint64_t handle, const Image& image, bool sizeChanged,
                                     const Rect& changed, const TexParams& params) = 0;
    virtual void releaseTexture(uint64_t handle) = 0;
    virtual void uploadTexParameters(uint64_t handle, const TexParams& params) = 0;
    // Before the damage is worked out: false when the pixels of the last frame
    // are gone (the backend keeps none, or had to remake where it keeps them).
    virtual bool keepsLastFrame() { return false; }
    virtual void drawFrame(const RenderQueue& queue) = 0;
    // The frame being drawn, for drawFrame() to record what it really did.
    FrameStats& currentFrameStats() { return lastFrame_; }

  private:
    std::unordered_set<Texture2D*> textures_;
    uint64_t frames_ = 0;
    uint64_t textureUploads_ = 0;
    FrameStats lastFrame_;
    FrameDamage damage_;
    Color4B clearColor_{0, 0, 0, 255};
};

}  // namespace engine
