/*
 * Provides colour arithmetic and thin helpers for Cairo sources and gradients. Gradient builders
 * create a pattern, add its stops and hand it to the caller, who normally passes it on to the
 * setter that releases it.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// A t of 0 gives a and 1 gives b; values outside that range are not clamped and extrapolate.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Goes through hue, saturation and value and back. For (0.5, 0.25, 0.25) with scale 1.5 and
// minimum 0.8, saturation rises from 0.5 to 0.75 and value to 0.8, giving (0.8, 0.2, 0.2). Greys
// have no saturation to scale, so they stay grey.
Rgb vivid(Rgb c, double saturationScale, double minValue) {
    double maxC = std::max({c.r, c.g, c.b});
    double minC = std::min({c.r, c.g, c.b});
    double v = maxC;
    double s = maxC > 0 ? (maxC - minC) / maxC : 0;
    double h = 0;
    if (maxC > minC) {
        double d = maxC - minC;
        if (maxC == c.r) {
            // Adding 6 before the remainder keeps hue positive: -0.5 becomes 5.5, the last sector.
            h = std::fmod((c.g - c.b) / d + 6.0, 6.0);
        } else if (maxC == c.g) {
            h = (c.b - c.r) / d + 2.0;
        } else {
            h = (c.r - c.g) / d + 4.0;
        }
    }
    s = std::clamp(s * saturationScale, 0.0, 1.0);
    v = std::max(v, minValue);
    double chroma = v * s;
    double x = chroma * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double m = v - chroma;
    Rgb out;
    switch (static_cast<int>(h) % 6) {
        case 0:
            out = {chroma, x, 0};
            break;
        case 1:
            out = {x, chroma, 0};
            break;
        case 2:
            out = {0, chroma, x};
            break;
        case 3:
            out = {0, x, chroma};
            break;
        case 4:
            out = {x, 0, chroma};
            break;
        default:
            out = {chroma, 0, x};
            break;
    }
    return {out.r + m, out.g + m, out.b + m};
}

double luminance(Rgb c) {
    // The weights add up to 1, so white gives 1 and black 0.
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

void setSource(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

namespace {
cairo_pattern_t* withStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) {
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.colour.r, s.colour.g, s.colour.b, s.alpha);
    }
    return p;
}
}  // namespace

cairo_pattern_t* linearGradient(double x0, double y0, double x1, double y1,
                                std::initializer_list<Stop> stops) {
    return withStops(cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

cairo_pattern_t* radialGradient(double cx, double cy, double r0, double r1,
                                std::initializer_list<Stop> stops) {
    return withStops(cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1), stops);
}

cairo_pattern_t* radialGradient(double fx, double fy, double r0, double cx, double cy, double r1,
                                std::initializer_list<Stop> stops) {
    return withStops(cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1), stops);
}

void setPattern(cairo_t* cr, cairo_pattern_t* pattern) {
    cairo_set_source(cr, pattern);
    // The context holds its own reference after the call above, so dropping ours leaves it as the
    // owner. The caller must not use the pattern again.
    cairo_pattern_destroy(pattern);
}

}  // namespace artgen
