#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
}

// Lays out the pieces in the tray: maximal-rectangles packing with the best
// area fit (ties by the shorter leftover side), no rotation, a spacing margin,
// a reserved rectangle for the hint button (with what it carries, its price
// badge), margin widening while big holes remain and 0.05 shrink steps when
// the pieces do not fit. A node is measured by its content size and scale, so
// a piece's content size is what it draws in the tray. Writes each node's
// anchor (0.5, 0.5), position and, when shrinking, scale; every node ends with
// a place in the tray. One instance for the process; not for two layouts at once.
class BestFitRectManager {
  public:
    static BestFitRectManager* create();
    static void destroyInstance();

    // The nodes are children of `container`; with `reserveHint` the bounding box
    // of the container's child "hint" stays free. The caller keeps the nodes alive.
    void calculateBestFitRect(engine::Node* container, const std::vector<engine::Node*>& nodes,
                              bool reserveHint);

    static engine::Size getNodeSize(const engine::Node* node);

    void runAlgorithm();
    void restartAlgorithm();
    void place_rect(const engine::Rect& used);
    engine::Rect bestFitAlgorithm(int width, int height, int& areaFit, int& shortSideFit) const;
    bool split_free_node(engine::Rect freeNode, const engine::Rect& usedNode);
    void prune_free_list();
    // Equal rectangles lie inside each other. Inline: the pruning calls it for
    // every pair it compares.
    static bool is_contained_in(const engine::Rect& a, const engine::Rect& b) {
        return a.getMinX() >= b.getMinX() && a.getMinY() >= b.getMinY() &&
               a.getMaxX() <= b.getMaxX() && a.getMaxY() <= b.getMaxY();
    }

    const std::vector<engine::Rect>& getFreeRects() const { return freeRects_; }
    int getMargin() const { return margin_; }
    bool isPackingFailed() const { return packingFailed_; }
    // Packing passes run by the last layout (for measurements).
    int getPassCount() const { return passCount_; }

    static constexpr double kMinScale = 0.2;
    static constexpr double kShrinkStep = 0.05;
    // Free rectangles bigger than a tile in both directions count as room to spare.
    static constexpr float kRoomWidth = 90;
    static constexpr float kRoomHeight = 104;

  private:
    BestFitRectManager() = default;

    enum class PassResult { Placed, NoRoom };
    PassResult packOnce();
    void resetBin();
    // What to do after a pass; returns true when another pass is wanted.
    bool afterSuccess();
    bool afterFailure();
    // After a last pass that found no room for some nodes.
    void placeTheHomeless();
    // Prunes comparing only the pairs that include a rectangle at or after `first`.
    void pruneFreeRectsFrom(size_t first);

    std::vector<engine::Rect> freeRects_;
    std::vector<char> dropped_;                // scratch of the pruning, kept to save allocations
    std::vector<engine::Node*> nodesToPlace_;  // not owned
    int margin_ = 1;
    bool packingFailed_ = false;
    engine::Size binSize_;
    bool reserveHint_ = false;
    engine::Rect hintRect_;
    int passCount_ = 0;
};
