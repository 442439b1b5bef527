// The GL renderer's kept layer: the still steps at the start of the drawing
// order, drawn once into a target of the frame's size and copied from there
// into each pass while they stay the same.
#include <cstddef>
#include <cstdint>

#include "engine/backend/sdl/GLRenderer.h"
#include "engine/render/FrameDamage.h"

namespace engine {

namespace {

constexpr size_t kNoStep = ~size_t(0);

}  // namespace

// Where the frame is drawn whole (so a layer made now is paid back by the
// next whole frame already) and its first steps are those of the last frame,
// they go into the layer; a layer kept from before is used while its steps
// are still the first ones, and given back once they are not.
void GLRenderer::planLayers(const RenderQueue& queue, const FrameDamage& damage) {
    layerUse_ = {};
    underEnd_ = 0;
    const uint32_t lead = damage.getStillLead();
    const bool fits = under_.target.width() == pixelsWide_ &&
                      under_.target.height() == pixelsHigh_ && under_.background == getClearColor();
    if (under_.submissions > 0) {
        const size_t end = lead >= under_.submissions && fits
                               ? stepAfterSubmissions(queue, under_.submissions, true)
                               : kNoStep;
        if (end != kNoStep) {
            underEnd_ = end;
            layerUse_.underSteps = uint32_t(end);
            return;
        }
        releaseLayers();
    }
    if (!damage.isWholeFrame() || lead == 0) {
        return;
    }
    const size_t end = stepAfterSubmissions(queue, lead, false);
    if (end == kNoStep) {
        return;
    }
    makeUnderLayer(queue, end);
}

// The step before which `submissions` quad submissions have been drawn (at
// most that many, the most there can be, unless `exactly`), outside every
// clipping group and after at least one; kNoStep when there is none.
size_t GLRenderer::stepAfterSubmissions(const RenderQueue& queue, uint32_t submissions,
                                        bool exactly) const {
    const std::vector<RenderStep>& steps = queue.getSteps();
    size_t found = kNoStep;
    uint32_t drawn = 0;
    uint32_t openGroups = 0;
    for (size_t i = 0; i <= steps.size(); ++i) {
        if (openGroups == 0 && drawn > 0 && (drawn == submissions || !exactly)) {
            found = i;
            if (exactly) {
                return found;
            }
        }
        if (i == steps.size()) {
            break;
        }
        const RenderStep& step = steps[i];
        switch (step.type) {
            case RenderStep::Type::Draw:
                drawn += step.submissions;
                break;
            case RenderStep::Type::BeginStencil:
                ++openGroups;
                break;
            case RenderStep::Type::EndClip:
                openGroups -= openGroups > 0 ? 1 : 0;
                break;
            case RenderStep::Type::BeginContent:
                break;
        }
        if (drawn > submissions) {
            break;
        }
    }
    return found;
}

// The steps [0, end) drawn whole onto the background in the layer's own
// target; the frame's framebuffer is bound again after.
void GLRenderer::makeUnderLayer(const RenderQueue& queue, size_t end) {
    if (!under_.target.bind(pixelsWide_, pixelsHigh_)) {
        bindFrame(pixelsWide_, pixelsHigh_);
        return;
    }
    const int frameLeft = frameLeft_;
    const int frameBottom = frameBottom_;
    frameLeft_ = 0;
    frameBottom_ = 0;
    glViewport(0, 0, pixelsWide_, pixelsHigh_);
    glEnable(GL_SCISSOR_TEST);
    scissorTo({0, 0, pixelsWide_, pixelsHigh_});
    glClear(GL_COLOR_BUFFER_BIT);
    drawSteps(queue, nullptr, 0, end);
    frameLeft_ = frameLeft;
    frameBottom_ = frameBottom;
    bindFrame(pixelsWide_, pixelsHigh_);
    glViewport(frameLeft_, frameBottom_, pixelsWide_, pixelsHigh_);

    uint32_t submissions = 0;
    for (size_t i = 0; i < end; ++i) {
        submissions += queue.getSteps()[i].submissions;
    }
    under_.submissions = submissions;
    under_.background = getClearColor();
    underEnd_ = end;
    layerUse_.underSteps = uint32_t(end);
    layerUse_.underMade = true;
}

// One pass (the whole frame without one): the kept layer copied in, or the
// background cleared, then the steps after it.
void GLRenderer::drawPass(const RenderQueue& queue, const PixelRect* pass) {
    if (underEnd_ > 0) {
        copyLayer(under_.target);
    } else {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    drawSteps(queue, pass, underEnd_, queue.getSteps().size());
}

// The layer 1 : 1 over the frame (as far as the scissor lets it), blending
// off and its texture sampled nearest, so every pixel is the layer's byte
// for byte.
void GLRenderer::copyLayer(const GLFrameTarget& layer) {
    const Color4B white{255, 255, 255, 255};
    Quad quad;
    quad.bottomLeft = {{-1, -1}, {0, 0}, white};
    quad.bottomRight = {{1, -1}, {1, 0}, white};
    quad.topLeft = {{-1, 1}, {0, 1}, white};
    quad.topRight = {{1, 1}, {1, 1}, white};
    ProgramState& textured = plain_.textured;
    useProgram(textured);
    const float identity[4] = {1, 1, 0, 0};
    glUniform4fv(textured.transform, 1, identity);
    bindTexture(0, layer.colorTexture());
    glDisable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, layerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(Quad)), &quad, GL_STREAM_DRAW);
    GLProgram::pointQuadAttributesAt(0);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    ++issuedDrawCalls_;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnable(GL_BLEND);
    glUniform4fv(textured.transform, 1, transform_);
}

void GLRenderer::releaseLayers() {
    under_.target.release();
    under_.submissions = 0;
    underEnd_ = 0;
}

}  // namespace engine
