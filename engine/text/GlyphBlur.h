#pragma once

#include "engine/text/FontFace.h"

namespace engine {

// A Gaussian blur of a glyph's coverage over `radius` pixels (sigma = radius / 2).
// The bitmap grows by the radius on every side, so the blur is not cut off.
GlyphBitmap blurGlyph(const GlyphBitmap& glyph, int radius);

}  // namespace engine
