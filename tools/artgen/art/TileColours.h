#pragma once

#include "../Paint.h"
#include "TilePalette.h"

namespace artgen {

inline constexpr int kTileColourCount = tilepalette::kTileColourCount;

// The outline colour of tile colour k, as the game tints it.
Rgb outlineColour(int k);

// The bright fill of tile colour k (the shared tile palette).
Rgb tileFill(int k);

}  // namespace artgen
