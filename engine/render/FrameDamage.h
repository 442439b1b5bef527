#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Node;
class RenderQueue;

// What changed on screen from one drawn frame to the next, worked out from
// the two frames' render queues: every node's submissions are compared with
// what the same node submitted last time (quads, texture and its pixels,
// blend, the clipping around them, and the drawing order). The damage is the
// union of the old and new rectangles of whatever differs (of the part that
// can show, where the queue culls: inside the view and the stencils around
// it), merged into a few rectangles; every pixel outside them is the same in both frames, so a
// renderer that keeps its last frame redraws only inside them.
//
// Comparing the frames rather than trusting nodes to report their changes
// means no change can be missed, whatever a node does in draw(). Owned by the
// Renderer; main thread only.
class FrameDamage {
  public:
    // More rectangles than this are merged until they fit.
    static constexpr size_t kMaxRects = 4;

    // Compares the finished queue with the last one given. `frame` is the
    // frame's area in design points; a different area or background than last
    // time, or the first frame, damages the whole frame.
    void update(const RenderQueue& queue, const Rect& frame, Color4B background);
    // The next update damages the whole frame (the pixels kept were lost).
    void invalidate() { valid_ = false; }

    // The last update's damage, in design points, inside the frame; empty when
    // nothing changed. A whole-frame damage is one rectangle, the frame.
    [[nodiscard]] const std::vector<Rect>& getRects() const { return rects_; }
    [[nodiscard]] bool isWholeFrame() const { return wholeFrame_; }
    // The damaged part of the frame's area, 0..1.
    [[nodiscard]] double getDamagedShare() const { return share_; }
    // How many of the frame's quad submissions (commands with quads, in
    // drawing order) from the first on, and from the last back, are the
    // very ones last frame had at the same place from its start or its end:
    // a renderer may keep what those runs draw. 0 after a whole-frame change
    // of area or background, or a first frame.
    [[nodiscard]] uint32_t getStillLead() const { return stillLead_; }
    [[nodiscard]] uint32_t getStillTail() const { return stillTail_; }
    // For a renderer that keeps what the first (`fromEnd`: the last) `count`
    // submissions of last frame drew: true when this frame's first (last)
    // `count` come from the same submitters in the same places, some of them
    // perhaps looking different; `changed` then holds where those were and
    // are (design points, inside the frame), and what is kept is right
    // everywhere else. False after a change of area or background, or a
    // first frame.
    bool getRunChanges(uint32_t count, bool fromEnd, std::vector<Rect>& changed) const;

  private:
    // One submission of the frame, in drawing order.
    struct Entry {
        uint64_t key;      // who submitted it (node and how many times before)
        uint64_t content;  // what it looks like (including its clipping)
        Rect bounds;
        bool visible;  // has any area
    };

    void collect(const RenderQueue& queue, std::vector<Entry>& out);
    void compare();
    void measureStillRuns();
    void addInFrame(const Rect& rect, std::vector<Rect>& out) const;
    void mergeRects();
    void setWholeFrame();

    std::vector<Entry> previous_;
    std::vector<Entry> current_;
    std::unordered_map<uint64_t, uint32_t> previousByKey_;
    std::unordered_map<const Node*, uint32_t> submissions_;
    std::vector<uint64_t> clipPath_;
    std::vector<int32_t> matched_;      // per current entry: its previous index or -1
    std::vector<uint8_t> kept_;         // per previous entry: unchanged and in order
    std::vector<uint8_t> keptCurrent_;  // per current entry: the same
    std::vector<uint32_t> lisTails_;
    std::vector<int32_t> lisParent_;
    std::vector<Rect> rects_;
    Rect frame_;
    Color4B background_{};
    bool valid_ = false;
    bool compared_ = false;  // the last update compared its frame with one before
    bool wholeFrame_ = false;
    double share_ = 0;
    uint32_t stillLead_ = 0;
    uint32_t stillTail_ = 0;
};

}  // namespace engine
