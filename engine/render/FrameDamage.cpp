#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/QuadGeometry.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Beyond this many rectangles, merging pair by pair would cost more than it
// saves; they become their bounding box.
constexpr size_t kMaxRectsToMerge = 64;
// Damage covering more of the frame than this redraws the whole frame: one
// pass is cheaper than several that cover nearly everything.
constexpr double kWholeFrameShare = 0.6;

uint64_t mix(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    hash *= 0xff51afd7ed558ccdULL;
    return hash ^ (hash >> 33);
}

uint64_t hashQuads(uint64_t hash, const Quad* quads, uint32_t count) {
    static_assert(sizeof(Quad) % sizeof(uint64_t) == 0);
    constexpr size_t kWords = sizeof(Quad) / sizeof(uint64_t);
    for (uint32_t q = 0; q < count; ++q) {
        uint64_t words[kWords];
        std::memcpy(words, &quads[q], sizeof(Quad));
        for (const uint64_t word : words) {
            hash = mix(hash, word);
        }
    }
    return hash;
}

float area(const Rect& rect) {
    return rect.size.width * rect.size.height;
}

uint64_t clipHash(uint64_t outer, uint64_t phase, const RenderCommand& command) {
    uint32_t threshold = 0;
    std::memcpy(&threshold, &command.clip.alphaThreshold, sizeof(threshold));
    uint64_t hash = mix(outer, phase);
    hash = mix(hash, reinterpret_cast<uintptr_t>(command.node));
    hash = mix(hash, threshold);
    return mix(hash, command.clip.inverted ? 1 : 0);
}

}  // namespace

void FrameDamage::update(const RenderQueue& queue, const Rect& frame, Color4B background) {
    collect(queue, current_);
    rects_.clear();
    wholeFrame_ = false;
    share_ = 0;
    stillLead_ = 0;
    stillTail_ = 0;
    const bool sameFrame = valid_ && frame == frame_ && background == background_;
    frame_ = frame;
    background_ = background;
    valid_ = true;
    compared_ = sameFrame && area(frame) > 0;
    if (!compared_) {
        setWholeFrame();
    } else {
        compare();
        measureStillRuns();
        mergeRects();
        double damaged = 0;
        for (const Rect& rect : rects_) {
            damaged += double(area(rect));
        }
        share_ = damaged / double(area(frame));
        if (share_ > kWholeFrameShare) {
            setWholeFrame();
        }
    }
    std::swap(previous_, current_);
}

void FrameDamage::setWholeFrame() {
    rects_.assign(1, frame_);
    wholeFrame_ = true;
    share_ = 1;
}

// Gathers the frame's quad submissions in drawing order. A submission's key
// is its node and how many submissions that node made before it this frame;
// its content includes the clipping groups it is drawn in (a stencil's
// quads, or a content's), so moving into or out of a group, or a group
// changing how it clips, changes it.
void FrameDamage::collect(const RenderQueue& queue, std::vector<Entry>& out) {
    out.clear();
    submissions_.clear();
    clipPath_.assign(1, 0);
    const std::vector<RenderCommand>& commands = queue.getCommands();
    const std::vector<Quad>& quads = queue.getSubmittedQuads();
    for (const uint32_t index : queue.getDrawOrder()) {
        const RenderCommand& command = commands[index];
        switch (command.type) {
            case RenderCommand::Type::BeginClip:
                clipPath_.push_back(clipHash(clipPath_.back(), 1, command));
                continue;
            case RenderCommand::Type::BeginClipContent:
                clipPath_.back() = clipHash(clipPath_[clipPath_.size() - 2], 2, command);
                continue;
            case RenderCommand::Type::EndClip:
                clipPath_.pop_back();
                continue;
            case RenderCommand::Type::Quads:
                break;
        }
        if (command.quadCount == 0) {
            continue;
        }
        const uint32_t before = submissions_[command.node]++;
        Entry entry;
        entry.key = mix(reinterpret_cast<uintptr_t>(command.node), before);
        uint64_t content = clipPath_.back();
        const Texture2D* texture = command.material.texture;
        content = mix(content, reinterpret_cast<uintptr_t>(texture));
        content = mix(content, texture != nullptr ? texture->getVersion() : 0);
        content = mix(content, uint64_t(command.material.blend));
        entry.content = hashQuads(content, quads.data() + command.firstQuad, command.quadCount);
        // Only where it can show: a clipped shine sweeping past its button
        // damages the button, not the whole sprite.
        entry.bounds = queue.isCulling()
                           ? command.shownBounds
                           : quadsBounds(quads.data() + command.firstQuad, command.quadCount);
        entry.visible = entry.bounds.size.width > 0 && entry.bounds.size.height > 0;
        out.push_back(entry);
    }
}

