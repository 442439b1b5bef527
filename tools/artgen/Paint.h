#pragma once

#include <cairo.h>

#include <initializer_list>

namespace artgen {

// A colour with components in [0, 1].
struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

constexpr Rgb rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

// The house palette.
namespace palette {
inline constexpr Rgb kGround = rgb(102, 65, 32);
inline constexpr Rgb kHoney = rgb(249, 201, 14);
inline constexpr Rgb kHoneyBright = rgb(254, 207, 0);
inline constexpr Rgb kDarkText = rgb(68, 10, 0);
inline constexpr Rgb kAmber = rgb(235, 148, 0);
inline constexpr Rgb kRimBrown = rgb(179, 100, 16);
inline constexpr Rgb kCream = rgb(255, 247, 222);
inline constexpr Rgb kWhite = rgb(255, 255, 255);
inline constexpr Rgb kBlack = rgb(0, 0, 0);
inline constexpr Rgb kLeafGreen = rgb(126, 190, 38);
inline constexpr Rgb kLeafGreenDark = rgb(104, 144, 25);
inline constexpr Rgb kBerryRed = rgb(232, 64, 56);
inline constexpr Rgb kBerryRedDark = rgb(199, 30, 30);
}  // namespace palette

Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighter(Rgb c, double t) {
    return mix(c, palette::kWhite, t);
}
inline Rgb darker(Rgb c, double t) {
    return mix(c, palette::kBlack, t);
}
// Scales the saturation in HSV space (1 keeps it), then sets value to at least `minValue`.
Rgb vivid(Rgb c, double saturationScale, double minValue);
double luminance(Rgb c);

void setSource(cairo_t* cr, Rgb c, double alpha = 1.0);

struct Stop {
    double offset;
    Rgb colour;
    double alpha = 1.0;
};

// Gradients; the caller sets them as source (setPattern) which releases them.
cairo_pattern_t* linearGradient(double x0, double y0, double x1, double y1,
                                std::initializer_list<Stop> stops);
cairo_pattern_t* radialGradient(double cx, double cy, double r0, double r1,
                                std::initializer_list<Stop> stops);
cairo_pattern_t* radialGradient(double fx, double fy, double r0, double cx, double cy, double r1,
                                std::initializer_list<Stop> stops);
// Sets `pattern` as the source and drops the caller's reference.
void setPattern(cairo_t* cr, cairo_pattern_t* pattern);

}  // namespace artgen
