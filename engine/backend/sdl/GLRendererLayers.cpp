// The GL renderer's kept layers: the still steps at the start of the drawing
// order (under what changes) and at its end (over it), each drawn once into
// a target of the frame's size and taken from there into every pass while
// they stay the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/backend/sdl/GLRenderer.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/QuadGeometry.h"

namespace engine {

namespace {

constexpr size_t kNoStep = ~size_t(0);
// A kept layer is drawn again only where its steps changed over at most this
// share of the frame. Something big that changes in it (the burst coming to
// rest for a frame and the layer growing over it) is better left out of it:
// given back, the layer is made again without it in the next whole frame,
// instead of the layer being drawn again and copied on every frame it moves.
constexpr double kMostRepairedShare = 0.25;

bool isAdditiveDraw(const RenderStep& step) {
    return step.type == RenderStep::Type::Draw && step.blend == BlendMode::Additive;
}

// Overlapping rectangles joined until none overlap, so that compositing
// them touches every pixel once.
void joinOverlapping(std::vector<PixelRect>& rects) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i) {
            for (size_t j = i + 1; j < rects.size() && !joined; ++j) {
                if (rects[i].overlaps(rects[j])) {
                    rects[i] = {std::min(rects[i].left, rects[j].left),
                                std::min(rects[i].bottom, rects[j].bottom),
                                std::max(rects[i].right, rects[j].right),
                                std::max(rects[i].top, rects[j].top)};
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    joined = true;
                }
            }
        }
    }
}

uint32_t submissionsIn(const RenderQueue& queue, size_t first, size_t end) {
    uint32_t submissions = 0;
    for (size_t i = first; i < end; ++i) {
        submissions += queue.getSteps()[i].submissions;
    }
    return submissions;
}

}  // namespace

// Where the frame is drawn whole (so a layer made now is paid back by the
// next whole frame already) and its first or last steps are those of the
// last frame, they go into a layer; a layer kept from before is used while
// its steps are still there (and made again in a whole frame where more
// steps next to it have come to rest), repaired in a whole frame where some
// of them changed but are by the same submitters in the same places, and
// given back once they are not.
void GLRenderer::planLayers(const RenderQueue& queue, const FrameDamage& damage) {
    layerUse_ = {};
    underEnd_ = 0;
    overBegin_ = queue.getSteps().size();
    planUnder(queue, damage);
    planOver(queue, damage);
}

// A kept layer whose steps are still drawn by the same submitters, only
// some of them looking different, is drawn again where those were and are
// (repaired) instead of being made anew, in a whole frame only: a partial
// frame draws those steps itself for less than a repair and its copy, and
// switching to the layer's target costs the driver another scene.
void GLRenderer::planUnder(const RenderQueue& queue, const FrameDamage& damage) {
    const uint32_t lead = damage.getStillLead();
    if (under_.submissions > 0) {
        const bool fits = under_.target.width() == pixelsWide_ &&
                          under_.target.height() == pixelsHigh_ && under_.background == frameClear_;
        const bool still = lead >= under_.submissions;
        const bool repair =
            fits && !still && damage.isWholeFrame() &&
            damage.getRunChanges(under_.submissions, false, layerChanges_);
        const size_t end = fits && (still || repair)
                               ? stillRunBoundary(queue, under_.submissions, true, false)
                               : kNoStep;
        const size_t longest = damage.isWholeFrame() && still && end != kNoStep
                                   ? stillRunBoundary(queue, lead, false, false)
                                   : end;
        if (end != kNoStep && submissionsIn(queue, 0, longest) == under_.submissions &&
            (!repair || repairLayer(under_, queue, 0, end))) {
            underEnd_ = end;
            layerUse_.underSteps = uint32_t(end);
            layerUse_.underRepaired = repair;
            return;
        }
        if (end == kNoStep || repair) {
            releaseLayer(under_);
        }
    }
    if (!damage.isWholeFrame() || lead == 0) {
        return;
    }
    const size_t end = stillRunBoundary(queue, lead, false, false);
    if (end != kNoStep && drawLayer(under_, queue, 0, end, frameClear_)) {
        underEnd_ = end;
        layerUse_.underSteps = uint32_t(end);
        layerUse_.underMade = true;
    }
}

