/*
 * Replaces graphics work with counting: uploads yield rising handles and a live count, and
 * submitted frames are summed into totals_. Pixels and texture parameters are ignored. A released
 * handle is not given out again.
 */
#include "engine/backend/headless/HeadlessRenderer.h"

#include <algorithm>

namespace engine {

uint64_t HeadlessRenderer::uploadTexture(const Image& /*image*/, const TexParams& /*params*/) {
    ++liveTextures_;
    return nextHandle_++;
}

uint64_t HeadlessRenderer::reuploadTexture(uint64_t handle, const Image& /*image*/,
                                           bool /*sizeChanged*/, const Rect& /*changed*/,
                                           const TexParams& /*params*/) {
    // A reupload replaces a texture, so the live count stays as it is.
    return handle;
}

void HeadlessRenderer::releaseTexture(uint64_t /*handle*/) {
    --liveTextures_;
}

void HeadlessRenderer::uploadTexParameters(uint64_t /*handle*/, const TexParams& /*params*/) {}

void HeadlessRenderer::drawFrame(const RenderQueue& queue) {
    const FrameStats stats = queue.getStats();
    ++totals_.frames;
    totals_.drawCalls += stats.drawCalls;
    // A peak, not a sum: frames of 5, 9 and 7 draw calls give 9 here and 21 in drawCalls.
    totals_.mostDrawCalls = std::max(totals_.mostDrawCalls, stats.drawCalls);
    totals_.quads += stats.quads;
    totals_.vertices += stats.vertices;
    for (const RenderStep& step : queue.getSteps()) {
        if (step.type == RenderStep::Type::BeginStencil) {
            ++totals_.clipGroups;
        }
    }
}

}  // namespace engine
