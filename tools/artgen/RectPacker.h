#pragma once

#include <optional>
#include <vector>

#include "SheetPlist.h"

namespace artgen {

struct Placement {
    int x = 0;
    int y = 0;
    bool rotated = false;  // stored turned 90 degrees: occupies height x width
};

// Places rectangles in a fixed bin with the maximal-rectangles method (best short side
// fit): it keeps every maximal free rectangle and puts each new one where it leaves the
// smallest leftover along its shorter side.
class RectPacker {
  public:
    RectPacker(int width, int height);

    // Nothing when the rectangle fits nowhere (in either orientation, if allowed).
    std::optional<Placement> insert(int width, int height, bool mayRotate);

  private:
    void place(const IntRect& used);
    void prune();

    std::vector<IntRect> free_;
};

}  // namespace artgen
