/*
 * Works out the order in which nodes would be drawn without drawing them. It finds the root above
 * each given node, walks each distinct tree once, and numbers the nodes as the walk passes them.
 * One TreeWalk serves all the roots, so its counter runs on from tree to tree and no two nodes
 * share an index.
 */
#include "engine/events/DrawingOrder.h"

#include <algorithm>
#include <unordered_set>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Arrival breaks ties between equal local z, so the order does not depend on how the sort treats
// equals.
bool drawsBefore(const RefPtr<Node>& a, const RefPtr<Node>& b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    }
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

class TreeWalk {
  public:
    TreeWalk(const std::unordered_set<const Node*>& wanted,
             std::unordered_map<const Node*, DrawingRank>& ranks)
        : wanted_(wanted), ranks_(ranks) {}

    void visit(const Node* node, float inheritedGlobalZ) {
        // A global z of 0 means the node has none of its own: a child with 0 under a parent with 5
        // ranks at 5.
        const float globalZ =
            node->getGlobalZOrder() != 0 ? node->getGlobalZOrder() : inheritedGlobalZ;
        const auto& children = node->getChildren();
        // The renderer sorts a child list lazily; an unsorted one is walked through a sorted copy.
        if (std::is_sorted(children.begin(), children.end(), drawsBefore)) {
            visitChildrenAndSelf(node, children, globalZ);
        } else {
            auto sorted = children;
            std::sort(sorted.begin(), sorted.end(), drawsBefore);
            visitChildrenAndSelf(node, sorted, globalZ);
        }
    }

  private:
    void visitChildrenAndSelf(const Node* node, const std::vector<RefPtr<Node>>& children,
                              float globalZ) {
        // The list is sorted, so the children with negative local z come first and one iterator
        // serves both loops.
        auto child = children.begin();
        for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child) {
            visit(child->get(), globalZ);
        }
        if (wanted_.contains(node)) {
            ranks_[node] = {globalZ, nextIndex_};
        }
        // Counts nodes nobody asked about too; only the order of the indices matters, not gaps
        // between them.
        ++nextIndex_;
        for (; child != children.end(); ++child) {
            visit(child->get(), globalZ);
        }
    }

    const std::unordered_set<const Node*>& wanted_;
    std::unordered_map<const Node*, DrawingRank>& ranks_;
    size_t nextIndex_ = 0;
};

const Node* rootOf(const Node* node) {
    while (node->getParent() != nullptr) {
        node = node->getParent();
    }
    return node;
}

}  // namespace

std::unordered_map<const Node*, DrawingRank> rankInDrawingOrder(const std::vector<Node*>& nodes) {
    const std::unordered_set<const Node*> wanted(nodes.begin(), nodes.end());
    std::unordered_map<const Node*, DrawingRank> ranks;
    std::unordered_set<const Node*> walkedRoots;
    TreeWalk walk(wanted, ranks);
    for (const Node* node : nodes) {
        const Node* root = rootOf(node);
        // insert() reports false for a root seen before, so ten nodes of one scene cost one walk.
        if (walkedRoots.insert(root).second) {
            walk.visit(root, 0);
        }
    }
    return ranks;
}

}  // namespace engine
