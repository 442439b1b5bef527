/*
 * Walks the node tree level by level with a queue, cutting off each branch at the first node that
 * is not running or not visible. Both searches share this walk and differ in what their visitor
 * returns: false ends it at the first match, true carries on to collect them all.
 */
#include "engine/script/NodeSearch.h"

#include <deque>

#include "engine/scene/Node.h"

namespace engine {

namespace {

bool isShown(const Node& node) {
    return node.isRunning() && node.isVisible();
}

// Calls `visit` on each shown node breadth first until it returns false.
template <typename Visit>
void forEachShownNode(Node* root, Visit visit) {
    if (!root || !isShown(*root)) {
        return;
    }
    // Only shown nodes enter the queue. It holds raw pointers, so a visitor must not remove nodes
    // from the tree.
    std::deque<Node*> queue{root};
    while (!queue.empty()) {
        Node* node = queue.front();
        queue.pop_front();
        if (!visit(*node)) {
            return;
        }
        for (const RefPtr<Node>& child : node->getChildren()) {
            if (isShown(*child)) {
                queue.push_back(child.get());
            }
        }
    }
}

}  // namespace

Node* findVisibleNode(Node* root, const std::string& name, std::optional<int> tag) {
    Node* found = nullptr;
    forEachShownNode(root, [&](Node& node) {
        if (node.getName() == name && (!tag || node.getTag() == *tag)) {
            found = &node;
        }
        return found == nullptr;
    });
    return found;
}

std::vector<Node*> findVisibleNodes(Node* root, const std::string& name) {
    std::vector<Node*> found;
    forEachShownNode(root, [&](Node& node) {
        if (node.getName() == name) {
            found.push_back(&node);
        }
        return true;
    });
    return found;
}

Vec2 worldCentreOf(const Node& node) {
    // Halves are taken in the node's own space, so a 100 by 40 box gives (50, 20) before
    // conversion.
    const Size& size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace engine
