/*
 * Paints the shared glossy look in cairo layers, back to front. The hex and both button kinds hand
 * glossyBody a path callback and the vertical span from which it measures its gradient and sheen.
 * Outlined text, glints and drop shadows are painted on their own, and a shadow has to be drawn
 * before the shape that casts it.
 */
#include "Look.h"

#include <algorithm>

namespace artgen {

void glossyBody(cairo_t* cr, const PathFn& shape, double top, double bottom, Rgb colour,
                double bevel) {
    double h = bottom - top;
    fillShape(
        cr, shape,
        linearGradient(0, top, 0, bottom,
                       {{0, lighter(colour, 0.28)}, {0.55, colour}, {1, darker(colour, 0.2)}}));
    paintInnerShadow(cr, shape, bevel * 0.8, palette::kWhite, 0.55, 0, bevel);
    paintInnerShadow(cr, shape, bevel, darker(colour, 0.5), 0.45, 0, -bevel);
    // Sheen: the upper part of the shape, under a wide curve.
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    cairo_new_path(cr);
    shape(cr);
    // Callers pass only the vertical span, so the sheen takes its width and centre from the path
    // itself.
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    withClip(cr, shape, [&] {
        cairo_new_path(cr);
        // The ellipse is centred above the shape. With h = 100 its lower edge lies 98 - 55 = 43
        // below `top`, just before the gradient ends at 45.
        ellipsePath(cr, (x1 + x2) / 2, top - h * 0.55, (x2 - x1) * 0.78, h * 0.98);
        setPattern(cr, linearGradient(0, top, 0, top + h * 0.45,
                                      {{0, palette::kWhite, 0.42}, {1, palette::kWhite, 0.06}}));
        cairo_fill(cr);
    });
}

void glossyHex(cairo_t* cr, double cx, double cy, double radius, double corner, Rgb colour) {
    auto hex = [=](cairo_t* c) { hexPath(c, cx, cy, radius, corner); };
    glossyBody(cr, hex, cy - radius, cy + radius, colour, radius * 0.07);
}

void candyButton(cairo_t* cr, double x, double y, double w, double h, double r, Rgb face,
                 double lip) {
    // With h = 100 and lip = 10 the base spans y + 10 to y + 100 and the face y to y + 90, so 10
    // units of base show.
    auto base = [=](cairo_t* c) { roundedRectPath(c, x, y + lip, w, h - lip, r); };
    auto top = [=](cairo_t* c) { roundedRectPath(c, x, y, w, h - lip, r); };
    fillShape(cr, base, darker(face, 0.35));
    glossyBody(cr, top, y, y + h - lip, face, std::min(8.0, h * 0.08));
}

void roundButton(cairo_t* cr, double cx, double cy, double r, Rgb face, double lip) {
    // Shrinking both circles by half the lip keeps the pair within cy - r to cy + r: r = 48 and
    // lip = 7 give radius 44.5.
    auto base = [=](cairo_t* c) { circlePath(c, cx, cy + lip / 2, r - lip / 2); };
    auto top = [=](cairo_t* c) { circlePath(c, cx, cy - lip / 2, r - lip / 2); };
    fillShape(cr, base, darker(face, 0.35));
    glossyBody(cr, top, cy - r, cy + r - lip, face, r * 0.08);
}

void outlinedText(cairo_t* cr, Face face, double size, std::string_view text, double cx, double cy,
                  Rgb fill, Rgb outline, double outlineWidth) {
    cairo_save(cr);
    cairo_new_path(cr);
    centredTextPath(cr, face, size, text, cx, cy);
    // Stroking clears the current path, so the fill needs this copy.
    cairo_path_t* path = cairo_copy_path(cr);
    setSource(cr, outline);
    // Half of the stroke falls inside the letters and is covered by the fill, so doubling leaves
    // outlineWidth visible outside.
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    setSource(cr, fill);
    cairo_fill(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double size, double alpha, Rgb colour) {
    if (alpha <= 0 || size <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_new_path(cr);
    double s = size / 2;
    double k = s * 0.18;
    cairo_move_to(cr, cx, cy - s);
    // Both control points coincide near the centre (size 100 gives s = 50, k = 9), which pinches
    // the sides into thin points.
    cairo_curve_to(cr, cx + k, cy - k, cx + k, cy - k, cx + s, cy);
    cairo_curve_to(cr, cx + k, cy + k, cx + k, cy + k, cx, cy + s);
    cairo_curve_to(cr, cx - k, cy + k, cx - k, cy + k, cx - s, cy);
    cairo_curve_to(cr, cx - k, cy - k, cx - k, cy - k, cx, cy - s);
    cairo_close_path(cr);
    setSource(cr, colour, alpha);
    cairo_fill(cr);
    setPattern(cr, radialGradient(cx, cy, 0, s * 0.6, {{0, colour, alpha * 0.7}, {1, colour, 0}}));
    circlePath(cr, cx, cy, s * 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
}

void dropShadow(cairo_t* cr, const PathFn& shape, double sigma, double dy, double alpha) {
    paintSoft(cr, shape, sigma, rgb(40, 20, 0), alpha, 0, dy);
}

}  // namespace artgen
