#include "engine/backend/sdl/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/backend/sdl/GLReadPixels.h"
#include "engine/render/Image.h"
#include "engine/render/QuadGeometry.h"

namespace engine {

namespace {

// The vertex layout the shaders' attributes are pointed at.
static_assert(sizeof(Vertex) == 20);
static_assert(offsetof(Vertex, texCoords) == 8);
static_assert(offsetof(Vertex, color) == 16);
static_assert(sizeof(Quad) == 4 * sizeof(Vertex));

constexpr uint32_t kStencilBits = 8;
constexpr float kKeepEveryFragment = -1;
// A unit whose binding is not known (another part of the program may have bound it).
constexpr GLuint kUnknownBinding = ~GLuint(0);

GLint glFilter(TextureFilter filter) {
    return filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
}

GLint glWrap(TextureWrap wrap) {
    return wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

void setParameters(const TexParams& params) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap(params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap(params.wrapT));
}

// The bound framebuffer (of this size) cleared everywhere but `frame`.
void clearBeside(const PixelRect& frame, int windowPixelsWide, int windowPixelsHigh) {
    const PixelRect beside[] = {
        {0, 0, frame.left, windowPixelsHigh},
        {frame.right, 0, windowPixelsWide, windowPixelsHigh},
        {frame.left, 0, frame.right, frame.bottom},
        {frame.left, frame.top, frame.right, windowPixelsHigh},
    };
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& part : beside) {
        if (part.width() > 0 && part.height() > 0) {
            glScissor(part.left, part.bottom, part.width(), part.height());
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

std::unique_ptr<GLRenderer> GLRenderer::create(std::string& error) {
    std::unique_ptr<GLRenderer> renderer(new GLRenderer());
    if (!renderer->init(error)) {
        return nullptr;
    }
    return renderer;
}

bool GLRenderer::init(std::string& error) {
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // Made with the window's framebuffer bound.
    glGetIntegerv(GL_STENCIL_BITS, &windowStencilBits_);
    maxStepTextures_ = uint32_t(std::clamp<GLint>(units, 1, GLint(kMaxStepTextures)));
    if (!buildPrograms(plain_, error)) {
        return false;
    }
    // Built when a stencil first needs one: most screens never do, and
    // start-up need not wait for them.
    alphaTested_.solid.samplers = 0;
    alphaTested_.textured.samplers = 1;
    for (const ProgramState& program : plain_.slotted) {
        alphaTested_.slotted.emplace_back().samplers = program.samplers;
    }
    makeWhiteTexture();
    blit_ = GLBlit::lookUp();
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenBuffers(1, &slotBuffer_);
    glGenBuffers(1, &layerBuffer_);
    std::vector<GLushort> indices;
    indices.reserve(size_t(kMaxQuadsPerCall) * 6);
    for (uint32_t quad = 0; quad < kMaxQuadsPerCall; ++quad) {
        const auto first = GLushort(quad * 4);
        for (const GLushort corner : {0, 1, 2, 1, 3, 2}) {
            indices.push_back(GLushort(first + corner));
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    return true;
}

// One for every count of sheets: a software rasterizer (llvmpipe) reads
// every sampler of the ladder for every fragment, so a program with more
// samplers than the step has costs that much more (render_bench).
bool GLRenderer::buildPrograms(ProgramSet& set, std::string& error) {
    if (!buildProgram(set.solid, 0, false, error) || !buildProgram(set.textured, 1, false, error)) {
        return false;
    }
    for (uint32_t samplers = 2; samplers <= maxStepTextures_; ++samplers) {
        if (!buildProgram(set.slotted.emplace_back(), samplers, false, error)) {
            return false;
        }
    }
    return true;
}

bool GLRenderer::buildProgram(ProgramState& state, uint32_t samplers, bool alphaTested,
                              std::string& error) {
    const char* vertex = samplers > 1 ? kSlottedQuadVertexShader : kQuadVertexShader;
    if (!state.program.build(vertex, quadFragmentShader(samplers, alphaTested).c_str(), error)) {
        return false;
    }
    state.samplers = samplers;
    state.transform = state.program.uniform("u_transform");
    state.alphaThreshold = state.program.uniform("u_alphaThreshold");
    glUseProgram(state.program.id());
    if (state.alphaThreshold >= 0) {
        glUniform1f(state.alphaThreshold, kKeepEveryFragment);
    }
    state.currentThreshold = kKeepEveryFragment;
    if (samplers == 1) {
        glUniform1i(state.program.uniform("u_texture"), 0);
    }
    for (uint32_t unit = 0; samplers > 1 && unit < samplers; ++unit) {
        const std::string name = "u_texture" + std::to_string(unit);
        glUniform1i(state.program.uniform(name.c_str()), GLint(unit));
    }
    return true;
}

void GLRenderer::makeWhiteTexture() {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Nearest: every sample is exactly white, so colour × texel is the colour.
    setParameters({TextureFilter::Nearest, TextureFilter::Nearest});
    boundTextures_[0] = whiteTexture_;
}

GLRenderer::~GLRenderer() {
    for (const GLuint texture : liveTextures_) {
        glDeleteTextures(1, &texture);
    }
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &slotBuffer_);
    glDeleteBuffers(1, &layerBuffer_);
}

// --- textures ---------------------------------------------------------------------

uint64_t GLRenderer::uploadTexture(const Image& image, const TexParams& params) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.getWidth(), image.getHeight(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.getData());
    setParameters(params);
    liveTextures_.insert(texture);
    boundTextures_[0] = texture;
    return texture;
}

// Same size: only the rows that changed go up, whole rows so that no row
// length setting is needed (ES 2 has none).
uint64_t GLRenderer::reuploadTexture(uint64_t handle, const Image& image, bool sizeChanged,
                                     const Rect& changed, const TexParams& params) {
    if (handle == 0) {
        return uploadTexture(image, params);
    }
    const auto texture = GLuint(handle);
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTextures_[0] = texture;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int height = image.getHeight();
    int top = std::clamp(int(std::floor(changed.getMinY())), 0, height);
    int bottom = std::clamp(int(std::ceil(changed.getMaxY())), 0, height);
    if (sizeChanged || bottom <= top) {
        top = 0;
        bottom = height;
    }
    if (sizeChanged) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.getWidth(), height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.getData());
    } else {
        const size_t rowBytes = size_t(image.getWidth()) * 4;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, image.getWidth(), bottom - top, GL_RGBA,
                        GL_UNSIGNED_BYTE, image.getData() + rowBytes * size_t(top));
    }
    return handle;
}

void GLRenderer::releaseTexture(uint64_t handle) {
    const auto texture = GLuint(handle);
    if (liveTextures_.erase(texture) != 0) {
        glDeleteTextures(1, &texture);
        for (GLuint& bound : boundTextures_) {
            if (bound == texture) {
                bound = 0;
            }
        }
    }
}

void GLRenderer::uploadTexParameters(uint64_t handle, const TexParams& params) {
    if (handle == 0) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(handle));
    boundTextures_[0] = GLuint(handle);
    setParameters(params);
}

