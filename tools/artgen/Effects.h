#pragma once

#include <cairo.h>

#include <functional>

#include "Paint.h"

namespace artgen {

// Draws a path (no fill) into the context it is given.
using PathFn = std::function<void(cairo_t*)>;

// Paints a soft copy of the shape: filled, blurred by `sigma`, in `colour` at `alpha`,
// moved by (dx, dy). For drop shadows, glows and soft light.
void paintSoft(cairo_t* cr, const PathFn& shape, double sigma, Rgb colour, double alpha,
               double dx = 0, double dy = 0);

// A shadow cast inwards from the shape's edge, as if the shape were a hollow: light from
// above leaves the upper inner edge dark.
void paintInnerShadow(cairo_t* cr, const PathFn& shape, double sigma, Rgb colour, double alpha,
                      double dx, double dy);

// Fills the current path-building function with a colour.
void fillShape(cairo_t* cr, const PathFn& shape, Rgb colour, double alpha = 1.0);
void fillShape(cairo_t* cr, const PathFn& shape, cairo_pattern_t* pattern);
void strokeShape(cairo_t* cr, const PathFn& shape, double width, Rgb colour, double alpha = 1.0);

// Runs `body` with the shape as clip.
void withClip(cairo_t* cr, const PathFn& shape, const std::function<void()>& body);

// Runs `body` drawing into a group that is then painted at `alpha`.
void withAlpha(cairo_t* cr, double alpha, const std::function<void()>& body);

}  // namespace artgen
