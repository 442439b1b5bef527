#pragma once

#include "../Paint.h"

namespace artgen {

inline constexpr int kTileColourCount = 20;

// The outline colour of tile colour k, as the game tints it.
Rgb outlineColour(int k);

// The bright fill of tile colour k: the outline colour's hue, brightened.
Rgb tileFill(int k);

}  // namespace artgen