// A submission is unchanged when last frame had the same one (same key and
// content) and the unchanged submissions keep their drawing order: the
// longest run of them in the same order is kept, the others count as moved.
// Every other submission damages its rectangle, old and new. Outside the
// damage, the same quads cover each pixel in the same order, so it is as it was.
void FrameDamage::compare() {
    previousByKey_.clear();
    for (uint32_t i = 0; i < previous_.size(); ++i) {
        previousByKey_.emplace(previous_[i].key, i);
    }
    matched_.assign(current_.size(), -1);
    for (size_t i = 0; i < current_.size(); ++i) {
        const auto found = previousByKey_.find(current_[i].key);
        if (found != previousByKey_.end() &&
            previous_[found->second].content == current_[i].content) {
            matched_[i] = int32_t(found->second);
        }
    }
    // Longest increasing run of previous indices (patience sorting).
    lisTails_.clear();
    lisParent_.assign(current_.size(), -1);
    for (size_t i = 0; i < current_.size(); ++i) {
        if (matched_[i] < 0) {
            continue;
        }
        const auto at = std::lower_bound(
            lisTails_.begin(), lisTails_.end(), matched_[i],
            [this](uint32_t tail, int32_t value) { return matched_[tail] < value; });
        lisParent_[i] = at == lisTails_.begin() ? -1 : int32_t(*(at - 1));
        if (at == lisTails_.end()) {
            lisTails_.push_back(uint32_t(i));
        } else {
            *at = uint32_t(i);
        }
    }
    kept_.assign(previous_.size(), 0);
    keptCurrent_.assign(current_.size(), 0);
    for (int32_t i = lisTails_.empty() ? -1 : int32_t(lisTails_.back()); i >= 0;
         i = lisParent_[size_t(i)]) {
        keptCurrent_[size_t(i)] = 1;
        kept_[size_t(matched_[size_t(i)])] = 1;
    }
    for (size_t i = 0; i < current_.size(); ++i) {
        if (keptCurrent_[i] == 0 && current_[i].visible) {
            addInFrame(current_[i].bounds, rects_);
        }
    }
    for (size_t i = 0; i < previous_.size(); ++i) {
        if (kept_[i] == 0 && previous_[i].visible) {
            addInFrame(previous_[i].bounds, rects_);
        }
    }
}

void FrameDamage::measureStillRuns() {
    const auto same = [this](size_t current, size_t previous) {
        return current_[current].key == previous_[previous].key &&
               current_[current].content == previous_[previous].content;
    };
    const size_t common = std::min(current_.size(), previous_.size());
    while (stillLead_ < common && same(stillLead_, stillLead_)) {
        ++stillLead_;
    }
    while (stillTail_ < common &&
           same(current_.size() - 1 - stillTail_, previous_.size() - 1 - stillTail_)) {
        ++stillTail_;
    }
}

// After update(), previous_ holds this frame's submissions and current_ the
// frame's before.
bool FrameDamage::getRunChanges(uint32_t count, bool fromEnd, std::vector<Rect>& changed) const {
    changed.clear();
    const std::vector<Entry>& now = previous_;
    const std::vector<Entry>& before = current_;
    if (!compared_ || count > now.size() || count > before.size()) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const Entry& entry = now[fromEnd ? now.size() - 1 - i : i];
        const Entry& was = before[fromEnd ? before.size() - 1 - i : i];
        if (entry.key != was.key) {
            changed.clear();
            return false;
        }
        if (entry.content == was.content) {
            continue;
        }
        for (const Entry* look : {&entry, &was}) {
            if (look->visible) {
                addInFrame(look->bounds, changed);
            }
        }
    }
    return true;
}

void FrameDamage::addInFrame(const Rect& rect, std::vector<Rect>& out) const {
    if (std::isnan(rect.origin.x) || std::isnan(rect.origin.y) || std::isnan(rect.size.width) ||
        std::isnan(rect.size.height)) {
        // Quads with no place to speak of: anything may have changed.
        out.push_back(frame_);
        return;
    }
    const Rect inside = rect.intersectionWithRect(frame_);
    if (area(inside) > 0) {
        out.push_back(inside);
    }
}

// Overlapping or touching rectangles become one; then, while there are too
// many, the pair whose union adds the least area. The result never overlaps.
void FrameDamage::mergeRects() {
    if (rects_.size() > kMaxRectsToMerge) {
        Rect all = rects_.front();
        for (const Rect& rect : rects_) {
            all = all.unionWithRect(rect);
        }
        rects_.assign(1, all);
        return;
    }
    for (;;) {
        bool merged = false;
        for (size_t i = 0; i < rects_.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects_.size() && !merged; ++j) {
                if (rects_[i].intersectsRect(rects_[j])) {
                    rects_[i] = rects_[i].unionWithRect(rects_[j]);
                    rects_.erase(rects_.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
            }
        }
        if (merged) {
            continue;
        }
        if (rects_.size() <= kMaxRects) {
            return;
        }
        size_t bestI = 0;
        size_t bestJ = 1;
        float bestGrowth = std::numeric_limits<float>::max();
        for (size_t i = 0; i < rects_.size(); ++i) {
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                const float growth =
                    area(rects_[i].unionWithRect(rects_[j])) - area(rects_[i]) - area(rects_[j]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        rects_[bestI] = rects_[bestI].unionWithRect(rects_[bestJ]);
        rects_.erase(rects_.begin() + std::ptrdiff_t(bestJ));
    }
}

}  // namespace engine