// The layer over the changes is drawn onto transparent black with the
// frame's own blending, which gathers premultiplied colour and coverage, and
// composited with (1, 1 - alpha): the same as drawing its steps in order,
// but for the 8-bit rounding of the layer's pixels. An additive step would
// add colour the frame clamps in between, so none may lie in it.
void GLRenderer::planOver(const RenderQueue& queue, const FrameDamage& damage) {
    const uint32_t tail = damage.getStillTail();
    const size_t steps = queue.getSteps().size();
    if (over_.submissions > 0) {
        const bool fits =
            over_.target.width() == pixelsWide_ && over_.target.height() == pixelsHigh_;
        const bool still = tail >= over_.submissions;
        const bool repair =
            fits && !still && damage.isWholeFrame() &&
            damage.getRunChanges(over_.submissions, true, layerChanges_);
        const size_t begin = fits && (still || repair)
                                 ? stillRunBoundary(queue, over_.submissions, true, true)
                                 : kNoStep;
        const size_t longest = damage.isWholeFrame() && still && begin != kNoStep
                                   ? stillRunBoundary(queue, tail, false, true)
                                   : begin;
        if (begin != kNoStep && submissionsIn(queue, longest, steps) == over_.submissions &&
            (!repair || repairLayer(over_, queue, begin, steps))) {
            if (repair) {
                measureOverLayer(queue);
            }
            overBegin_ = begin;
            layerUse_.overSteps = uint32_t(steps - begin);
            layerUse_.overRepaired = repair;
            return;
        }
        if (begin == kNoStep || repair) {
            releaseLayer(over_);
        }
    }
    if (!damage.isWholeFrame() || tail == 0) {
        return;
    }
    const size_t begin = stillRunBoundary(queue, tail, false, true);
    if (begin == kNoStep || !drawLayer(over_, queue, begin, steps, {0, 0, 0, 0})) {
        return;
    }
    measureOverLayer(queue);
    overBegin_ = begin;
    layerUse_.overSteps = uint32_t(steps - begin);
    layerUse_.overMade = true;
}

// Where the layer over has pixels: the bounds of each of its submissions
// (the last ones of the frame), not of its steps, which may join things far
// apart.
void GLRenderer::measureOverLayer(const RenderQueue& queue) {
    over_.shown.clear();
    const std::vector<RenderCommand>& commands = queue.getCommands();
    const std::vector<Quad>& quads = queue.getSubmittedQuads();
    const std::vector<uint32_t>& order = queue.getDrawOrder();
    uint32_t left = over_.submissions;
    for (size_t at = order.size(); at > 0 && left > 0; --at) {
        const RenderCommand& command = commands[order[at - 1]];
        if (command.type != RenderCommand::Type::Quads || command.quadCount == 0) {
            continue;
        }
        --left;
        const PixelRect pixels =
            toPixels(queue.isCulling() ? command.shownBounds
                                       : quadsBounds(&quads[command.firstQuad], command.quadCount));
        if (pixels.width() > 0 && pixels.height() > 0) {
            over_.shown.push_back(pixels);
        }
    }
    joinOverlapping(over_.shown);
}

// The step boundary with `submissions` quad submissions before it (from
// the end: after it), or, unless `exactly`, the one with the most up to that
// many; outside every clipping group, with at least one submission in the
// run, and from the end none additive and not into the steps taken from the
// layer under. kNoStep when there is none.
size_t GLRenderer::stillRunBoundary(const RenderQueue& queue, uint32_t submissions, bool exactly,
                                    bool fromEnd) const {
    const std::vector<RenderStep>& steps = queue.getSteps();
    const size_t most = fromEnd ? steps.size() - underEnd_ : steps.size();
    size_t found = kNoStep;
    uint32_t drawn = 0;
    int depth = 0;  // of clipping groups (negative inside, counted from the end)
    for (size_t taken = 0;; ++taken) {
        const size_t boundary = fromEnd ? steps.size() - taken : taken;
        if (depth == 0 && drawn > 0 && (drawn == submissions || !exactly)) {
            found = boundary;
            if (exactly) {
                return found;
            }
        }
        if (taken == most) {
            break;
        }
        const RenderStep& step = steps[fromEnd ? boundary - 1 : boundary];
        if (fromEnd && isAdditiveDraw(step)) {
            break;
        }
        drawn += step.type == RenderStep::Type::Draw ? step.submissions : 0;
        depth += step.type == RenderStep::Type::BeginStencil ? 1
                 : step.type == RenderStep::Type::EndClip    ? -1
                                                             : 0;
        if (drawn > submissions) {
            break;
        }
    }
    return exactly ? kNoStep : found;
}

