#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

// Where a node lands in the frame the renderer would draw: nodes are drawn by
// ascending global z-order (a node without its own global z takes its
// parent's), and within one global z in tree order (children of negative
// local z, the node itself, then the other children; siblings by local z, then
// by arrival). Used to ask the front-most node first.
struct DrawingRank {
    float globalZOrder = 0;
    size_t treeIndex = 0;

    // True when a is drawn after b, i.e. a lies in front of b.
    friend bool isInFront(const DrawingRank& a, const DrawingRank& b) {
        if (a.globalZOrder != b.globalZOrder) {
            return a.globalZOrder > b.globalZOrder;
        }
        return a.treeIndex > b.treeIndex;
    }
};

// Ranks the given nodes by walking the trees they belong to. Reads the graph
// only (children are not re-sorted in place), so it is safe while the caller
// iterates a child list.
std::unordered_map<const Node*, DrawingRank> rankInDrawingOrder(const std::vector<Node*>& nodes);

}  // namespace engine
