#pragma once

#include <cstddef>
#include <optional>

#include "engine/backend/sdl/PixelRect.h"
#include "engine/base/Types.h"

namespace engine {

class RenderQueue;

// An opaque quad over a pass of a partial frame, and what of the pass it
// leaves showing. A quad drawn with the normal blend, alpha 255 at every
// corner, outside every clipping group, sampling only texels of alpha 255
// (OpaqueGrid) or none (solid), writes its source exactly: what was drawn
// before it where it covers every pixel centre is gone byte for byte. So the
// pass's clear, and the steps before the cover's, need only be drawn in
// `under`, and the rest from the cover's step on in the whole pass.
struct PassCover {
    size_t step = 0;  // the step holding the cover
    // What of the pass the cover does not hide: the pass less a band along
    // one edge, or empty when all of it is hidden.
    PixelRect under;
};

// The last cover among steps [first, end) of the queue (which begin and end
// outside every clipping group) that hides some of `pass`, with the pixel
// bounds of each of the queue's quads and the frame's pixels per design
// point; none when no quad qualifies. Only quads on the axes count, their
// texture upright (rotated ones never do).
std::optional<PassCover> findPassCover(const RenderQueue& queue, const PixelRect* quadPixels,
                                       size_t first, size_t end, const PixelRect& pass,
                                       Vec2 pixelsPerPoint);

}  // namespace engine
