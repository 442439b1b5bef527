#pragma once

#include <cairo.h>

namespace artgen {

inline constexpr int kSymbolCount = 20;

// Adds the path of tile colour k's own symbol, about `size` pixels across, centred on
// (cx, cy). Each symbol is a different shape so pieces can be told apart without colour.
void symbolPath(cairo_t* cr, int k, double cx, double cy, double size);

}  // namespace artgen
