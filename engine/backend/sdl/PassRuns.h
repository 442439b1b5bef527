#pragma once

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/PixelRect.h"

namespace engine {

// A stretch of a draw step's quads that one pass of a partial frame draws,
// all of whose quads that reach into the pass sample the same slot of the
// step's textures (quads inside it that do not reach the pass draw no pixel
// there, whatever they sample).
struct PassRun {
    uint32_t first = 0;  // index of its first quad among the step's
    uint32_t count = 0;
    uint8_t slot = 0;
};

// The runs of a step's `count` quads (their pixel bounds `quadPixels`, their
// slots `slots`, or null when they all sample slot 0) that a pass redraws:
// from the first quad that reaches into `pass` to the last, cut where the
// slot of the next quad that reaches changes; empty when none reaches.
// Drawn in order, they give the pass the pixels the whole step gives it.
void findPassRuns(const PixelRect* quadPixels, const uint8_t* slots, uint32_t count,
                  const PixelRect& pass, std::vector<PassRun>& runs);

}  // namespace engine
