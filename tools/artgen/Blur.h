#pragma once

#include <cairo.h>

namespace artgen {

// Blurs an ARGB32 image surface in place: three box passes each way, close to a
// Gaussian of the given standard deviation in pixels.
void blurSurface(cairo_surface_t* surface, double sigma);

}  // namespace artgen
