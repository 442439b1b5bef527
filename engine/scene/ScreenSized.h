#pragma once

namespace engine {

class Node;

// Scenes and layers: the size of the visible screen, positioned by their
// lower-left corner whatever their anchor point.
void makeScreenSized(Node& node);

}  // namespace engine
