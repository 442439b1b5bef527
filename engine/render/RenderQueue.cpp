#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/render/QuadGeometry.h"

namespace engine {

void RenderQueue::clear() {
    commands_.clear();
    quads_.clear();
    openClips_.clear();
    globalZ_ = 0;
    hasGlobalZ_ = false;
    drawOrder_.clear();
    sortedQuads_.clear();
    sorted_ = false;
    steps_.clear();
    backdrop_.reset();
    slots_.clear();
    stepClipStack_.clear();
    stats_ = {};
}

void RenderQueue::setMaxStepTextures(uint32_t count) {
    maxStepTextures_ = std::clamp(count, 1u, kMaxStepTextures);
}

Quad* RenderQueue::addQuads(const Material& material, uint32_t count, const Node* node) {
    RenderCommand command;
    command.type = RenderCommand::Type::Quads;
    command.globalZ = globalZ_;
    command.material = material;
    command.firstQuad = uint32_t(quads_.size());
    command.quadCount = count;
    command.node = node;
    commands_.push_back(command);
    hasGlobalZ_ = hasGlobalZ_ || globalZ_ != 0;
    quads_.resize(quads_.size() + count);
    return quads_.data() + command.firstQuad;
}

void RenderQueue::addQuad(const Material& material, const Quad& quad, const Node* node) {
    *addQuads(material, 1, node) = quad;
}

void RenderQueue::beginClip(const ClipOptions& options, const Node* node) {
    RenderCommand command;
    command.type = RenderCommand::Type::BeginClip;
    command.globalZ = globalZ_;
    command.clip = options;
    command.node = node;
    openClips_.push_back(uint32_t(commands_.size()));
    commands_.push_back(command);
    hasGlobalZ_ = hasGlobalZ_ || globalZ_ != 0;
}

void RenderQueue::beginClipContent() {
    assert(!openClips_.empty());
    RenderCommand& begin = commands_[openClips_.back()];
    begin.matchingContent = uint32_t(commands_.size());
    RenderCommand command;
    command.type = RenderCommand::Type::BeginClipContent;
    command.globalZ = begin.globalZ;
    command.clip = begin.clip;
    command.node = begin.node;
    commands_.push_back(command);
}

void RenderQueue::endClip() {
    assert(!openClips_.empty());
    RenderCommand& begin = commands_[openClips_.back()];
    openClips_.pop_back();
    begin.matchingEnd = uint32_t(commands_.size());
    RenderCommand command;
    command.type = RenderCommand::Type::EndClip;
    command.globalZ = begin.globalZ;
    command.clip = begin.clip;
    command.node = begin.node;
    commands_.push_back(command);
}

void RenderQueue::finish() {
    assert(openClips_.empty());
    drawOrder_.clear();
    const auto count = uint32_t(commands_.size());
    if (hasGlobalZ_) {
        sortRange(0, count);
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            drawOrder_.push_back(i);
        }
    }
    sorted_ = false;
    for (uint32_t i = 0; i < count && !sorted_; ++i) {
        sorted_ = drawOrder_[i] != i;
    }
    // Culled commands leave gaps in the submitted quads; copying the rest
    // into drawing order lets the draws around a gap join one batch.
    if (culling_ && cull()) {
        sorted_ = true;
    }
    appendSteps();
}

