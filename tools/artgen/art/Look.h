#pragma once

#include <cairo.h>

#include <string_view>

#include "../Effects.h"
#include "../Fonts.h"
#include "../Paint.h"
#include "../Shapes.h"

namespace artgen {

// Drawing pieces shared by the art modules, so every frame has the same light (from the
// top left), the same gloss and the same outlines.

// A raised, glossy body for the given shape: gradient fill from `top` to `bottom`, a
// light upper inner edge, a darker lower one and a soft sheen over the upper half.
void glossyBody(cairo_t* cr, const PathFn& shape, double top, double bottom, Rgb colour,
                double bevel = 6.0);

// The glossy hex of a tile, centred on (cx, cy).
void glossyHex(cairo_t* cr, double cx, double cy, double radius, double corner, Rgb colour);

// A candy button: rounded rectangle with a darker base lip below it and a glossy face.
// (x, y, w, h) is the whole button including the lip.
void candyButton(cairo_t* cr, double x, double y, double w, double h, double r, Rgb face,
                 double lip = 10.0);

// A round button face with a lip, centred on (cx, cy).
void roundButton(cairo_t* cr, double cx, double cy, double r, Rgb face, double lip = 8.0);

// Text filled with `fill` inside a thick rounded outline; the outline is drawn first so
// the letters stay their full size.
void outlinedText(cairo_t* cr, Face face, double size, std::string_view text, double cx, double cy,
                  Rgb fill, Rgb outline, double outlineWidth);

// A four-pointed glint.
void sparkle(cairo_t* cr, double cx, double cy, double size, double alpha,
             Rgb colour = palette::kWhite);

// Soft drop shadow of a shape under it.
void dropShadow(cairo_t* cr, const PathFn& shape, double sigma = 6.0, double dy = 6.0,
                double alpha = 0.35);

}  // namespace artgen