// The steps [first, end) drawn whole onto `background` in the layer's own
// target; the frame's framebuffer is bound again after.
bool GLRenderer::drawLayer(Layer& layer, const RenderQueue& queue, size_t first, size_t end,
                           Color4B background) {
    const PixelRect whole{0, 0, pixelsWide_, pixelsHigh_};
    if (!drawIntoLayer(layer, queue, first, end, background, {whole}, false)) {
        return false;
    }
    layer.submissions = submissionsIn(queue, first, end);
    layer.background = background;
    return true;
}

// The kept layer's steps, now [first, end), drawn again where their changes
// (layerChanges_) lie; false where those cover too much of the frame.
bool GLRenderer::repairLayer(Layer& layer, const RenderQueue& queue, size_t first, size_t end) {
    std::vector<PixelRect>& parts = layerParts_;
    parts.clear();
    for (const Rect& rect : layerChanges_) {
        const PixelRect pixels = toPixels(rect);
        if (pixels.width() > 0 && pixels.height() > 0) {
            parts.push_back(pixels);
        }
    }
    joinOverlapping(parts);
    double area = 0;
    for (const PixelRect& part : parts) {
        area += double(part.width()) * double(part.height());
    }
    if (area > kMostRepairedShare * double(pixelsWide_) * double(pixelsHigh_)) {
        return false;
    }
    return parts.empty() || drawIntoLayer(layer, queue, first, end, layer.background, parts, true);
}

// Each part of the layer's target cleared to `background` and the steps
// drawn in it (all their quads, unless `inPart`: those that reach into it);
// the frame's framebuffer is bound again after.
bool GLRenderer::drawIntoLayer(Layer& layer, const RenderQueue& queue, size_t first, size_t end,
                               Color4B background, const std::vector<PixelRect>& parts,
                               bool inPart) {
    if (!layer.target.bind(pixelsWide_, pixelsHigh_)) {
        bindFrame(pixelsWide_, pixelsHigh_);
        return false;
    }
    const int frameLeft = frameLeft_;
    const int frameBottom = frameBottom_;
    frameLeft_ = 0;
    frameBottom_ = 0;
    glViewport(0, 0, pixelsWide_, pixelsHigh_);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(float(background.r) / 255, float(background.g) / 255, float(background.b) / 255,
                 float(background.a) / 255);
    // One call per step: no sheet-by-sheet split is paid for here.
    spareCalls_ = 0;
    for (const PixelRect& part : parts) {
        scissorTo(part);
        glClear(GL_COLOR_BUFFER_BIT);
        drawSteps(queue, inPart ? &part : nullptr, first, end);
        glEnable(GL_SCISSOR_TEST);
    }
    const Color4B clear = frameClear_;
    glClearColor(float(clear.r) / 255, float(clear.g) / 255, float(clear.b) / 255,
                 float(clear.a) / 255);
    frameLeft_ = frameLeft;
    frameBottom_ = frameBottom;
    bindFrame(pixelsWide_, pixelsHigh_);
    glViewport(frameLeft_, frameBottom_, pixelsWide_, pixelsHigh_);
    return true;
}

// One pass (the whole frame without one): the layer under copied in, or the
// background cleared; the steps between the layers; the layer over. Under an
// opaque quad that hides part of a pass, the copy or clear and the steps
// before the quad's are drawn only where it leaves the pass showing.
void GLRenderer::drawPass(const RenderQueue& queue, const PixelRect* pass, bool firstPass) {
    std::optional<PassCover> cover;
    if (pass != nullptr && cullsHiddenQuads_) {
        cover =
            findPassCover(queue, quadPixels_.data(), underEnd_, overBegin_, *pass, pixelsPerPoint_);
    }
    const PixelRect* under = cover.has_value() ? &cover->under : pass;
    const size_t coverStep = cover.has_value() ? cover->step : overBegin_;
    if (under == nullptr || (under->width() > 0 && under->height() > 0)) {
        if (cover.has_value()) {
            scissorTo(*under);
        }
        if (underEnd_ > 0) {
            copyLayerUnder(under, firstPass);
        } else {
            glClear(GL_COLOR_BUFFER_BIT);
        }
        drawSteps(queue, under, underEnd_, coverStep);
    }
    if (cover.has_value()) {
        scissorTo(*pass);
        drawSteps(queue, pass, coverStep, overBegin_);
    }
    if (overBegin_ < queue.getSteps().size()) {
        compositeOver();
    }
}