// --- frames -----------------------------------------------------------------------

bool GLRenderer::keepsLastFrame() {
    const Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    return hasFrame_ && pixelsWide_ == int(std::lround(frame.width)) &&
           pixelsHigh_ == int(std::lround(frame.height));
}

bool GLRenderer::placeFrames(std::optional<Rect> windowArea) {
    std::optional<PixelRect> place;
    if (windowArea.has_value() && windowStencilBits_ >= GLint(kStencilBits)) {
        place = PixelRect{
            int(std::lround(windowArea->getMinX())), int(std::lround(windowArea->getMinY())),
            int(std::lround(windowArea->getMaxX())), int(std::lround(windowArea->getMaxY()))};
    }
    if (place == windowArea_) {
        return false;
    }
    windowArea_ = place;
    frameLeft_ = place.has_value() ? place->left : 0;
    frameBottom_ = place.has_value() ? place->bottom : 0;
    if (place.has_value()) {
        target_.release();
    }
    forgetFrame();
    return true;
}

void GLRenderer::forgetFrame() {
    hasFrame_ = false;
    releaseLayers();
    unshown_.clear();
    unshownAll_ = true;
}

bool GLRenderer::bindFrame(int pixelsWide, int pixelsHigh) {
    if (!windowArea_.has_value()) {
        return target_.bind(pixelsWide, pixelsHigh);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixelsWide > 0 && pixelsHigh > 0;
}

// A pass of the frame, where the frame lies in the framebuffer.
void GLRenderer::scissorTo(const PixelRect& pass) const {
    glScissor(frameLeft_ + pass.left, frameBottom_ + pass.bottom, pass.width(), pass.height());
}

// Only the damage is redrawn, each rectangle in a pass of its own (passes
// joined where they would cost more calls than the whole frame): scissored
// to it, cleared (to the frame's backdrop, where its first draw is one; or
// the kept layer of the still steps under the changes copied in), and every
// other step that reaches into it drawn again; the rest of the kept frame
// stays as it was. A whole frame is one pass of all of it
// (a frame in the window must not spill beside its area). Only colour is
// cleared: the depth buffer is never used, and each clipping group clears
// its own stencil bit where it begins.
void GLRenderer::drawFrame(const RenderQueue& queue) {
    const View* view = Director::getInstance()->getOpenGLView();
    const Size frame = view->getFrameSize();
    const int pixelsWide = int(std::lround(frame.width));
    const int pixelsHigh = int(std::lround(frame.height));
    issuedDrawCalls_ = 0;
    issuedQuads_ = 0;
    stencilClearedPixels_ = 0;
    currentFrameStats().issuedDrawCalls = 0;
    const FrameDamage& damage = getDamage();
    if (damage.getRects().empty()) {
        return;
    }
    if (!bindFrame(pixelsWide, pixelsHigh)) {
        hasFrame_ = false;
        return;
    }
    const Size design = view->getDesignResolutionSize();
    beginFrame(pixelsWide, pixelsHigh, design, queue.getBackdrop().value_or(getClearColor()));
    pixelsPerPoint_ = {float(pixelsWide) / design.width, float(pixelsHigh) / design.height};
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;

    const std::vector<Quad>& quads = queue.getQuads();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(Quad)), quads.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    uploadSlots(queue);

    measureSteps(queue);
    planLayers(queue, damage);
    glEnable(GL_SCISSOR_TEST);
    if (damage.isWholeFrame()) {
        scissorTo({0, 0, pixelsWide, pixelsHigh});
        drawPass(queue, nullptr, true);
    } else {
        planPasses(queue, damage);
        for (const PixelRect& pass : passes_) {
            scissorTo(pass);
            drawPass(queue, &pass, &pass == &passes_.front());
        }
    }
    glDisable(GL_SCISSOR_TEST);
    if (slotsBound_) {
        glDisableVertexAttribArray(GLProgram::kSlotLocation);
        slotsBound_ = false;
    }
    // Texture uploads and present() bind on unit 0.
    if (activeUnit_ != 0) {
        glActiveTexture(GL_TEXTURE0);
        activeUnit_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    hasFrame_ = true;
    currentFrameStats().issuedDrawCalls = issuedDrawCalls_;
    keepUnshownDamage(damage);
}

// Until the window gets them: each frame's passes, or everything once there
// are so many that one whole present is as cheap.
void GLRenderer::keepUnshownDamage(const FrameDamage& damage) {
    constexpr size_t kMostUnshownRects = 16;
    if (unshownAll_) {
        return;
    }
    if (damage.isWholeFrame() || unshown_.size() + damage.getRects().size() > kMostUnshownRects) {
        unshownAll_ = true;
        unshown_.clear();
        return;
    }
    for (const Rect& rect : damage.getRects()) {
        unshown_.push_back(toPixels(rect));
    }
}

// Each quad's slot, four times (once per vertex), into the slot buffer; only
// when some step samples more than one texture.
void GLRenderer::uploadSlots(const RenderQueue& queue) {
    const std::vector<RenderStep>& steps = queue.getSteps();
    const bool slotted = std::any_of(steps.begin(), steps.end(), [](const RenderStep& step) {
        return step.type == RenderStep::Type::Draw && step.textureCount > 1;
    });
    if (!slotted) {
        return;
    }
    const std::vector<uint8_t>& slots = queue.getQuadSlots();
    vertexSlots_.resize(slots.size() * 4);
    for (size_t quad = 0; quad < slots.size(); ++quad) {
        std::fill_n(vertexSlots_.begin() + std::ptrdiff_t(quad * 4), 4, slots[quad]);
    }
    glBindBuffer(GL_ARRAY_BUFFER, slotBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexSlots_.size()), vertexSlots_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(GLProgram::kSlotLocation);
    slotsBound_ = true;
}

namespace {

uint32_t callsOf(const RenderStep& step) {
    return (step.quadCount + GLRenderer::kMaxQuadsPerCall - 1) / GLRenderer::kMaxQuadsPerCall;
}

bool isEmpty(const PixelRect& rect) {
    return rect.width() <= 0 || rect.height() <= 0;
}

// Of two rectangles, the smallest that holds both (an empty one adds nothing).
PixelRect unionOf(const PixelRect& a, const PixelRect& b) {
    if (isEmpty(a) || isEmpty(b)) {
        return isEmpty(a) ? b : a;
    }
    return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
            std::max(a.top, b.top)};
}

PixelRect intersectionOf(const PixelRect& a, const PixelRect& b) {
    PixelRect cut{std::max(a.left, b.left), std::max(a.bottom, b.bottom),
                  std::min(a.right, b.right), std::min(a.top, b.top)};
    cut.right = std::max(cut.right, cut.left);
    cut.top = std::max(cut.top, cut.bottom);
    return cut;
}

int64_t areaOf(const PixelRect& rect) {
    return int64_t(rect.width()) * rect.height();
}

}  // namespace

