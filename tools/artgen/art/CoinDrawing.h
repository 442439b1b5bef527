#pragma once

#include <cairo.h>

namespace artgen {

// A gold bee coin of radius r centred on (cx, cy): milled rim, a raised hexagon and, when
// `withBee`, the bee's striped body embossed in it. `turn` squeezes it horizontally
// (cosine of the spin angle) for flips.
void drawCoin(cairo_t* cr, double cx, double cy, double r, bool withBee, double turn = 1.0);

// The diagonal light streak that sweeps over shiny things; `length` along the streak.
void drawShineStreak(cairo_t* cr, double cx, double cy, double length, double thickness);

}  // namespace artgen
