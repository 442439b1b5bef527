#pragma once

#include <cairo.h>
#include <litehtml/litehtml.h>

namespace engine {

class Image;

// The shapes a page's boxes are drawn with, on a Cairo context in CSS pixels.

void setSourceColor(cairo_t* cr, const litehtml::web_color& color);
// The outline of a box with its rounded corners, as a new path.
void addRoundedBox(cairo_t* cr, const litehtml::position& box,
                   const litehtml::border_radiuses& radius);
// Solid, dashed or dotted borders; sides that differ are drawn one by one.
void drawBoxBorders(cairo_t* cr, const litehtml::borders& borders, const litehtml::position& box);
// A Cairo picture of the image (premultiplied), or null for an empty one. The
// caller destroys it.
cairo_surface_t* createSurface(const Image& image);
// The surface's pixels into `target` (same size), straight alpha.
void copySurfaceTo(cairo_surface_t* surface, Image& target);

}  // namespace engine