// The steps [first, end) (which begin and end outside every clipping group),
// or (with a pass) what of those whose quads reach into it does; clip steps
// always, so that the stencil of each group is right inside the pass.
void GLRenderer::drawSteps(const RenderQueue& queue, const PixelRect* pass, size_t first,
                           size_t end) {
    const std::vector<RenderStep>& steps = queue.getSteps();
    passScissored_ = pass != nullptr;
    pass_ = pass != nullptr ? *pass : PixelRect{0, 0, pixelsWide_, pixelsHigh_};
    for (size_t i = first; i < end; ++i) {
        const RenderStep& step = steps[i];
        switch (step.type) {
            case RenderStep::Type::Draw:
                if (inScissoredStencil()) {
                    break;
                }
                if (pass == nullptr) {
                    drawQuads(step);
                } else if (stepPixels_[i].overlaps(*pass)) {
                    drawStepInPass(queue, step);
                }
                break;
            case RenderStep::Type::BeginStencil:
                if (pass != nullptr && !stepPixels_[i].overlaps(*pass)) {
                    // Nothing of the group draws into the pass: not even its stencil.
                    i = std::min(groupEnds_[i], end - 1);
                    break;
                }
                beginStencil(step, stepPixels_[i]);
                break;
            case RenderStep::Type::BeginContent:
                beginContent();
                break;
            case RenderStep::Type::EndClip:
                endClip();
                break;
        }
    }
    clipStack_.clear();
    applyClipState();
}

