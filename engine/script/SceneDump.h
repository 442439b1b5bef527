#pragma once

#include <string>

namespace engine {

class Node;

// A node tree written out as JSON, for scripts' `dump` and for tests that
// compare whole scenes. Each node is an object with "type", "name", "tag",
// "position", "worldPosition" (where its position lies in the world),
// "anchor", "contentSize", "scale", "rotation", "visible", "opacity",
// "localZOrder", "globalZOrder", "text" (labels only), "spriteFrame" (sprites
// showing a frame of the SpriteFrameCache only) and "children" in child
// order. Numbers carry at most four decimals, so the same scene always gives
// the same text.
std::string dumpNodeTree(const Node& root);

}  // namespace engine
