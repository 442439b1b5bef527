#pragma once

#include <string>

namespace engine {
class Node;
}

// A shine that crosses `target` diagonally, down and to the right, visible only
// inside a stencil sprite centred on the target: wait, sweep, jump back, forever.
// Used on the coin counter, the hint button and the bee-reward stage cells.
struct ShineSweep {
    std::string stencilFrame;
    float stencilScale = 1;
    std::string shineFrame;
    float span = 0;  // the length of the sweep
    float waitSec = 0;
    float moveSec = 0;
};

void addShineSweep(engine::Node* target, const ShineSweep& shine);
