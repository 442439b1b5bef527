#pragma once

#include <cstdint>

#include "engine/render/Renderer.h"

namespace engine {

// A renderer with no screen: it keeps no pixels, but takes every frame the
// core submits and adds up what a real renderer would have drawn (the queue
// comes sorted and batched by the core, so the numbers are the real ones;
// the damage too, worked out as for a renderer that keeps its frame).
class HeadlessRenderer : public Renderer {
  public:
    struct Totals {
        uint64_t frames = 0;
        uint64_t drawCalls = 0;
        uint64_t quads = 0;
        uint64_t vertices = 0;
        uint64_t clipGroups = 0;
        uint32_t mostDrawCalls = 0;  // of any one frame
    };

    const Totals& getTotals() const { return totals_; }
    void resetTotals() { totals_ = {}; }
    // Textures uploaded and not yet released.
    uint64_t getLiveTextureCount() const { return liveTextures_; }

  protected:
    uint64_t uploadTexture(const Image& image, const TexParams& params) override;
    uint64_t reuploadTexture(uint64_t handle, const Image& image, bool sizeChanged,
                             const Rect& changed, const TexParams& params) override;
    void releaseTexture(uint64_t handle) override;
    void uploadTexParameters(uint64_t handle, const TexParams& params) override;
    bool keepsLastFrame() override { return true; }
    void drawFrame(const RenderQueue& queue) override;

  private:
    Totals totals_;
    uint64_t nextHandle_ = 1;
    uint64_t liveTextures_ = 0;
};

}  // namespace engine