// One pass per damage rectangle, each drawing again every step that reaches
// into it. Where that would issue more calls than drawing the whole frame
// once, the two passes whose union adds the least area become one, until it
// no longer does: a pass clears and redraws all of its rectangle, so a
// larger one gives the same pixels at the cost of filling more of them.
void GLRenderer::planPasses(const RenderQueue& queue, const FrameDamage& damage) {
    const std::vector<RenderStep>& steps = queue.getSteps();
    passes_.clear();
    for (const Rect& rect : damage.getRects()) {
        passes_.push_back(toPixels(rect));
    }
    uint32_t wholeFrameCalls = 0;
    for (const RenderStep& step : steps) {
        wholeFrameCalls += step.type == RenderStep::Type::Draw ? callsOf(step) : 0;
    }
    const auto callsOfPasses = [&] {
        uint32_t calls = 0;
        for (const PixelRect& pass : passes_) {
            for (size_t i = 0; i < steps.size(); ++i) {
                const bool drawn =
                    steps[i].type == RenderStep::Type::Draw && stepPixels_[i].overlaps(pass);
                calls += drawn ? callsOf(steps[i]) : 0;
            }
        }
        return calls;
    };
    uint32_t passCalls = callsOfPasses();
    while (passes_.size() > 1 && passCalls > wholeFrameCalls) {
        size_t bestI = 0;
        size_t bestJ = 1;
        int64_t bestGrowth = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i < passes_.size(); ++i) {
            for (size_t j = i + 1; j < passes_.size(); ++j) {
                const int64_t growth = areaOf(unionOf(passes_[i], passes_[j])) -
                                       areaOf(passes_[i]) - areaOf(passes_[j]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        passes_[bestI] = unionOf(passes_[bestI], passes_[bestJ]);
        passes_.erase(passes_.begin() + std::ptrdiff_t(bestJ));
        passCalls = callsOfPasses();
    }
    spareCalls_ = wholeFrameCalls > passCalls ? wholeFrameCalls - passCalls : 0;
}

// The step's quads that reach into the pass. From several sheets, they go
// in one call per run of one sheet, with one-sheet programs (a solid run
// with the solid one), where the calls that adds are spare; else in one call
// of the step's program from the first to the last. Quads between that do not
// reach the pass draw no pixel in it, so any program may draw them.
void GLRenderer::drawStepInPass(const RenderQueue& queue, const RenderStep& step) {
    const uint8_t* slots = step.textureCount > 1 ? &queue.getQuadSlots()[step.firstQuad] : nullptr;
    findPassRuns(&quadPixels_[step.firstQuad], slots, step.quadCount, pass_, passRuns_);
    if (passRuns_.empty()) {
        return;
    }
    RenderStep part = step;
    if (slots != nullptr) {
        uint32_t runCalls = 0;
        for (const PassRun& run : passRuns_) {
            part.quadCount = run.count;
            runCalls += callsOf(part);
        }
        const uint32_t stepCalls = callsOf(step);
        if (runCalls <= stepCalls + spareCalls_) {
            spareCalls_ -= runCalls > stepCalls ? runCalls - stepCalls : 0;
            part.textureCount = 1;
            for (const PassRun& run : passRuns_) {
                part.textures[0] = step.textures[run.slot];
                part.firstQuad = step.firstQuad + run.first;
                part.quadCount = run.count;
                drawQuads(part);
            }
            return;
        }
    }
    part.firstQuad = step.firstQuad + passRuns_.front().first;
    part.quadCount = passRuns_.back().first + passRuns_.back().count - passRuns_.front().first;
    drawQuads(part);
}

// The pixels each draw step, and each quad, can touch; and each clipping
// group (at its BeginStencil) all of its draws together, with where it ends.
void GLRenderer::measureSteps(const RenderQueue& queue) {
    const std::vector<Quad>& quads = queue.getQuads();
    const std::vector<RenderStep>& steps = queue.getSteps();
    quadPixels_.resize(quads.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        quadPixels_[i] = toPixels(quadsBounds(&quads[i], 1));
    }
    stepPixels_.resize(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        const RenderStep& step = steps[i];
        if (step.type != RenderStep::Type::Draw || step.quadCount == 0) {
            stepPixels_[i] = {};
            continue;
        }
        stepPixels_[i] = toPixels(quadsBounds(&quads[step.firstQuad], step.quadCount));
    }
    groupEnds_.assign(steps.size(), steps.size());
    openGroups_.clear();
    for (size_t i = 0; i < steps.size(); ++i) {
        switch (steps[i].type) {
            case RenderStep::Type::BeginStencil:
                openGroups_.push_back(i);
                break;
            case RenderStep::Type::EndClip:
                if (!openGroups_.empty()) {
                    const size_t begin = openGroups_.back();
                    openGroups_.pop_back();
                    groupEnds_[begin] = i;
                    if (!openGroups_.empty()) {
                        stepPixels_[openGroups_.back()] =
                            unionOf(stepPixels_[openGroups_.back()], stepPixels_[begin]);
                    }
                }
                break;
            case RenderStep::Type::Draw:
                if (!openGroups_.empty()) {
                    stepPixels_[openGroups_.back()] =
                        unionOf(stepPixels_[openGroups_.back()], stepPixels_[i]);
                }
                break;
            case RenderStep::Type::BeginContent:
                break;
        }
    }
}

// Design points to the pixels they may touch, one pixel of margin around
// (rounding), inside the target.
PixelRect GLRenderer::toPixels(const Rect& rect) const {
    // Clamped in floating point first: bounds may be huge (or not a number,
    // which fmax and fmin drop in favour of the edge).
    const auto clamped = [](float pixel, int limit) {
        return std::fmin(std::fmax(pixel, -1.0f), float(limit + 1));
    };
    const Vec2 scale = pixelsPerPoint_;
    PixelRect pixels;
    pixels.left = std::max(0, int(std::floor(clamped(rect.getMinX() * scale.x, pixelsWide_))) - 1);
    pixels.bottom =
        std::max(0, int(std::floor(clamped(rect.getMinY() * scale.y, pixelsHigh_))) - 1);
    pixels.right =
        std::min(pixelsWide_, int(std::ceil(clamped(rect.getMaxX() * scale.x, pixelsWide_))) + 1);
    pixels.top =
        std::min(pixelsHigh_, int(std::ceil(clamped(rect.getMaxY() * scale.y, pixelsHigh_))) + 1);
    pixels.right = std::max(pixels.right, pixels.left);
    pixels.top = std::max(pixels.top, pixels.bottom);
    return pixels;
}

void GLRenderer::beginFrame(int pixelsWide, int pixelsHigh, Size designSize, Color4B clear) {
    glViewport(frameLeft_, frameBottom_, pixelsWide, pixelsHigh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    frameClear_ = clear;
    glClearColor(float(clear.r) / 255, float(clear.g) / 255, float(clear.b) / 255,
                 float(clear.a) / 255);

    transform_[0] = 2 / designSize.width;
    transform_[1] = 2 / designSize.height;
    transform_[2] = -1;
    transform_[3] = -1;
    // Each program keeps its uniforms; the one in use may have changed since,
    // and so may the vertex attributes' buffers (the sides' ground, present()).
    currentProgram_ = nullptr;
    quadsPointed_ = false;
    glActiveTexture(GL_TEXTURE0);
    activeUnit_ = 0;
    boundTextures_.fill(kUnknownBinding);
    glEnable(GL_BLEND);
    blend_ = BlendMode::Additive;
    setBlend(BlendMode::Normal);
    stencilThreshold_ = kKeepEveryFragment;
    for (const GLuint location :
         {GLProgram::kPositionLocation, GLProgram::kTexCoordLocation, GLProgram::kColorLocation}) {
        glEnableVertexAttribArray(location);
    }
}

void GLRenderer::drawQuads(const RenderStep& step) {
    ProgramState& program = programFor(step);
    useProgram(program);
    setAlphaThreshold(stencilThreshold_);
    for (uint32_t slot = 0; slot < step.textureCount && program.samplers > 0; ++slot) {
        const Texture2D* texture = step.textures[slot];
        bindTexture(slot, texture != nullptr ? GLuint(texture->getBackendHandle()) : whiteTexture_);
    }
    setBlend(step.blend);
    for (uint32_t done = 0; done < step.quadCount;) {
        const uint32_t count = std::min(kMaxQuadsPerCall, step.quadCount - done);
        const uint32_t first = step.firstQuad + done;
        pointAttributesFor(first, count, program.samplers > 1);
        const size_t firstIndex = size_t(first - attributesFirst_) * 6;
        glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(  // NOLINT: a GL buffer offset
                           firstIndex * sizeof(GLushort)));
        ++issuedDrawCalls_;
        issuedQuads_ += count;
        done += count;
    }
}

// The vertex attributes point at the frame's quads from attributesFirst_ on
// for as long as the indices (16 bits, kMaxQuadsPerCall quads from there)
// reach the quads a call draws: calls then differ only in where their
// indices begin, and GL need not set up its vertex arrays again for each.
void GLRenderer::pointAttributesFor(uint32_t first, uint32_t count, bool slotted) {
    if (!quadsPointed_ || first < attributesFirst_ ||
        first + count > attributesFirst_ + kMaxQuadsPerCall) {
        attributesFirst_ = first;
        quadsPointed_ = true;
        slotsPointed_ = false;
        GLProgram::pointQuadAttributesAt(size_t(first) * sizeof(Quad));
    }
    if (slotted && !slotsPointed_) {
        glBindBuffer(GL_ARRAY_BUFFER, slotBuffer_);
        GLProgram::pointSlotAttributeAt(size_t(attributesFirst_) * 4);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        slotsPointed_ = true;
    }
}

// Solid, one sheet, or the several-sheet program with as many samplers as
// the step has textures (the queue never gives a step more than
// getMaxStepTextures()); alpha tested only for a stencil with a threshold.
GLRenderer::ProgramState& GLRenderer::programFor(const RenderStep& step) {
    const auto pick = [&step](ProgramSet& set) -> ProgramState& {
        if (step.textureCount <= 1) {
            return step.isSolid() ? set.solid : set.textured;
        }
        for (ProgramState& program : set.slotted) {
            if (program.samplers >= step.textureCount) {
                return program;
            }
        }
        return set.slotted.back();
    };
    if (stencilThreshold_ == kKeepEveryFragment) {
        return pick(plain_);
    }
    ProgramState& tested = pick(alphaTested_);
    if (tested.program.id() == 0 && !tested.failed) {
        buildAlphaTested(tested);
    }
    // Without it the stencil covers its quads whole, which beats no stencil.
    return tested.failed ? pick(plain_) : tested;
}

// Building it put it in use; the next draw uses its own.
void GLRenderer::buildAlphaTested(ProgramState& program) {
    std::string error;
    if (!buildProgram(program, program.samplers, true, error)) {
        program.failed = true;
        std::fprintf(stderr, "GL renderer: stencils draw without their alpha threshold: %s\n",
                     error.c_str());
    }
    currentProgram_ = nullptr;
}

void GLRenderer::useProgram(ProgramState& program) {
    useProgram(program, transform_);
}

void GLRenderer::useProgram(ProgramState& program, const Transform& transform) {
    if (currentProgram_ != &program) {
        glUseProgram(program.program.id());
        currentProgram_ = &program;
    }
    if (program.currentTransform != transform) {
        glUniform4fv(program.transform, 1, transform.data());
        program.currentTransform = transform;
    }
}

void GLRenderer::setAlphaThreshold(float threshold) {
    if (currentProgram_->alphaThreshold >= 0 && currentProgram_->currentThreshold != threshold) {
        glUniform1f(currentProgram_->alphaThreshold, threshold);
        currentProgram_->currentThreshold = threshold;
    }
}

void GLRenderer::bindTexture(uint32_t unit, GLuint name) {
    if (boundTextures_[unit] == name) {
        return;
    }
    if (activeUnit_ != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        activeUnit_ = unit;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    boundTextures_[unit] = name;
}

// Colour blends with straight alpha; the target's alpha gathers coverage so
// that a read-back frame is opaque where something opaque was drawn.
void GLRenderer::setBlend(BlendMode blend) {
    if (blend == blend_) {
        return;
    }
    blend_ = blend;
    if (blend == BlendMode::Additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// --- clipping ---------------------------------------------------------------------

// The group's stencil bit starts cleared (set, when inverted) everywhere;
// the stencil's draws then set (clear) it where they land. A rectangular
// stencil is a scissor rectangle instead, where that covers the very pixels
// the stencil's quad would.
void GLRenderer::beginStencil(const RenderStep& step, const PixelRect& reach) {
    ClipLevel level{step.depth, ClipPhase::Stencil, step.clip, false, {}};
    level.scissored = step.rectangular && scissorFor(step.rectangle, level.scissor);
    clipStack_.push_back(level);
    if (!level.scissored && step.depth <= kStencilBits) {
        glStencilMask(1u << (step.depth - 1));
        glClearStencil(step.clip.inverted ? 0xFF : 0);
        // In a pass, only where the group's draws reach: nothing else reads its bit.
        const PixelRect cleared = passScissored_ ? intersectionOf(pass_, reach) : pass_;
        if (passScissored_) {
            scissorTo(cleared);
        }
        glClear(GL_STENCIL_BUFFER_BIT);
        stencilClearedPixels_ += uint64_t(areaOf(cleared));
    }
    applyClipState();
}

void GLRenderer::beginContent() {
    if (!clipStack_.empty()) {
        clipStack_.back().phase = ClipPhase::Content;
    }
    applyClipState();
}

void GLRenderer::endClip() {
    if (!clipStack_.empty()) {
        clipStack_.pop_back();
    }
    applyClipState();
}

// The pixels whose centres lie inside `rect` (design points), which a
// rectangle's quad covers; false when an edge is so near a pixel centre
// that whether the quad covers that pixel is the rasterizer's tie rule. GL
// snaps vertices to at least 1/16 of a pixel (4 subpixel bits), so an edge
// at least that far from every centre falls on the same side of it.
bool GLRenderer::scissorFor(const Rect& rect, PixelRect& out) const {
    constexpr double kSnap = 1.0 / 16;
    bool clear = true;
    const auto firstCentreAbove = [&clear](double edge, int limit) {
        const double shifted = edge - 0.5;
        clear = clear && std::abs(shifted - std::round(shifted)) >= kSnap;
        return int(std::clamp(std::ceil(shifted), 0.0, double(limit)));
    };
    out.left = firstCentreAbove(double(rect.getMinX()) * pixelsPerPoint_.x, pixelsWide_);
    out.right = firstCentreAbove(double(rect.getMaxX()) * pixelsPerPoint_.x, pixelsWide_);
    out.bottom = firstCentreAbove(double(rect.getMinY()) * pixelsPerPoint_.y, pixelsHigh_);
    out.top = firstCentreAbove(double(rect.getMaxY()) * pixelsPerPoint_.y, pixelsHigh_);
    return clear;
}

// The stencil of a scissored group has nothing to draw.
bool GLRenderer::inScissoredStencil() const {
    return !clipStack_.empty() && clipStack_.back().scissored &&
           clipStack_.back().phase == ClipPhase::Stencil;
}

// The pass, cut to every open scissored group around what is drawn now (and
// the innermost one's own rectangle once its content draws).
void GLRenderer::applyScissor() {
    PixelRect scissor = pass_;
    bool cut = passScissored_;
    for (const ClipLevel& level : clipStack_) {
        if (level.scissored &&
            (&level != &clipStack_.back() || level.phase == ClipPhase::Content)) {
            scissor.left = std::max(scissor.left, level.scissor.left);
            scissor.bottom = std::max(scissor.bottom, level.scissor.bottom);
            scissor.right = std::max(scissor.left, std::min(scissor.right, level.scissor.right));
            scissor.top = std::max(scissor.bottom, std::min(scissor.top, level.scissor.top));
            cut = true;
        }
    }
    if (!cut) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    scissorTo(scissor);
}

// Stencil bits tested by the content of the innermost group: those of every
// open group that clips through the stencil.
GLuint GLRenderer::stencilLevelBits() const {
    GLuint bits = 0;
    for (const ClipLevel& level : clipStack_) {
        if (!level.scissored && level.depth <= kStencilBits) {
            bits |= 1u << (level.depth - 1);
        }
    }
    return bits;
}

// GL state for the innermost open group: its stencil being written, or its
// content being drawn where every enclosing level's bit is set (and inside
// every scissored group's rectangle).
void GLRenderer::applyClipState() {
    applyScissor();
    const GLuint contentBits = stencilLevelBits();
    if (clipStack_.empty() || (contentBits == 0 && clipStack_.back().phase == ClipPhase::Content)) {
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        stencilThreshold_ = kKeepEveryFragment;
        return;
    }
    const ClipLevel& level = clipStack_.back();
    glEnable(GL_STENCIL_TEST);
    if (level.phase == ClipPhase::Stencil && level.scissored) {
        return;  // nothing is drawn until its content begins
    }
    if (level.phase == ClipPhase::Stencil) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        if (level.depth <= kStencilBits) {
            const GLuint bit = 1u << (level.depth - 1);
            glStencilMask(bit);
            glStencilFunc(GL_ALWAYS, GLint(level.clip.inverted ? 0 : bit), bit);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        } else {
            glStencilMask(0);
            glStencilFunc(GL_ALWAYS, 0, 0);
        }
        stencilThreshold_ =
            level.clip.alphaThreshold < 1 ? level.clip.alphaThreshold : kKeepEveryFragment;
        return;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, GLint(contentBits), contentBits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    stencilThreshold_ = kKeepEveryFragment;
}

// --- showing and reading the frame ----------------------------------------------------

void GLRenderer::present(int windowPixelsWide, int windowPixelsHigh, const Rect& area,
                         GLFrameTarget* picture) {
    if (picture != nullptr) {
        picture->bind(windowPixelsWide, windowPixelsHigh);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, windowPixelsWide, windowPixelsHigh);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    const bool inWindow = windowArea_.has_value();
    if (inWindow && picture == nullptr && hasFrame_) {
        // The frame is there already.
        clearBeside(*windowArea_, windowPixelsWide, windowPixelsHigh);
    } else {
        glClear(GL_COLOR_BUFFER_BIT);
        if (hasFrame_ && inWindow) {
            copyWindowFrameInto(*picture);
        } else if (hasFrame_) {
            drawTargetInto(area);
        }
    }
    if (picture == nullptr) {
        unshown_.clear();
        unshownAll_ = false;
    }
}

bool GLRenderer::takeWindowRegions(std::vector<PixelRect>& regions) {
    regions.clear();
    if (!windowArea_.has_value() || !hasFrame_) {
        return false;
    }
    if (unshownAll_) {
        regions.push_back({0, 0, pixelsWide_, pixelsHigh_});
    } else {
        regions = unshown_;
    }
    for (PixelRect& region : regions) {
        region = {frameLeft_ + region.left, frameBottom_ + region.bottom, frameLeft_ + region.right,
                  frameBottom_ + region.top};
    }
    unshown_.clear();
    unshownAll_ = false;
    return true;
}

// The target, 1 : 1 into `area` of the bound framebuffer, in one draw; the
// target's texture has row 0 at the bottom.
void GLRenderer::drawTargetInto(const Rect& area) {
    glViewport(GLint(area.getMinX()), GLint(area.getMinY()), GLsizei(area.size.width),
               GLsizei(area.size.height));
    glDisable(GL_BLEND);
    const Color4B white{255, 255, 255, 255};
    Quad quad;
    quad.bottomLeft = {{-1, -1}, {0, 0}, white};
    quad.bottomRight = {{1, -1}, {1, 0}, white};
    quad.topLeft = {{-1, 1}, {0, 1}, white};
    quad.topRight = {{1, 1}, {1, 1}, white};
    // GL's program may be another's by now (the sides' ground).
    currentProgram_ = nullptr;
    useProgram(plain_.textured, {1, 1, 0, 0});
    glBindTexture(GL_TEXTURE_2D, target_.colorTexture());
    boundTextures_[0] = target_.colorTexture();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(Quad)), &quad, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    GLProgram::pointQuadAttributesAt(0);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
}

// The frame, from where it is kept in the window's back buffer, into the
// same place of the picture; leaves the picture bound.
void GLRenderer::copyWindowFrameInto(GLFrameTarget& picture) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (activeUnit_ != 0) {
        glActiveTexture(GL_TEXTURE0);
        activeUnit_ = 0;
    }
    glBindTexture(GL_TEXTURE_2D, picture.colorTexture());
    // The picture's texture dies with it.
    boundTextures_[0] = kUnknownBinding;
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, frameLeft_, frameBottom_, frameLeft_, frameBottom_,
                        pixelsWide_, pixelsHigh_);
    picture.bind(picture.width(), picture.height());
}

bool GLRenderer::readPixels(Image& out) const {
    if (!hasFrame_) {
        return false;
    }
    if (!windowArea_.has_value()) {
        return target_.readPixels(out);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return readBoundPixels(
        {frameLeft_, frameBottom_, frameLeft_ + pixelsWide_, frameBottom_ + pixelsHigh_}, out);
}

}  // namespace engine
