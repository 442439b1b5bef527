/*
 * Draws shapes, given as path-building callbacks, with fills, strokes, clips, group opacity and
 * blurred shadows. The shadow functions render the shape into a temporary mask as large as the
 * target, blur it, and paint a colour through it. Masks are made in device pixels with the
 * caller's transformation, so blur radius and offset are converted from user units before use.
 */
#include "Effects.h"

#include <cmath>

#include "Blur.h"

namespace artgen {

namespace {

// Size of the surface the context draws into, in device pixels.
void targetSize(cairo_t* cr, int* w, int* h) {
    cairo_surface_t* target = cairo_get_target(cr);
    *w = cairo_image_surface_get_width(target);
    *h = cairo_image_surface_get_height(target);
}

// A device-space mask surface with the shape filled in opaque black, drawn with the
// caller's current transformation.
cairo_surface_t* maskOf(cairo_t* cr, const PathFn& shape, bool inverted) {
    int w = 0;
    int h = 0;
    targetSize(cr, &w, &h);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // For an inner shadow the whole mask starts opaque and the operator then makes the fill below
    // erase, leaving a hole in the form of the shape.
    if (inverted) {
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        cairo_paint(m);
        cairo_set_operator(m, CAIRO_OPERATOR_CLEAR);
    }
    cairo_set_matrix(m, &matrix);
    shape(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    return mask;
}

void paintMask(cairo_t* cr, cairo_surface_t* mask, Rgb colour, double alpha, double dx, double dy) {
    cairo_save(cr);
    // The mask already carries the caller's transformation; without the reset it would be applied
    // a second time.
    cairo_identity_matrix(cr);
    setSource(cr, colour, alpha);
    cairo_mask_surface(cr, mask, dx, dy);
    cairo_restore(cr);
}

// Offsets are given in user space; masks live in device space.
void deviceOffset(cairo_t* cr, double* dx, double* dy) {
    cairo_user_to_device_distance(cr, dx, dy);
}

}  // namespace

void paintSoft(cairo_t* cr, const PathFn& shape, double sigma, Rgb colour, double alpha, double dx,
               double dy) {
    cairo_surface_t* mask = maskOf(cr, shape, false);
    double scale = 1;
    double unit = 0;
    // Maps the user vector (1, 0) to device space and scales sigma by its x part, since the blur
    // counts device pixels. At a scale of 2, a sigma of 3 becomes 6.
    cairo_user_to_device_distance(cr, &scale, &unit);
    blurSurface(mask, sigma * std::fabs(scale));
    deviceOffset(cr, &dx, &dy);
    paintMask(cr, mask, colour, alpha, dx, dy);
    cairo_surface_destroy(mask);
}

void paintInnerShadow(cairo_t* cr, const PathFn& shape, double sigma, Rgb colour, double alpha,
                      double dx, double dy) {
    cairo_surface_t* mask = maskOf(cr, shape, true);
    double scale = 1;
    double unit = 0;
    cairo_user_to_device_distance(cr, &scale, &unit);
    blurSurface(mask, sigma * std::fabs(scale));
    deviceOffset(cr, &dx, &dy);
    cairo_save(cr);
    // Blurring lets the opaque surround bleed into the hole; the clip keeps that bleed and hides
    // everything outside the shape.
    shape(cr);
    cairo_clip(cr);
    paintMask(cr, mask, colour, alpha, dx, dy);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void fillShape(cairo_t* cr, const PathFn& shape, Rgb colour, double alpha) {
    // Cairo's save and restore do not cover the current path, so leftovers from earlier drawing
    // are dropped here, or they would be filled too.
    cairo_new_path(cr);
    shape(cr);
    setSource(cr, colour, alpha);
    cairo_fill(cr);
}

void fillShape(cairo_t* cr, const PathFn& shape, cairo_pattern_t* pattern) {
    cairo_new_path(cr);
    shape(cr);
    // This gives up the caller's reference to the pattern, so one pattern serves one fill.
    setPattern(cr, pattern);
    cairo_fill(cr);
}

void strokeShape(cairo_t* cr, const PathFn& shape, double width, Rgb colour, double alpha) {
    cairo_new_path(cr);
    shape(cr);
    setSource(cr, colour, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void withClip(cairo_t* cr, const PathFn& shape, const std::function<void()>& body) {
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    body();
    cairo_restore(cr);
}

void withAlpha(cairo_t* cr, double alpha, const std::function<void()>& body) {
    // Everything is composed at full strength first and faded once. Two overlapping opaque shapes
    // at alpha 0.5 therefore show no darker patch where they meet.
    cairo_push_group(cr);
    body();
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

}  // namespace artgen
