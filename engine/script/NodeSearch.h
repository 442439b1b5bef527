#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Node;

// How scripts and the test driver find what a player would see: nodes that are
// running and visible (with every ancestor visible), searched level by level
// from `root` (the root itself first, then its children, then grandchildren),
// siblings in child order. Hidden subtrees are not searched.

// The first such node with the name (and the tag, when one is given), or null.
Node* findVisibleNode(Node* root, const std::string& name, std::optional<int> tag = {});
// Every such node with the name, in search order.
std::vector<Node*> findVisibleNodes(Node* root, const std::string& name);

// The centre of the node's content box in world coordinates: where a finger taps it.
Vec2 worldCentreOf(const Node& node);

}  // namespace engine