// The layer under 1 : 1 into the pass, so that every pixel is the layer's
// byte for byte: by the driver's blit where the frame is kept offscreen (in
// a target of the layer's own format, so a memory copy) and nothing was
// drawn into it yet this frame (a blit after draws makes the driver finish
// them first); else drawn, blending off and its texture sampled nearest (a
// window's back buffer may have another format, which a blit would draw
// anyway).
void GLRenderer::copyLayerUnder(const PixelRect* pass, bool firstPass) {
    if (blit_.exists() && blitsAllowed_ && !windowArea_.has_value() && firstPass) {
        blit_.copy(under_.target.framebuffer(), target_.framebuffer(),
                   pass != nullptr ? *pass : PixelRect{0, 0, pixelsWide_, pixelsHigh_});
        glEnable(GL_SCISSOR_TEST);
        layerUse_.underBlitted = true;
        return;
    }
    const Color4B white{255, 255, 255, 255};
    layerQuads_.resize(1);
    layerQuads_[0].bottomLeft = {{-1, -1}, {0, 0}, white};
    layerQuads_[0].bottomRight = {{1, -1}, {1, 0}, white};
    layerQuads_[0].topLeft = {{-1, 1}, {0, 1}, white};
    layerQuads_[0].topRight = {{1, 1}, {1, 1}, white};
    glDisable(GL_BLEND);
    drawLayerQuads(under_.target);
    glEnable(GL_BLEND);
}

// The layer over, premultiplied, onto the frame where its steps have pixels.
void GLRenderer::compositeOver() {
    const Color4B white{255, 255, 255, 255};
    const float wide = float(pixelsWide_);
    const float high = float(pixelsHigh_);
    layerQuads_.clear();
    for (const PixelRect& rect : over_.shown) {
        const float left = float(rect.left) / wide;
        const float right = float(rect.right) / wide;
        const float bottom = float(rect.bottom) / high;
        const float top = float(rect.top) / high;
        Quad quad;
        quad.bottomLeft = {{2 * left - 1, 2 * bottom - 1}, {left, bottom}, white};
        quad.bottomRight = {{2 * right - 1, 2 * bottom - 1}, {right, bottom}, white};
        quad.topLeft = {{2 * left - 1, 2 * top - 1}, {left, top}, white};
        quad.topRight = {{2 * right - 1, 2 * top - 1}, {right, top}, white};
        layerQuads_.push_back(quad);
    }
    if (layerQuads_.empty()) {
        return;
    }
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawLayerQuads(over_.target);
    // The steps' own blending again, whichever was set.
    const BlendMode current = blend_;
    blend_ = current == BlendMode::Normal ? BlendMode::Additive : BlendMode::Normal;
    setBlend(current);
}

// layerQuads_ (in the frame's -1..1, no design transform) sampling the layer.
void GLRenderer::drawLayerQuads(const GLFrameTarget& layer) {
    useProgram(plain_.textured, {1, 1, 0, 0});
    bindTexture(0, layer.colorTexture());
    glBindBuffer(GL_ARRAY_BUFFER, layerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(layerQuads_.size() * sizeof(Quad)), layerQuads_.data(),
                 GL_STREAM_DRAW);
    GLProgram::pointQuadAttributesAt(0);
    quadsPointed_ = false;
    glDrawElements(GL_TRIANGLES, GLsizei(layerQuads_.size() * 6), GL_UNSIGNED_SHORT, nullptr);
    ++issuedDrawCalls_;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

void GLRenderer::releaseLayer(Layer& layer) {
    layer.target.release();
    layer.submissions = 0;
    layer.shown.clear();
}

void GLRenderer::releaseLayers() {
    releaseLayer(under_);
    releaseLayer(over_);
}

}  // namespace engine
