#pragma once

#include <cairo.h>

namespace artgen {

// The symbol of every tile lies within this radius of (kSymbolCentreX, kSymbolCentreY),
// in the pixels of the tile's 180 x 208 frame, its light lip included.
inline constexpr double kSymbolCentreX = 90;
inline constexpr double kSymbolCentreY = 108;
inline constexpr double kSymbolReach = 52;

// Paints tile colour k's face without its symbol: the glossy body and the glint, in the
// tile frame's pixels. Art laid over the tile's middle (the level emblems) paints this
// back over the symbol so what it carries sits on a clean face.
void paintTileFace(cairo_t* cr, int k);

}  // namespace artgen