namespace {

// Quads whose every corner has alpha 0 change no pixel: both blends weigh the
// source by its alpha, and so does the interpolated alpha inside the quad.
bool allClear(const Quad* quads, uint32_t count) {
    for (uint32_t q = 0; q < count; ++q) {
        const Quad& quad = quads[q];
        if ((quad.bottomLeft.color.a | quad.bottomRight.color.a | quad.topLeft.color.a |
             quad.topRight.color.a) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool RenderQueue::cull() {
    cullStack_.clear();
    Rect visible = cullRect_;
    bool none = false;
    size_t kept = 0;
    for (const uint32_t index : drawOrder_) {
        RenderCommand& command = commands_[index];
        switch (command.type) {
            case RenderCommand::Type::BeginClip:
                cullStack_.push_back({visible, none, {}, false, true, kept});
                break;
            case RenderCommand::Type::BeginClipContent: {
                CullLevel& level = cullStack_.back();
                level.inStencil = false;
                level.keptAtContent = kept + 1;
                if (!command.clip.inverted) {
                    const Size stencil = level.stencil.size;
                    none = none || !level.hasStencil || !(stencil.width * stencil.height > 0) ||
                           !visible.intersectsRect(level.stencil);
                    if (!none) {
                        visible = visible.intersectionWithRect(level.stencil);
                    }
                }
                break;
            }
            case RenderCommand::Type::EndClip: {
                const CullLevel level = cullStack_.back();
                visible = level.outer;
                none = level.outerNone;
                cullStack_.pop_back();
                if (kept == level.keptAtContent) {
                    kept = level.keptAtBegin;  // no content: the group draws nothing
                    continue;
                }
                break;
            }
            case RenderCommand::Type::Quads: {
                if (command.quadCount == 0) {
                    continue;
                }
                const Rect bounds =
                    quadsBounds(quads_.data() + command.firstQuad, command.quadCount);
                command.area = bounds.size.width * bounds.size.height;  // for batching
                const bool drawsPixels = coversAPixelCentre(bounds);
                const bool inStencil =
                    std::any_of(cullStack_.begin(), cullStack_.end(),
                                [](const CullLevel& level) { return level.inStencil; });
                if (!cullStack_.empty() && cullStack_.back().inStencil && drawsPixels) {
                    CullLevel& level = cullStack_.back();
                    level.stencil = level.hasStencil ? level.stencil.unionWithRect(bounds) : bounds;
                    level.hasStencil = true;
                }
                // A stencil's quads count whatever their colour.
                const bool clear =
                    !inStencil && allClear(quads_.data() + command.firstQuad, command.quadCount);
                if (none || !drawsPixels || clear || !visible.intersectsRect(bounds)) {
                    continue;
                }
                command.shownBounds = visible.intersectionWithRect(bounds);
                break;
            }
        }
        drawOrder_[kept++] = index;
    }
    const bool culled = kept != drawOrder_.size();
    drawOrder_.resize(kept);
    return culled;
}

// Whether some pixel centre lies inside the bounds, or within 1/16 pixel of
// them (GL snaps vertices to at least that): if none does, the quads draw
// nothing.
bool RenderQueue::coversAPixelCentre(const Rect& bounds) const {
    if (!(pixelsPerPoint_.x > 0 && pixelsPerPoint_.y > 0)) {
        return true;
    }
    constexpr double kSnap = 1.0 / 16;
    const auto holdsACentre = [](double low, double high) {
        const double firstCentre = std::ceil(low - kSnap - 0.5) + 0.5;
        return firstCentre <= high + kSnap;
    };
    return holdsACentre(double(bounds.getMinX()) * pixelsPerPoint_.x,
                        double(bounds.getMaxX()) * pixelsPerPoint_.x) &&
           holdsACentre(double(bounds.getMinY()) * pixelsPerPoint_.y,
                        double(bounds.getMaxY()) * pixelsPerPoint_.y);
}

namespace {

// Adds `value` to the ascending list unless it is there; false when it is full.
bool insertSortedValue(float* values, size_t& count, size_t capacity, float value) {
    size_t at = 0;
    while (at < count && values[at] < value) {
        ++at;
    }
    if (at < count && values[at] == value) {
        return true;
    }
    if (count == capacity) {
        return false;
    }
    for (size_t i = count; i > at; --i) {
        values[i] = values[i - 1];
    }
    values[at] = value;
    ++count;
    return true;
}

}  // namespace

// Sorts one nesting level: plain commands and whole clipping groups by global
// z (ties keep submission order), then each group's stencil and content alike.
// Frames use only a few distinct global z values, so the items are gathered
// value by value (stable, no comparisons between items); with many values
// they are sorted instead. The scratch list is used as a stack so that deep
// trees allocate nothing new.
void RenderQueue::sortRange(uint32_t begin, uint32_t end) {
    constexpr size_t kMaxGatheredValues = 8;
    float values[kMaxGatheredValues];
    size_t valueCount = 0;
    bool gather = true;
    const size_t base = sortScratch_.size();
    for (uint32_t i = begin; i < end;) {
        const RenderCommand& command = commands_[i];
        const uint32_t last =
            command.type == RenderCommand::Type::BeginClip ? command.matchingEnd : i;
        sortScratch_.push_back({command.globalZ, i, last});
        i = last + 1;
        if (gather) {
            gather = insertSortedValue(values, valueCount, kMaxGatheredValues, command.globalZ);
        }
    }
    const size_t itemCount = sortScratch_.size() - base;
    if (gather) {
        for (size_t v = 0; v < valueCount; ++v) {
            for (size_t k = 0; k < itemCount; ++k) {
                const SortItem item = sortScratch_[base + k];
                if (item.globalZ == values[v]) {
                    emitSorted(item);
                }
            }
        }
    } else {
        std::sort(sortScratch_.begin() + std::ptrdiff_t(base), sortScratch_.end(),
                  [](const SortItem& a, const SortItem& b) {
                      return a.globalZ != b.globalZ ? a.globalZ < b.globalZ : a.first < b.first;
                  });
        for (size_t k = 0; k < itemCount; ++k) {
            emitSorted(sortScratch_[base + k]);
        }
    }
    sortScratch_.resize(base);
}

// Items are taken by value: the recursion below grows the scratch list.
void RenderQueue::emitSorted(SortItem item) {
    drawOrder_.push_back(item.first);
    if (item.first != item.last) {
        const uint32_t content = commands_[item.first].matchingContent;
        sortRange(item.first + 1, content);
        drawOrder_.push_back(content);
        sortRange(content + 1, item.last);
        drawOrder_.push_back(item.last);
    }
}

void RenderQueue::appendSteps() {
    for (const float widening : {1.0f, 4.0f, 16.0f, std::numeric_limits<float>::infinity()}) {
        budgetWidening_ = widening;
        steps_.clear();
        slots_.clear();
        sortedQuads_.clear();
        stepClipStack_.clear();
        stats_.drawCalls = 0;
        stats_.quads = 0;
        appendStepsOnce();
        if (stats_.drawCalls <= kMostDrawCalls) {
            return;
        }
    }
}

void RenderQueue::appendStepsOnce() {
    uint32_t rectangularGroups = 0;
    size_t first = 0;
    backdrop_.reset();
    if (!drawOrder_.empty() && paintsTheWholeView(commands_[drawOrder_[0]])) {
        backdrop_ = quads_[commands_[drawOrder_[0]].firstQuad].bottomLeft.color;
        first = 1;
    }
    for (size_t at = first; at < drawOrder_.size(); ++at) {
        const RenderCommand& command = commands_[drawOrder_[at]];
        RenderStep step;
        step.clip = command.clip;
        switch (command.type) {
            case RenderCommand::Type::Quads:
                appendDraw(command);
                continue;
            case RenderCommand::Type::BeginClip:
                step.type = RenderStep::Type::BeginStencil;
                stepClipStack_.push_back(uint32_t(steps_.size()));
                break;
            case RenderCommand::Type::BeginClipContent:
                step.type = RenderStep::Type::BeginContent;
                step.matchingStep = stepClipStack_.back();
                break;
            case RenderCommand::Type::EndClip:
                step.type = RenderStep::Type::EndClip;
                step.matchingStep = stepClipStack_.back();
                stepClipStack_.pop_back();
                break;
        }
        step.depth = uint32_t(stepClipStack_.size()) +
                     (command.type == RenderCommand::Type::EndClip ? 1 : 0);
        steps_.push_back(step);
        if (step.type == RenderStep::Type::BeginStencil) {
            markRectangularStencil(at);
            // Its stencil's Draw step is not a call of its own.
            rectangularGroups += steps_.back().rectangular ? 1 : 0;
        }
    }
    stats_.drawCalls -= rectangularGroups;
    stats_.vertices = stats_.quads * 4;
    joinStepsOfTheSameTextures();
    countTheBackdrop();
}

// The backdrop is drawn with the first Draw step (by the clear before it),
// so that the steps' submissions still add up to the frame's.
void RenderQueue::countTheBackdrop() {
    if (!backdrop_) {
        return;
    }
    for (RenderStep& step : steps_) {
        if (step.type == RenderStep::Type::Draw) {
            ++step.submissions;
            return;
        }
    }
}

namespace {

// The slot of `texture` in the step's textures, or -1.
int slotOf(const RenderStep& step, const Texture2D* texture) {
    for (uint32_t i = 0; i < step.textureCount; ++i) {
        if (step.textures[i] == texture) {
            return int(i);
        }
    }
    return -1;
}

bool sameTextures(const RenderStep& a, const RenderStep& b) {
    if (a.textureCount != b.textureCount) {
        return false;
    }
    for (uint32_t i = 0; i < b.textureCount; ++i) {
        if (slotOf(a, b.textures[i]) < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The budget splits a run of draws where the step would cover too much, but
// the next step can come to sample the same textures again (rows of a list:
// their pictures and their labels): then the split saves no texture read,
// since both steps read every one of those textures for every fragment.
// Such neighbours become one step, which reads exactly what the two did.
void RenderQueue::joinStepsOfTheSameTextures() {
    stepIndex_.resize(steps_.size());
    size_t kept = 0;
    for (size_t i = 0; i < steps_.size(); ++i) {
        RenderStep& step = steps_[i];
        if (kept > 0 && step.type == RenderStep::Type::Draw) {
            RenderStep& last = steps_[kept - 1];
            if (last.type == RenderStep::Type::Draw && last.blend == step.blend &&
                last.firstQuad + last.quadCount == step.firstQuad && sameTextures(last, step)) {
                for (uint32_t q = step.firstQuad; q < step.firstQuad + step.quadCount; ++q) {
                    slots_[q] = uint8_t(slotOf(last, step.textures[slots_[q]]));
                }
                last.quadCount += step.quadCount;
                last.submissions += step.submissions;
                last.area += step.area;
                --stats_.drawCalls;
                stepIndex_[i] = uint32_t(kept - 1);
                continue;
            }
        }
        if (step.type == RenderStep::Type::BeginContent || step.type == RenderStep::Type::EndClip) {
            step.matchingStep = stepIndex_[step.matchingStep];
        }
        stepIndex_[i] = uint32_t(kept);
        steps_[kept++] = step;
    }
    steps_.resize(kept);
}

namespace {

// The rectangle a quad covers when its edges are parallel to the axes (in
// either orientation of its corners); false otherwise.
bool axisAlignedRect(const Quad& quad, Rect& out) {
    const Vec2 bl = quad.bottomLeft.position;
    const Vec2 br = quad.bottomRight.position;
    const Vec2 tl = quad.topLeft.position;
    const Vec2 tr = quad.topRight.position;
    const bool upright = bl.x == tl.x && br.x == tr.x && bl.y == br.y && tl.y == tr.y;
    const bool sideways = bl.x == br.x && tl.x == tr.x && bl.y == tl.y && br.y == tr.y;
    if (!upright && !sideways) {
        return false;
    }
    const float left = std::min({bl.x, br.x, tl.x, tr.x});
    const float right = std::max({bl.x, br.x, tl.x, tr.x});
    const float bottom = std::min({bl.y, br.y, tl.y, tr.y});
    const float top = std::max({bl.y, br.y, tl.y, tr.y});
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) ||
        !std::isfinite(top) || !(right > left) || !(top > bottom)) {
        return false;
    }
    out = Rect(left, bottom, right - left, top - bottom);
    return true;
}

}  // namespace

// The stencil is rectangular when it is a single quad, drawn whole (every
// fragment counts, whatever its alpha) and not inverted.
void RenderQueue::markRectangularStencil(size_t at) {
    const RenderCommand& begin = commands_[drawOrder_[at]];
    if (!rectangleClips_ || begin.clip.inverted || begin.clip.alphaThreshold < 1 ||
        at + 2 >= drawOrder_.size()) {
        return;
    }
    const RenderCommand& stencil = commands_[drawOrder_[at + 1]];
    const RenderCommand& next = commands_[drawOrder_[at + 2]];
    if (stencil.type != RenderCommand::Type::Quads || stencil.quadCount != 1 ||
        next.type != RenderCommand::Type::BeginClipContent) {
        return;
    }
    RenderStep& step = steps_.back();
    step.rectangular = axisAlignedRect(quads_[stencil.firstQuad], step.rectangle);
}

// One solid quad of one opaque colour, drawn normally over all of the cull
// rect: every pixel it covers becomes exactly its colour.
bool RenderQueue::paintsTheWholeView(const RenderCommand& command) const {
    if (!culling_ || command.type != RenderCommand::Type::Quads || command.quadCount != 1 ||
        command.material.texture != nullptr || command.material.blend != BlendMode::Normal) {
        return false;
    }
    const Quad& quad = quads_[command.firstQuad];
    const Color4B color = quad.bottomLeft.color;
    const auto same = [color](const Vertex& vertex) { return vertex.color == color; };
    Rect covered;
    return color.a == 255 && same(quad.bottomRight) && same(quad.topLeft) && same(quad.topRight) &&
           axisAlignedRect(quad, covered) && covered.getMinX() <= cullRect_.getMinX() &&
           covered.getMinY() <= cullRect_.getMinY() && covered.getMaxX() >= cullRect_.getMaxX() &&
           covered.getMaxY() >= cullRect_.getMaxY();
}

void RenderQueue::appendDraw(const RenderCommand& command) {
    if (command.quadCount == 0) {
        return;
    }
    uint32_t first = command.firstQuad;
    if (sorted_) {
        first = uint32_t(sortedQuads_.size());
        sortedQuads_.insert(sortedQuads_.end(), quads_.begin() + command.firstQuad,
                            quads_.begin() + command.firstQuad + command.quadCount);
    }
    stats_.quads += command.quadCount;
    slots_.resize(std::max(slots_.size(), size_t(first) + command.quadCount));
    const Texture2D* texture = command.material.texture;
    const float area = command.area;
    int slot = -1;
    if (!steps_.empty()) {
        const RenderStep& last = steps_.back();
        if (last.type == RenderStep::Type::Draw && last.blend == command.material.blend &&
            last.firstQuad + last.quadCount == first) {
            slot = slotInLastStep(texture, area);
        }
    }
    if (slot >= 0) {
        steps_.back().quadCount += command.quadCount;
        steps_.back().area += area;
        ++steps_.back().submissions;
    } else {
        RenderStep step;
        step.type = RenderStep::Type::Draw;
        step.blend = command.material.blend;
        step.textureCount = 1;
        step.textures[0] = texture;
        step.area = area;
        step.firstQuad = first;
        step.quadCount = command.quadCount;
        step.submissions = 1;
        steps_.push_back(step);
        ++stats_.drawCalls;
        slot = 0;
    }
    std::fill_n(slots_.begin() + first, command.quadCount, uint8_t(slot));
}

int RenderQueue::slotInLastStep(const Texture2D* texture, float area) {
    RenderStep& last = steps_.back();
    int slot = -1;
    for (uint32_t i = 0; i < last.textureCount && slot < 0; ++i) {
        slot = last.textures[i] == texture ? int(i) : -1;
    }
    const uint32_t textures = last.textureCount + (slot < 0 ? 1 : 0);
    if (textures > maxStepTextures_) {
        return -1;
    }
    if (textures > 1 && culling_ &&
        (last.area + area) * float(textures - 1) >
            budgetWidening_ * kSharedStepBudget * cullRect_.size.width * cullRect_.size.height) {
        return -1;
    }
    if (slot >= 0) {
        return slot;
    }
    last.textures[last.textureCount] = texture;
    return int(last.textureCount++);
}

}  // namespace engine
